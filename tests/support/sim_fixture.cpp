// SPDX-License-Identifier: MIT
// Every test starts from a clean process state: no store, not paused, the build's addresses; scenario helpers.
#include "support/sim_fixture.h"

#include <cmath>

#include "model/config.h"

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
}

SimTest::~SimTest() {
    Store::resetShared();
    Runtime::paused = false;
    Config::addresses() = Config::builtAddresses();
}

void SimTest::TearDown() {
    for (const auto* list : {&desktop->windows.requests, &desktop->windows.sent})
        for (const auto& r : *list) {
            const Rect& f = r.asked;
            EXPECT_TRUE(std::isfinite(f.x) && std::isfinite(f.y) && std::isfinite(f.width) && std::isfinite(f.height))
                << "window " << r.window << " was asked to take a non-finite frame";
        }
}

void SimTest::storeRecord(const std::string& json) {
    desktop->storage.values["mavelorn.settings.v1"] = json;
    Store::resetShared();
}

Screen SimTest::addPrimaryScreen() {
    const Screen s = addScreen({0, 0, 1440, 900});
    addDock({0, 0, 1440, 25}, sim::StrutSide::top);
    return *world().screen(s.id);
}

sim::SimWindow& SimTest::openFocusedWindow(Pid pid, Rect frame) {
    sim::SimWindow& w = openWindow(pid, frame);
    focus(w);
    return w;
}

}  // namespace test
}  // namespace mavelorn
