// SPDX-License-Identifier: MIT
// Arranging: the frontmost qualifying windows of one screen fill the enabled zones in order.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "model/presets.h"
#include "placement/geo.h"
#include "placement/window_engine.h"
#include "support/placement_fixture.h"

namespace mavelorn {
namespace {

// The zones of "Thirds" on the usual primary screen.
const Rect third1{0, 25, 480, 875}, third2{480, 25, 480, 875}, third3{960, 25, 480, 875};

class ArrangeTest : public test::PlacementTest {
public:
    // A window of its own application, in front of those opened before.
    sim::SimWindow& window(Pid pid, Rect frame = {100, 100, 600, 400}) {
        if (apps_.insert(pid).second) addApp(pid, "org.sample.app" + std::to_string(pid));
        return openWindow(pid, frame);
    }

protected:
    ArrangeTest() {
        addPrimaryScreen();
        settings().zones = Presets::all()[2].zones;  // "Thirds": three enabled zones
    }

private:
    std::set<Pid> apps_;
};

TEST_F(ArrangeTest, TheFrontmostWindowsFillTheZonesInOrderAndTheRestStay) {
    std::vector<sim::SimWindow*> w;
    for (Pid p = 20; p < 25; ++p) w.push_back(&window(p, {100.0 + p, 100, 600, 400}));  // 24 is frontmost
    engine.arrangeAll();
    EXPECT_EQ(w[4]->frame, third1);
    EXPECT_EQ(w[3]->frame, third2);
    EXPECT_EQ(w[2]->frame, third3);
    EXPECT_EQ(w[1]->frame, (Rect{121, 100, 600, 400}));
    EXPECT_EQ(w[0]->frame, (Rect{120, 100, 600, 400}));
}

TEST_F(ArrangeTest, OneWindowGoesIntoTheFirstZone) {
    auto& w = window(20);
    engine.arrangeAll();
    EXPECT_EQ(w.frame, third1);
}

TEST_F(ArrangeTest, ADisabledZoneIsSkipped) {
    settings().zones[1].enabled = false;
    auto& back = window(20);
    auto& front = window(21);
    engine.arrangeAll();
    EXPECT_EQ(front.frame, third1);
    EXPECT_EQ(back.frame, third3);
}

TEST_F(ArrangeTest, WithoutEnabledZonesNotEvenTheWindowListIsAskedFor) {
    for (auto& z : settings().zones) z.enabled = false;
    auto& w = window(20);
    engine.arrangeAll();
    EXPECT_EQ(desktop->windows.lists, 0);
    EXPECT_EQ(w.frame, (Rect{100, 100, 600, 400}));
}

TEST_F(ArrangeTest, TwoWindowsOfOneApplicationWithTheSameFrameAreBothFound) {
    auto& a = window(20);
    auto& b = window(20);
    engine.arrangeAll();
    EXPECT_EQ(b.frame, third1);
    EXPECT_EQ(a.frame, third2);
}

TEST_F(ArrangeTest, TheFocusedWindowsScreenIsArranged) {
    const Screen second = addScreen({1440, 0, 1920, 1080}, {1440, 0, 1920, 1055});
    const Rect v = second.usable;
    auto& onMain = window(20);
    auto& onSecond = window(21, {1600, 100, 600, 400});
    focus(onSecond);
    engine.arrangeAll();
    EXPECT_EQ(onSecond.frame, (Rect{v.x, v.y, 640, v.height}));
    EXPECT_EQ(onMain.frame, (Rect{100, 100, 600, 400}));

    world().unfocus();  // no focused window: the primary screen
    engine.arrangeAll();
    EXPECT_EQ(onMain.frame, third1);
}

TEST_F(ArrangeTest, AnIgnoredFocusedWindowStillChoosesTheScreen) {
    settings().ignoredApps = {"org.sample.app21"};
    const Screen second = addScreen({1440, 0, 1920, 1080}, {1440, 0, 1920, 1080});
    auto& other = window(20, {1700, 100, 600, 400});
    auto& focused = window(21, {1600, 100, 600, 400});
    focus(focused);
    engine.arrangeAll();
    EXPECT_EQ(other.frame.x, second.usable.x);
    EXPECT_EQ(focused.frame, (Rect{1600, 100, 600, 400}));
}

TEST_F(ArrangeTest, AnUnavailableWindowListMovesNothing) {
    desktop->windows.noList = true;
    auto& w = window(20);
    engine.arrangeAll();
    EXPECT_EQ(w.frame, (Rect{100, 100, 600, 400}));
}

TEST_F(ArrangeTest, RestoreAfterArrangingGoesBack) {
    auto& w = window(20, {200, 300, 600, 400});
    engine.arrangeAll();
    focus(w);
    engine.restoreFocused();
    EXPECT_EQ(w.frame, (Rect{200, 300, 600, 400}));
}

// Windows that are passed over and use up no zone: a qualifying window behind them gets zone 1.
class ArrangeFilters;
struct FilterCase {
    const char* name;
    // Opens the window to pass over in front of the qualifying one and returns it.
    std::function<sim::SimWindow&(ArrangeFilters&, sim::SimWindow& qualifying)> setUp;
};

void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class ArrangeFilters : public ArrangeTest, public ::testing::WithParamInterface<FilterCase> {
public:
    using ArrangeTest::addScreen;
    using ArrangeTest::openWindow;
    using ArrangeTest::settings;
    using ArrangeTest::world;
};

// The twin of the qualifying window: same application, same frame, in front of it.
sim::SimWindow& twin(ArrangeFilters& t, const sim::SimWindow& q) { return t.window(*q.pid, q.frame); }

const FilterCase filterCases[] = {
    {"IgnoredApplication",
     [](ArrangeFilters& t, sim::SimWindow&) -> sim::SimWindow& {
         t.settings().ignoredApps = {"org.sample.app30"};
         return t.window(30);
     }},
    {"ThisProgramsOwnWindow",
     [](ArrangeFilters& t, sim::SimWindow&) -> sim::SimWindow& { return t.window(t.world().ownPid); }},
    {"NarrowerThan120",
     [](ArrangeFilters& t, sim::SimWindow&) -> sim::SimWindow& {
         return t.window(30, {100, 100, 119, 400});
     }},
    {"LowerThan80",
     [](ArrangeFilters& t, sim::SimWindow&) -> sim::SimWindow& {
         return t.window(30, {100, 100, 600, 79});
     }},
    {"AlmostTransparent",
     [](ArrangeFilters& t, sim::SimWindow&) -> sim::SimWindow& {
         auto& w = t.window(30);
         w.opacity = 0.04;
         return w;
     }},
    {"KeptAboveTheOthers",
     [](ArrangeFilters& t, sim::SimWindow&) -> sim::SimWindow& {
         auto& w = t.window(30);
         w.above = true;
         return w;
     }},
    {"KeptBelowTheOthers",
     [](ArrangeFilters& t, sim::SimWindow&) -> sim::SimWindow& {
         auto& w = t.window(30);
         w.below = true;
         t.world().raise(w.id);
         return w;
     }},
    {"AUtilityWindow",
     [](ArrangeFilters& t, sim::SimWindow&) -> sim::SimWindow& {
         return t.openWindow(30, {100, 100, 600, 400}, WindowKind::utility);
     }},
    {"ASplashScreen",
     [](ArrangeFilters& t, sim::SimWindow&) -> sim::SimWindow& {
         return t.openWindow(30, {100, 100, 600, 400}, WindowKind::splash);
     }},
    {"AWindowOfNoProcess",
     [](ArrangeFilters& t, sim::SimWindow&) -> sim::SimWindow& {
         auto& w = t.window(30);
         w.pid.reset();
         return w;
     }},
    // Off screen itself, but it would match the entry of its visible twin.
    {"MinimisedTwin",
     [](ArrangeFilters& t, sim::SimWindow& q) -> sim::SimWindow& {
         auto& w = twin(t, q);
         t.world().minimize(w.id);
         return w;
     }},
    {"FullScreenTwin",
     [](ArrangeFilters& t, sim::SimWindow& q) -> sim::SimWindow& {
         auto& w = twin(t, q);
         w.fullscreen = true;
         return w;
     }},
    {"CentreOnAnotherScreen",
     [](ArrangeFilters& t, sim::SimWindow&) -> sim::SimWindow& {
         t.addScreen({1440, 0, 1920, 1080}, {1440, 0, 1920, 1080});
         return t.window(30, {1300, 100, 600, 400});  // overlaps the primary, centre beyond it
     }},
};

TEST_P(ArrangeFilters, PassOver) {
    auto& qualifying = window(20, {150, 150, 600, 400});
    sim::SimWindow& passed = GetParam().setUp(*this, qualifying);
    const Rect before = passed.frame;
    engine.arrangeAll();
    EXPECT_EQ(qualifying.frame, third1);
    EXPECT_EQ(passed.frame, before);
}

INSTANTIATE_TEST_SUITE_P(WindowEngine, ArrangeFilters, ::testing::ValuesIn(filterCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArrangeTest, ArrangingIsOneRequestAWindowAndTheScanStopsOnceTheZonesAreFull) {
    for (Pid p = 20; p < 30; ++p) window(p);
    engine.arrangeAll();
    EXPECT_EQ(frameRequests(), 3);
    EXPECT_EQ(desktop->windows.lists, 1);
    EXPECT_EQ(desktop->windows.listed, 4) << "three placed, and the one that found the zones full";
}

}  // namespace
}  // namespace mavelorn
