// SPDX-License-Identifier: MIT
// Two RandR monitors, the primary one to the right: order, Cocoa and AX spaces, usable areas, and
// monitors that lie off the root window.
#include <gtest/gtest.h>

#include <algorithm>

#include "placement/action_runner.h"
#include "support/desktop_test.h"

namespace mavelorn::desktop {
namespace {

// Root 3360 by 1080: LEFT (1920 by 1080) at 0, MAIN (1440 by 900, primary) at 1920; the
// panel runs along the top of both.
class TwoMonitors : public DesktopTest {};

TEST_F(TwoMonitors, PrimaryComesFirstAndTheOtherLiesLeftOfIt) {
    auto screens = services().screens->screens();
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[0].id, x().atom("MAIN"));
    EXPECT_EQ(screens[0].frame, Rect(0, 0, 1440, 900));
    EXPECT_EQ(screens[0].visibleFrame, Rect(0, 0, 1440, 875));
    EXPECT_EQ(screens[1].id, x().atom("LEFT"));
    // AX (-1920, 0, 1920, 1080): in Cocoa space the taller screen reaches 180 below.
    EXPECT_EQ(screens[1].frame, Rect(-1920, -180, 1920, 1080));
    EXPECT_EQ(screens[1].visibleFrame, Rect(-1920, -180, 1920, 1055));
}

TEST_F(TwoMonitors, FramesAndPointerAreMeasuredFromThePrimaryCorner) {
    Client& c = open(clientAt(100, 200, 400, 300));
    const Box outer = *x().outerBox(c.window);
    EXPECT_EQ(axFrame(element(c.window)), Rect(outer.x - 1920, outer.y, outer.w, outer.h));
    services().accessibility->setAttribute(element(c.window), "AXPosition", AXValue{Point{-1900, 40}});
    EXPECT_EQ(x().outerBox(c.window), (Box{20, 40, outer.w, outer.h}));
    x().pointerTo(1930, 890);
    EXPECT_EQ(services().eventMonitors->mouseLocation(), Point(10, 10));
}

TEST_F(TwoMonitors, MainScreenHoldsTheActiveWindow) {
    Client& left = open(clientAt(100, 200, 400, 300));
    Client& main = open(clientAt(2100, 200, 400, 300));
    auto screens = services().screens->screens();
    ASSERT_EQ(screens.size(), 2u);
    for (auto [c, s] : {std::pair{&left, screens[1]}, std::pair{&main, screens[0]}}) {
        x().activate(c->window);
        EXPECT_TRUE(waitFor([&] { return services().screens->mainScreen() == s; }));
    }
}

// Display moves keep the window's place relative to the usable areas: (360, 200, 720, 350) on
// MAIN is a quarter across and a fifth down, half as wide and two fifths as high.
TEST_F(TwoMonitors, DisplayMovesKeepTheRelativePlace) {
    ASSERT_TRUE(waitFor([&] {
        auto now = services().screens->screens();
        return now.size() == 2 && now[1].visibleFrame == Rect(-1920, -180, 1920, 1055);
    }));
    Client& c = open(clientAt(2200, 300, 400, 300));
    x().activate(c.window);
    ASSERT_TRUE(waitFor([&] {
        auto front = services().workspace->frontmostApplication();
        return front && front->pid == c.process.pid();
    }));
    const Element w = element(c.window);
    services().accessibility->setAttribute(w, "AXSize", AXValue{Size{720, 350}});
    services().accessibility->setAttribute(w, "AXPosition", AXValue{Point{360, 200}});
    ASSERT_EQ(axFrame(w), Rect(360, 200, 720, 350));
    // From the rightmost display the next one is the leftmost: LEFT's usable area is
    // (-1920, 25, 1920, 1055) in AX space, (0, 25, 1920, 1055) on the root.
    // On a loaded machine the window manager may finish the move after the bounded wait.
    ActionRunner::run(ActionID::nextDisplay);
    EXPECT_TRUE(waitFor([&] {
        return x().outerBox(c.window) == Box{480, 236, 960, 422};
    })) << ::testing::PrintToString(x().outerBox(c.window));
    ActionRunner::run(ActionID::previousDisplay);
    EXPECT_TRUE(waitFor([&] { return axFrame(w) == Rect(360, 200, 720, 350); }))
        << ::testing::PrintToString(axFrame(w));
}

// A monitor off the root window is no place for a window: left out, or cut to the root.
TEST_F(TwoMonitors, MonitorsOffTheRootAreLeftOutOrCutToIt) {
    ASSERT_TRUE(x().setMonitor("FAR", {5000, 5000, 800, 600}));
    ASSERT_TRUE(x().setMonitor("EDGE", {3000, 900, 800, 600}));  // the root ends at 3360 by 1080
    auto screens = services().screens->screens();
    ASSERT_EQ(screens.size(), 3u);
    EXPECT_EQ(screens[0].id, x().atom("MAIN"));
    const auto edge =
        std::find_if(screens.begin(), screens.end(), [&](const Screen& s) { return s.id == x().atom("EDGE"); });
    ASSERT_NE(edge, screens.end());
    // (3000, 900, 360, 180) on the root: AX (1080, 900), 180 below the primary's bottom in Cocoa space.
    EXPECT_EQ(edge->frame, Rect(1080, -180, 360, 180));
    ASSERT_TRUE(x().deleteMonitor("FAR"));
    ASSERT_TRUE(x().deleteMonitor("EDGE"));
    // The panel lays itself out again; the cases after this one measure against it.
    EXPECT_TRUE(waitFor([&] {
        auto now = services().screens->screens();
        return now.size() == 2 && now[0].visibleFrame == Rect(0, 0, 1440, 875) &&
               now[1].visibleFrame == Rect(-1920, -180, 1920, 1055);
    })) <<
        [&] {
            std::string areas;
            for (const Screen& s : services().screens->screens())
                areas += ::testing::PrintToString(s.visibleFrame) + " ";
            return areas;
        }();
}

TEST_F(TwoMonitors, ScreensFollowMonitorChanges) {
    ASSERT_TRUE(x().deleteMonitor("LEFT"));
    auto screens = services().screens->screens();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].id, x().atom("MAIN"));
    ASSERT_TRUE(x().setMonitor("LEFT", {0, 0, 1920, 1080}));
    screens = services().screens->screens();
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[1].frame, Rect(-1920, -180, 1920, 1080));
    // The panel lays itself out again for the new monitor, passing through other struts on
    // the way: this test runs last so that no other case measures against them.
    EXPECT_TRUE(waitFor([&] {
        auto now = services().screens->screens();
        return now.size() == 2 && now[1].visibleFrame == Rect(-1920, -180, 1920, 1055);
    }));
}

}  // namespace
}  // namespace mavelorn::desktop

int main(int argc, char** argv) {
    mavelorn::desktop::DesktopOptions o;
    o.width = 3360;
    o.height = 1080;
    o.monitors = {{"LEFT", 0, 0, 1920, 1080, false}, {"MAIN", 1920, 0, 1440, 900, true}};
    return mavelorn::desktop::runDesktopTests(argc, argv, o);
}
