// SPDX-License-Identifier: MIT
// Two RandR monitors, the primary one to the right: order, root coordinates, usable areas, and
// monitors that lie off the root window.
#include <gtest/gtest.h>

#include <algorithm>

#include "placement/action_runner.h"
#include "placement/placement_memory.h"
#include "placement/window_engine.h"
#include "support/desktop_test.h"

namespace mavelorn::desktop {
namespace {

// Root 3360 by 1080: LEFT (1920 by 1080) at 0, MAIN (1440 by 900, primary) at 1920; the
// panel runs along the top of both.
class TwoMonitors : public DesktopTest {};

TEST_F(TwoMonitors, PrimaryComesFirstInRootCoordinates) {
    auto screens = services().screens->screens();
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[0].id, x().atom("MAIN"));
    EXPECT_EQ(screens[0].name, "MAIN");
    EXPECT_EQ(screens[0].frame, Rect(1920, 0, 1440, 900));
    EXPECT_EQ(screens[0].usable, Rect(1920, 25, 1440, 875));
    EXPECT_EQ(screens[1].id, x().atom("LEFT"));
    EXPECT_EQ(screens[1].name, "LEFT");
    EXPECT_EQ(screens[1].frame, Rect(0, 0, 1920, 1080));
    EXPECT_EQ(screens[1].usable, Rect(0, 25, 1920, 1055));
}

// Frames are the root's coordinates, whichever monitor is the primary one.
TEST_F(TwoMonitors, FramesAreRootCoordinates) {
    Client& c = open(clientAt(100, 200, 400, 300));
    const Box outer = *x().outerBox(c.window);
    EXPECT_EQ(frameOf(idOf(c.window)), Rect(outer.x, outer.y, outer.w, outer.h));
    EXPECT_EQ(services().windows->setFrame(idOf(c.window), Rect(2000, 40, outer.w, outer.h)),
              Rect(2000, 40, outer.w, outer.h));
    EXPECT_EQ(x().outerBox(c.window), (Box{2000, 40, outer.w, outer.h}));
}

// Display moves keep the window's place relative to the usable areas: (2280, 200, 720, 350) on
// MAIN is a quarter across and a fifth down, half as wide and two fifths as high.
TEST_F(TwoMonitors, DisplayMovesKeepTheRelativePlace) {
    ASSERT_TRUE(waitFor([&] {
        auto now = services().screens->screens();
        return now.size() == 2 && now[1].usable == Rect(0, 25, 1920, 1055);
    }));
    Client& c = open(clientAt(2200, 300, 400, 300));
    x().activate(c.window);
    const WindowId w = idOf(c.window);
    ASSERT_TRUE(waitFor([&] { return services().windows->focused() == w; }));
    ASSERT_EQ(services().windows->setFrame(w, Rect(2280, 200, 720, 350)), Rect(2280, 200, 720, 350));
    PlacementMemory memory;
    WindowEngine engine(memory);
    ActionRunner runner(engine);
    // From the rightmost display the next one is the leftmost, LEFT with its usable area
    // (0, 25, 1920, 1055). On a loaded machine the window manager may finish the move after the
    // bounded wait.
    runner.run(ActionID::nextDisplay);
    EXPECT_TRUE(waitFor([&] {
        return x().outerBox(c.window) == Box{480, 236, 960, 422};
    })) << ::testing::PrintToString(x().outerBox(c.window));
    runner.run(ActionID::previousDisplay);
    EXPECT_TRUE(waitFor([&] { return frameOf(w) == Rect(2280, 200, 720, 350); }))
        << ::testing::PrintToString(frameOf(w));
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
    EXPECT_EQ(edge->frame, Rect(3000, 900, 360, 180));
    ASSERT_TRUE(x().deleteMonitor("FAR"));
    ASSERT_TRUE(x().deleteMonitor("EDGE"));
    // The panel lays itself out again; the cases after this one measure against it.
    EXPECT_TRUE(waitFor([&] {
        auto now = services().screens->screens();
        return now.size() == 2 && now[0].usable == Rect(1920, 25, 1440, 875) &&
               now[1].usable == Rect(0, 25, 1920, 1055);
    }));
}

TEST_F(TwoMonitors, ScreensFollowMonitorChanges) {
    ASSERT_TRUE(x().deleteMonitor("LEFT"));
    auto screens = services().screens->screens();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].id, x().atom("MAIN"));
    ASSERT_TRUE(x().setMonitor("LEFT", {0, 0, 1920, 1080}));
    screens = services().screens->screens();
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[1].frame, Rect(0, 0, 1920, 1080));
    // The panel lays itself out again for the new monitor, passing through other struts on
    // the way: this test runs last so that no other case measures against them.
    EXPECT_TRUE(waitFor([&] {
        auto now = services().screens->screens();
        return now.size() == 2 && now[1].usable == Rect(0, 25, 1920, 1055);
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
