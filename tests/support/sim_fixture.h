// SPDX-License-Identifier: MIT
// Base fixture: a fresh simulated desktop, store and placement memory for every test, with scenario
// helpers.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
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
    // Invariants every scenario keeps: no window was ever handed a non-finite frame.
    void TearDown() override;

    // Puts a stored record in place before the store's first use.
    void storeRecord(const std::string& json);
    Store& store() { return Store::shared(); }
    AppSettings& settings() { return Store::shared().settings; }

    sim::SimWorld& world() { return desktop->world; }

    // A screen in Cocoa space (origin bottom left, y up); the first one added is the primary.
    Screen addScreen(Rect frame, Rect visibleFrame);
    // The usual primary screen: 1440 by 900 with a 25-point menu bar, so its usable area in AX
    // space is (0, 25, 1440, 875).
    Screen addPrimaryScreen();

    sim::SimApp& addApp(Pid pid, std::optional<std::string> bundleID = std::nullopt);
    // A window at frame (AX space) in front of all others, of the application pid (added if new).
    sim::SimWindow& openWindow(Pid pid, Rect frame);
    // Opens a window and gives it the focus, its application frontmost.
    sim::SimWindow& openFocusedWindow(Pid pid, Rect frame);
    void focus(const sim::SimWindow& w) { world().focus(w.element); }

    int beeps() const { return desktop->workspace.beeps; }

    std::unique_ptr<sim::SimDesktop> desktop;
};

}  // namespace test
}  // namespace mavelorn
