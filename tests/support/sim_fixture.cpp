// SPDX-License-Identifier: MIT
// Every test starts from a clean process state: no store, not paused, the build's addresses; scenario helpers.
#include "support/sim_fixture.h"

#include <cmath>
#include <variant>

#include "model/config.h"
#include "placement/window_engine.h"

namespace mavelorn {

void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
void PrintTo(const Size& s, std::ostream* os) { *os << "(" << s.width << " x " << s.height << ")"; }

namespace test {

SimTest::SimTest() : desktop(std::make_unique<sim::SimDesktop>()) {
    Store::resetShared();
    Runtime::paused = false;
    WindowEngine::reset();
}

SimTest::~SimTest() {
    Store::resetShared();
    Runtime::paused = false;
    WindowEngine::reset();
    Config::addresses() = Config::builtAddresses();
}

void SimTest::TearDown() {
    for (const auto& w : world().writes) {
        bool finite = true;
        if (auto* p = std::get_if<Point>(&w.value)) finite = std::isfinite(p->x) && std::isfinite(p->y);
        if (auto* s = std::get_if<Size>(&w.value)) finite = std::isfinite(s->width) && std::isfinite(s->height);
        EXPECT_TRUE(finite) << "a window was handed a non-finite " << w.attribute;
    }
}

void SimTest::storeRecord(const std::string& json) {
    desktop->defaults.values["mavelorn.settings.v1"] = json;
    Store::resetShared();
}

Screen SimTest::addScreen(Rect frame, Rect visibleFrame) { return desktop->screens.add(frame, visibleFrame); }

Screen SimTest::addPrimaryScreen() { return addScreen({0, 0, 1440, 900}, {0, 0, 1440, 875}); }

sim::SimApp& SimTest::addApp(Pid pid, std::optional<std::string> bundleID) {
    return world().addApp(pid, std::move(bundleID));
}

sim::SimWindow& SimTest::openWindow(Pid pid, Rect frame) { return world().openWindow(pid, frame); }

sim::SimWindow& SimTest::openFocusedWindow(Pid pid, Rect frame) {
    sim::SimWindow& w = openWindow(pid, frame);
    focus(w);
    return w;
}

}  // namespace test
}  // namespace mavelorn
