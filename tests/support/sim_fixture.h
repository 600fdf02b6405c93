// SPDX-License-Identifier: MIT
// Base fixture: a fresh simulated desktop and store for every test, with helpers that read as a
// user acts.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "base/geometry.h"
#include "model/store.h"
#include "support/sim/sim_desktop.h"

namespace mavelorn {

// Rectangles, points and sizes print as their numbers in failure messages.
void PrintTo(const Rect& r, std::ostream* os);
void PrintTo(const Point& p, std::ostream* os);
void PrintTo(const Size& s, std::ostream* os);

namespace test {

class SimTest : public ::testing::Test {
protected:
    SimTest();
    ~SimTest() override;
    // Invariants every scenario keeps: no window was ever asked to take a non-finite frame.
    void TearDown() override;

    // Puts a stored record in place before the store's first use.
    void storeRecord(const std::string& json);
    Store& store() { return Store::shared(); }
    AppSettings& settings() { return Store::shared().settings; }

    sim::SimWorld& world() { return desktop->world; }

    // A screen in desktop coordinates (y down); the first one added is the primary. With usable
    // its usable area is set; without, it is the frame less the struts of docks on it.
    Screen addScreen(Rect frame, Rect usable) { return world().addScreen(frame, usable); }
    Screen addScreen(Rect frame) { return world().addScreen(frame); }
    // The usual primary screen: 1440 by 900 with a 25-pixel panel along its top (a dock), so
    // that its usable area is (0, 25, 1440, 875).
    Screen addPrimaryScreen();
    sim::SimWindow& addDock(Rect frame, sim::StrutSide side) { return world().addDock(frame, side); }

    // What the windows of pid give as WM_CLASS; they start the application when they come.
    sim::SimApp& addApp(Pid pid, std::string appClass = {}, std::string instance = {}, std::string name = {}) {
        return world().addApp(pid, std::move(appClass), std::move(instance), std::move(name));
    }
    // A window of pid at frame, in front of the others, without the focus.
    sim::SimWindow& openWindow(Pid pid, Rect frame, WindowKind kind = WindowKind::normal) {
        return world().openWindow(pid, frame, kind);
    }
    // Opens a window and gives it the focus.
    sim::SimWindow& openFocusedWindow(Pid pid, Rect frame);
    void focus(const sim::SimWindow& w) { world().focus(w.id); }
    void closeWindow(const sim::SimWindow& w) { world().closeWindow(w.id); }
    void moveByHand(const sim::SimWindow& w, Rect frame) { world().moveByHand(w.id, frame); }
    // The user drags the window by its title bar until the pointer is at to, with mods held.
    void drag(const sim::SimWindow& w, Point to, Modifiers mods = {}) {
        desktop->drags.drag(w.id, sim::SimDrags::titleBar(w.frame), to, mods);
    }
    // The user presses a combination; false when the program holds none.
    bool press(const Shortcut& s) { return desktop->hotKeys.press(s); }

    // How many setFrame requests the desktop received, for every window or for one.
    int frameRequests() const { return static_cast<int>(desktop->windows.requests.size()); }
    int frameRequests(const sim::SimWindow& w) const { return desktop->windows.requestsFor(w.id); }
    int beeps() const { return desktop->apps.beeps; }

    std::unique_ptr<sim::SimDesktop> desktop;
};

}  // namespace test
}  // namespace mavelorn
