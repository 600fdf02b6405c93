// SPDX-License-Identifier: MIT
// Arranging: the frontmost qualifying windows of one screen fill the enabled zones in order.
#include <gtest/gtest.h>

#include <functional>

#include "model/presets.h"
#include "placement/geo.h"
#include "placement/window_engine.h"
#include "support/sim_fixture.h"

namespace mavelorn {
namespace {

// The zones of "Thirds" on the usual primary screen.
const Rect third1{0, 25, 480, 875}, third2{480, 25, 480, 875}, third3{960, 25, 480, 875};

class ArrangeTest : public test::SimTest {
protected:
    ArrangeTest() {
        addPrimaryScreen();
        settings().zones = Presets::all()[2].zones;  // "Thirds": three enabled zones
    }
    // A window of its own application, in front of those opened before.
    sim::SimWindow& window(Pid pid, Rect frame = {100, 100, 600, 400}) {
        if (!world().app(pid)) addApp(pid, "org.sample.app" + std::to_string(pid));
        return openWindow(pid, frame);
    }
};

TEST_F(ArrangeTest, TheFrontmostWindowsFillTheZonesInOrderAndTheRestStay) {
    std::vector<sim::SimWindow*> w;
    for (Pid p = 20; p < 25; ++p) w.push_back(&window(p, {100.0 + p, 100, 600, 400}));  // 24 is frontmost
    WindowEngine::arrangeAll();
    EXPECT_EQ(w[4]->frame, third1);
    EXPECT_EQ(w[3]->frame, third2);
    EXPECT_EQ(w[2]->frame, third3);
    EXPECT_EQ(w[1]->frame, (Rect{121, 100, 600, 400}));
    EXPECT_EQ(w[0]->frame, (Rect{120, 100, 600, 400}));
}

TEST_F(ArrangeTest, OneWindowGoesIntoTheFirstZone) {
    auto& w = window(20);
    WindowEngine::arrangeAll();
    EXPECT_EQ(w.frame, third1);
}

TEST_F(ArrangeTest, ADisabledZoneIsSkipped) {
    settings().zones[1].enabled = false;
    auto& back = window(20);
    auto& front = window(21);
    WindowEngine::arrangeAll();
    EXPECT_EQ(front.frame, third1);
    EXPECT_EQ(back.frame, third3);
}

TEST_F(ArrangeTest, WithoutEnabledZonesNotEvenTheWindowListIsAskedFor) {
    for (auto& z : settings().zones) z.enabled = false;
    auto& w = window(20);
    WindowEngine::arrangeAll();
    EXPECT_EQ(desktop->windowList.queries, 0);
    EXPECT_EQ(w.frame, (Rect{100, 100, 600, 400}));
}

TEST_F(ArrangeTest, TwoWindowsOfOneApplicationWithTheSameFrameAreBothFound) {
    auto& a = window(20);
    auto& b = window(20);
    WindowEngine::arrangeAll();
    EXPECT_EQ(b.frame, third1);
    EXPECT_EQ(a.frame, third2);
}

TEST_F(ArrangeTest, TheFocusedWindowsScreenIsArranged) {
    const Screen second = addScreen({1440, 0, 1920, 1080}, {1440, 0, 1920, 1055});
    const Rect v = Geo::axVisible(second);
    auto& onMain = window(20);
    auto& onSecond = window(21, {1600, 100, 600, 400});
    focus(onSecond);
    WindowEngine::arrangeAll();
    EXPECT_EQ(onSecond.frame, (Rect{v.x, v.y, 640, v.height}));
    EXPECT_EQ(onMain.frame, (Rect{100, 100, 600, 400}));

    world().frontmost.reset();  // no focused window: the main screen
    WindowEngine::arrangeAll();
    EXPECT_EQ(onMain.frame, third1);
}

TEST_F(ArrangeTest, AnIgnoredFocusedWindowStillChoosesTheScreen) {
    settings().ignoredApps = {"org.sample.app21"};
    const Screen second = addScreen({1440, 0, 1920, 1080}, {1440, 0, 1920, 1080});
    auto& other = window(20, {1700, 100, 600, 400});
    auto& focused = window(21, {1600, 100, 600, 400});
    focus(focused);
    WindowEngine::arrangeAll();
    EXPECT_EQ(other.frame.x, Geo::axVisible(second).x);
    EXPECT_EQ(focused.frame, (Rect{1600, 100, 600, 400}));
}

TEST_F(ArrangeTest, AnUnavailableWindowListMovesNothing) {
    desktop->windowList.unavailable = true;
    auto& w = window(20);
    WindowEngine::arrangeAll();
    EXPECT_EQ(w.frame, (Rect{100, 100, 600, 400}));
}

TEST_F(ArrangeTest, RestoreAfterArrangingGoesBack) {
    auto& w = window(20, {200, 300, 600, 400});
    WindowEngine::arrangeAll();
    focus(w);
    WindowEngine::restoreFocused();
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
    using ArrangeTest::settings;
    using ArrangeTest::window;
    using ArrangeTest::world;
};

// The twin of the qualifying window: same application, same frame, in front of it.
sim::SimWindow& twin(ArrangeFilters& t, const sim::SimWindow& q) { return t.window(q.pid, q.frame); }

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
         w.alpha = 0.04;
         return w;
     }},
    {"NotOnTheNormalLayer",
     [](ArrangeFilters& t, sim::SimWindow&) -> sim::SimWindow& {
         auto& w = t.window(30);
         w.layer = 3;
         return w;
     }},
    // Off screen itself, but it would match the entry of its visible twin.
    {"MinimisedTwin",
     [](ArrangeFilters& t, sim::SimWindow& q) -> sim::SimWindow& {
         auto& w = twin(t, q);
         t.world().minimize(w.element);
         return w;
     }},
    {"FullScreenTwin",
     [](ArrangeFilters& t, sim::SimWindow& q) -> sim::SimWindow& {
         auto& w = twin(t, q);
         w.fullScreen = true;
         return w;
     }},
    {"TwinThatIsNoWindow",
     [](ArrangeFilters& t, sim::SimWindow& q) -> sim::SimWindow& {
         auto& w = twin(t, q);
         w.role = "AXSheet";
         return w;
     }},
    {"CentreOnAnotherScreen",
     [](ArrangeFilters& t, sim::SimWindow&) -> sim::SimWindow& {
         t.addScreen({1440, 0, 1920, 1080}, {1440, 0, 1920, 1080});
         return t.window(30, {1300, 100, 600, 400});  // overlaps the primary, centre beyond it
     }},
    {"ListedFiveOffItsAccessibilityFrame",
     [](ArrangeFilters& t, sim::SimWindow&) -> sim::SimWindow& {
         auto& w = t.window(30);
         w.listedBounds = Rect{105, 100, 600, 400};
         return w;
     }},
};

TEST_P(ArrangeFilters, PassOver) {
    auto& qualifying = window(20, {150, 150, 600, 400});
    sim::SimWindow& passed = GetParam().setUp(*this, qualifying);
    const Rect before = passed.frame;
    WindowEngine::arrangeAll();
    EXPECT_EQ(qualifying.frame, third1);
    EXPECT_EQ(passed.frame, before);
}

INSTANTIATE_TEST_SUITE_P(WindowEngine, ArrangeFilters, ::testing::ValuesIn(filterCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArrangeTest, EntriesWithoutOwnerOrBoundsAndThoseWithinFourPointsMatch) {
    desktop->windowList.extraInFront = {WindowInfo{0, std::nullopt, Rect{0, 0, 500, 500}, 1.0},
                                        WindowInfo{0, 20, std::nullopt, 1.0},
                                        WindowInfo{std::nullopt, 20, Rect{100, 100, 600, 400}, 1.0}};
    auto& w = window(20);
    w.listedBounds = Rect{104, 96, 604, 396};
    w.alpha.reset();  // no alpha counts as visible
    WindowEngine::arrangeAll();
    EXPECT_EQ(w.frame, third1);
}

}  // namespace
}  // namespace mavelorn
