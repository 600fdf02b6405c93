// SPDX-License-Identifier: MIT
// Moving the focused window between displays: left-to-right order with wrap-around, relative place.
#include <gtest/gtest.h>

#include "placement/geo.h"
#include "placement/window_engine.h"
#include "support/placement_fixture.h"

namespace mavelorn {
namespace {

constexpr Pid editor = 10;

class DisplayMoveTest : public test::PlacementTest {
protected:
    DisplayMoveTest() { addApp(editor, "org.sample.editor"); }
    // A focused window that fills the usable area of s.
    sim::SimWindow& fill(const Screen& s) { return openFocusedWindow(editor, s.usable); }
};

// Three displays with left edges -1920, 0 and 2560, listed by the desktop as middle, left, right
// (not even a rotation of the left-to-right order).
struct ThreeDisplays {
    Screen middle, left, right;
};

struct HopCase {
    const char* name;
    Screen ThreeDisplays::*from;
    int offset;
    Screen ThreeDisplays::*to;
};

void PrintTo(const HopCase& c, std::ostream* os) { *os << c.name; }

const HopCase hops[] = {
    {"RightmostNextWrapsToLeftmost", &ThreeDisplays::right, 1, &ThreeDisplays::left},
    {"LeftmostPreviousWrapsToRightmost", &ThreeDisplays::left, -1, &ThreeDisplays::right},
    {"MiddleNextGoesRight", &ThreeDisplays::middle, 1, &ThreeDisplays::right},
    {"MiddlePreviousGoesLeft", &ThreeDisplays::middle, -1, &ThreeDisplays::left},
    {"LeftmostNextGoesToTheMiddle", &ThreeDisplays::left, 1, &ThreeDisplays::middle},
    {"RightmostPreviousGoesToTheMiddle", &ThreeDisplays::right, -1, &ThreeDisplays::middle},
};

class ThreeDisplayHops : public DisplayMoveTest, public ::testing::WithParamInterface<HopCase> {};

TEST_P(ThreeDisplayHops, FillTheTargetsUsableArea) {
    ThreeDisplays d;
    d.middle = addScreen({0, 0, 2560, 1440}, {0, 25, 2560, 1415});  // primary, with a panel
    d.left = addScreen({-1920, 0, 1920, 1080}, {-1920, 0, 1920, 1080});
    d.right = addScreen({2560, 0, 1440, 900}, {2560, 25, 1440, 875});
    auto& w = fill(d.*GetParam().from);
    engine.moveFocusedToDisplay(GetParam().offset);
    EXPECT_EQ(w.frame, (d.*GetParam().to).usable);
    EXPECT_EQ(beeps(), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowEngine, ThreeDisplayHops, ::testing::ValuesIn(hops),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DisplayMoveTest, OneDisplayBeepsAndNothingMoves) {
    addPrimaryScreen();
    auto& w = openFocusedWindow(editor, {100, 100, 600, 400});
    engine.moveFocusedToDisplay(1);
    engine.moveFocusedToDisplay(-1);
    EXPECT_EQ(beeps(), 2);
    EXPECT_EQ(w.frame, (Rect{100, 100, 600, 400}));
}

TEST_F(DisplayMoveTest, StackedDisplaysKeepTheDesktopsOrder) {
    const Screen primary = addPrimaryScreen();
    const Screen below = addScreen({0, 900, 1440, 900}, {0, 900, 1440, 900});
    const Screen above = addScreen({0, -900, 1440, 900}, {0, -900, 1440, 900});
    auto& w = fill(primary);
    engine.moveFocusedToDisplay(1);
    EXPECT_EQ(w.frame, below.usable);
    engine.moveFocusedToDisplay(1);
    EXPECT_EQ(w.frame, above.usable);
    engine.moveFocusedToDisplay(-1);
    EXPECT_EQ(w.frame, below.usable);
}

TEST_F(DisplayMoveTest, WithTwoDisplaysBothDirectionsGoToTheOther) {
    const Screen primary = addPrimaryScreen();
    const Screen other = addScreen({0, 900, 1440, 900}, {0, 900, 1440, 900});
    auto& w = fill(primary);
    engine.moveFocusedToDisplay(-1);
    EXPECT_EQ(w.frame, other.usable);
    engine.moveFocusedToDisplay(1);
    EXPECT_EQ(w.frame, primary.usable);
}

TEST_F(DisplayMoveTest, TheRelativePlaceAndSizeCarryOver) {
    addScreen({0, 0, 1600, 900}, {0, 25, 1600, 875});
    const Screen wide = addScreen({1600, 0, 2400, 1350}, {1600, 0, 2400, 1350});
    auto& w = openFocusedWindow(editor, {400, 25, 400, 300});
    engine.moveFocusedToDisplay(1);
    const Rect v = wide.usable;
    EXPECT_EQ(w.frame.x - v.x, 600);
    EXPECT_EQ(w.frame.width, 600);
    EXPECT_EQ(w.frame.y, v.y);
    EXPECT_EQ(w.frame.height, 463);  // 300 / 875 * 1350 = 462.86
}

TEST_F(DisplayMoveTest, OversizedAndOutlyingWindowsAreCappedAndFlush) {
    addPrimaryScreen();
    const Screen second = addScreen({1440, 0, 1920, 1080}, {1440, 0, 1920, 1080});
    const Rect v = second.usable;
    auto& big = openFocusedWindow(editor, {0, 25, 2000, 1000});  // larger than the usable area
    engine.moveFocusedToDisplay(1);
    EXPECT_EQ(big.frame, v);

    auto& outlying = openFocusedWindow(editor, {-100, 0, 500, 400});  // left of and above the area
    engine.moveFocusedToDisplay(1);
    EXPECT_EQ(outlying.frame, (Rect{v.x, v.y, 667, 494}));  // 500 / 1440 and 400 / 875 of the target
}

TEST_F(DisplayMoveTest, AnIgnoredApplicationsWindowStaysWithoutABeep) {
    addPrimaryScreen();
    addScreen({1440, 0, 1920, 1080}, {1440, 0, 1920, 1080});
    settings().ignoredApps = {"org.sample.editor"};
    auto& w = openFocusedWindow(editor, {100, 100, 600, 400});
    engine.moveFocusedToDisplay(1);
    EXPECT_EQ(w.frame, (Rect{100, 100, 600, 400}));
    EXPECT_EQ(beeps(), 0);
}

TEST_F(DisplayMoveTest, TwoMovesThenRestoreGoBackToTheFrameBeforeTheFirst) {
    addPrimaryScreen();
    addScreen({1440, 0, 1920, 1080}, {1440, 0, 1920, 1080});
    const Screen third = addScreen({3360, 0, 1280, 1024}, {3360, 0, 1280, 1024});
    auto& w = openFocusedWindow(editor, {100, 100, 600, 400});
    engine.moveFocusedToDisplay(1);
    engine.moveFocusedToDisplay(1);
    EXPECT_EQ(Geo::screen(w.frame), third);
    engine.restoreFocused();
    EXPECT_EQ(w.frame, (Rect{100, 100, 600, 400}));
}

TEST_F(DisplayMoveTest, ASourceDisplayWithoutUsableAreaBeepsInsteadOfMovingToNowhere) {
    addPrimaryScreen();
    addScreen({1440, 0, 1920, 1080}, {1440, 0, 0, 0});  // taken up entirely by panels
    auto& w = openFocusedWindow(editor, {1600, 100, 600, 400});
    engine.moveFocusedToDisplay(1);
    EXPECT_EQ(w.frame, (Rect{1600, 100, 600, 400}));
    EXPECT_EQ(beeps(), 1);
}

}  // namespace
}  // namespace mavelorn
