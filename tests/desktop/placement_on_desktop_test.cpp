// SPDX-License-Identifier: MIT
// Placement on the real desktop: the actions move real windows to exactly the frames the
// simulated desktop gives, on the usable area (0, 25, 1440, 875) left by the panel.
#include <gtest/gtest.h>

#include "model/per_workspace.h"
#include "model/presets.h"
#include "model/store.h"
#include "placement/action_runner.h"
#include "placement/placement_memory.h"
#include "placement/window_engine.h"
#include "support/desktop_test.h"

namespace mavelorn::desktop {
namespace {

class PlacementOnDesktop : public DesktopTest {
protected:
    PlacementMemory memory;
    WindowEngine engine{memory};
    ActionRunner runner{engine};

    void spacing(double gap, double margin) {
        Store::shared().settings.gap = gap;
        Store::shared().settings.margin = margin;
    }
    void useLayout(const std::string& name) {
        for (const Layout& l : Presets::all())
            if (l.name == name) Store::shared().settings.zones = l.zones;
    }
    // A client in front with the focus, as the backend sees it.
    Client& focused(const TestClientOptions& o) {
        Client& c = open(o);
        x().activate(c.window);
        EXPECT_TRUE(waitFor([&] { return services().windows->focused() == idOf(c.window); }));
        return c;
    }
    Client& focusedTerminal() {
        Client& t = launch({"xterm", "-geometry", "80x24+300+200"});
        x().activate(t.window);
        EXPECT_TRUE(waitFor([&] { return services().windows->focused() == idOf(t.window); }));
        return t;
    }
};

struct PlaceCase {
    std::string name;
    ActionID action;
    double gap, margin;
    std::string layout;  // empty: the factory layout
    Box frame;
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class ActionsOnDesktop : public PlacementOnDesktop, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(ActionsOnDesktop, MoveTheFocusedWindowToTheFrame) {
    const PlaceCase& c = GetParam();
    spacing(c.gap, c.margin);
    if (!c.layout.empty()) useLayout(c.layout);
    Client& w = focused(clientAt(300, 200, 400, 300));
    runner.run(c.action);
    EXPECT_EQ(x().outerBox(w.window), c.frame);
}

INSTANTIATE_TEST_SUITE_P(
    Placement, ActionsOnDesktop,
    ::testing::Values(
        PlaceCase{"LeftHalfGap10Margin8", ActionID::leftHalf, 10, 8, "", {8, 33, 707, 859}},
        PlaceCase{"RightHalfGap10Margin8", ActionID::rightHalf, 10, 8, "", {725, 33, 707, 859}},
        PlaceCase{"LeftHalfGap10", ActionID::leftHalf, 10, 0, "", {0, 25, 715, 875}},
        PlaceCase{"MaximizeGap10", ActionID::maximize, 10, 0, "", {0, 25, 1440, 875}},
        PlaceCase{
            "FirstOfThreeTopTwoBottomGap12Margin6", ActionID::zone1, 12, 6, "3 top + 2 bottom", {6, 31, 468, 426}},
        PlaceCase{"FifthOfThreeTopTwoBottom", ActionID::zone5, 0, 0, "3 top + 2 bottom", {720, 463, 720, 437}}),
    [](const auto& info) { return info.param.name; });

TEST_F(PlacementOnDesktop, CentreKeepsTheSizeAndRestoreGoesBack) {
    // Outer 800 by 600: the frame adds 2 to the width and 25 to the height here.
    Client& w = focused(clientAt(100, 100, 798, 575));
    const Box before = *x().outerBox(w.window);
    ASSERT_EQ(before.w, 800);
    ASSERT_EQ(before.h, 600);
    runner.run(ActionID::center);
    EXPECT_EQ(x().outerBox(w.window), (Box{320, 163, 800, 600}));
    runner.run(ActionID::leftHalf);
    runner.run(ActionID::restore);
    EXPECT_EQ(x().outerBox(w.window), before);
}

TEST_F(PlacementOnDesktop, TerminalSnapsWithTheSizeItTakesAndIsRestored) {
    spacing(10, 8);
    Client& t = focusedTerminal();
    const Box before = *x().outerBox(t.window);
    runner.run(ActionID::rightHalf);
    const Box after = *x().outerBox(t.window);
    // Character cells: close to (725, 33, 707, 859), inside the zone against its screen-side edge,
    // and remembered as it really is.
    EXPECT_EQ(after.x + after.w, 1432);
    EXPECT_GE(after.x, 725);
    EXPECT_EQ(after.y, 33);
    EXPECT_NEAR(after.w, 707, 12);
    EXPECT_NEAR(after.h, 859, 20);
    EXPECT_LE(after.x + after.w, 1440 + 1);
    EXPECT_LE(after.y + after.h, 900 + 1);
    EXPECT_EQ(memory.lastPlaced(idOf(t.window)), Rect(after.x, after.y, after.w, after.h));
    runner.run(ActionID::restore);
    EXPECT_EQ(x().outerBox(t.window), before);
}

// A window that cannot shrink to its zone lies against the zone's outer edge, inside the screen.
TEST_F(PlacementOnDesktop, AWindowLargerThanItsEdgeZoneSpillsInwardNeverOffTheScreen) {
    spacing(0, 0);
    useLayout("3 top + 2 bottom");
    Client& w = focused(clientAt(300, 200, 600, 400).atLeast(598, 200));  // 600 wide with the frame
    runner.run(ActionID::rightHalf);
    EXPECT_EQ(x().outerBox(w.window), (Box{720, 25, 720, 875}));
    runner.run(ActionID::zone3);  // 480 wide at the right edge
    EXPECT_EQ(x().outerBox(w.window), (Box{840, 25, 600, 438}));
    runner.run(ActionID::zone1);  // 480 wide at the left edge
    EXPECT_EQ(x().outerBox(w.window), (Box{0, 25, 600, 438}));
}

// Two workspaces keep two layouts: the zone keys follow the workspace that shows.
TEST_F(PlacementOnDesktop, TwoWorkspacesKeepTwoLayouts) {
    spacing(0, 0);
    useLayout("3 top + 2 bottom");
    x().setDesktopCount(2);
    ASSERT_TRUE(
        waitFor([&] { return x().cardinals(x().root(), "_NET_NUMBER_OF_DESKTOPS") == std::vector<std::uint32_t>{2}; }));
    PerWorkspace::setOn(true);
    PerWorkspace::follow({});
    Client& first = focused(clientAt(300, 200, 400, 300));
    runner.run(ActionID::zone1);
    EXPECT_EQ(x().outerBox(first.window), (Box{0, 25, 480, 438}));

    x().showDesktop(1);
    ASSERT_TRUE(waitFor([&] { return Store::shared().layouts.shownWorkspace == 1; }));
    useLayout("Halves");
    Client& second = focused(clientAt(300, 200, 400, 300));
    runner.run(ActionID::zone1);
    EXPECT_EQ(x().outerBox(second.window), (Box{0, 25, 720, 875}));

    x().showDesktop(0);
    ASSERT_TRUE(waitFor([&] { return Store::shared().layouts.shownWorkspace == 0; }));
    x().activate(first.window);
    ASSERT_TRUE(waitFor([&] { return services().windows->focused() == idOf(first.window); }));
    runner.run(ActionID::zone2);
    EXPECT_EQ(x().outerBox(first.window), (Box{480, 25, 480, 438})) << "this workspace's layout again";

    PerWorkspace::setOn(false);
    x().setDesktopCount(1);
    EXPECT_TRUE(
        waitFor([&] { return x().cardinals(x().root(), "_NET_NUMBER_OF_DESKTOPS") == std::vector<std::uint32_t>{1}; }));
}

TEST_F(PlacementOnDesktop, ArrangeFillsTheZonesWithTheFrontmostWindows) {
    useLayout("3 top + 2 bottom");
    spacing(0, 0);
    Client& back = focused(clientAt(200, 300, 400, 300));
    Client& front = focused(clientAt(600, 200, 400, 300));
    runner.run(ActionID::arrangeAll);
    EXPECT_EQ(x().outerBox(front.window), (Box{0, 25, 480, 438}));
    EXPECT_EQ(x().outerBox(back.window), (Box{480, 25, 480, 438}));
}

TEST_F(PlacementOnDesktop, NothingMovesWhilePaused) {
    Client& w = focused(clientAt(300, 200, 400, 300));
    const Box before = *x().outerBox(w.window);
    Runtime::paused = true;
    runner.run(ActionID::maximize);
    EXPECT_EQ(x().outerBox(w.window), before);
}

}  // namespace
}  // namespace mavelorn::desktop
