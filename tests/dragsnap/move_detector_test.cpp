// SPDX-License-Identifier: MIT
// The move test of desktops that report only the mouse: which presses make a candidate, which
// frames that follow make a move or a resize and by which sides, and how often a frame may be
// read meanwhile.
#include "dragsnap/move_detector.h"

#include <gtest/gtest.h>

namespace mavelorn {
namespace {

const Rect start{100, 100, 600, 400};

struct PressCase {
    const char* name;
    Point at;
    bool candidate;
    Edges border;  // the sides a resize from there moves
};
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class Press : public ::testing::TestWithParam<PressCase> {};

TEST_P(Press, OnlyTheTitleBarBandOrTheBorderOfTheFrame) {
    MoveDetector d;
    EXPECT_EQ(d.press(7, start, GetParam().at), GetParam().candidate);
    EXPECT_EQ(d.candidate().has_value(), GetParam().candidate);
    EXPECT_EQ(d.edges(), GetParam().border);
}

INSTANTIATE_TEST_SUITE_P(
    MoveDetector, Press,
    ::testing::Values(PressCase{"AtTheTopEdge", {140, 100}, true, {false, false, true, false}},
                      PressCase{"OnTheTitleBar", {140, 120}, true, {}},
                      PressCase{"SixtyBelowTheTop", {140, 160}, true, {}},
                      PressCase{"SixtyOneBelowTheTop", {140, 161}, false, {}},
                      // Outside, on a border drawn beyond the frame.
                      PressCase{"LeftOfTheFrame", {99, 110}, true, {true, false, false, false}},
                      PressCase{"AtTheRightEdgeOutside", {700, 110}, true, {false, true, false, false}},
                      PressCase{"BelowTheBottomRightCorner", {705, 510}, true, {false, true, false, true}},
                      PressCase{"FarOutside", {80, 300}, false, {}},
                      PressCase{"AboveTheTop", {300, 95}, true, {false, false, true, false}},
                      PressCase{"OnTheRightBorder", {695, 300}, true, {false, true, false, false}},
                      PressCase{"OnTheLeftBorder", {111, 300}, true, {true, false, false, false}},
                      PressCase{"JustInsideTheLeftBorder", {112, 300}, false, {}},
                      PressCase{"OnTheBottomRightCorner", {699, 499}, true, {false, true, false, true}},
                      PressCase{"OnTheBottomBorder", {400, 488}, true, {false, false, false, true}},
                      PressCase{"InsideAwayFromTheBorders", {400, 300}, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MoveDetector, NoWindowNoCandidate) {
    MoveDetector d;
    EXPECT_FALSE(d.press(0, start, {140, 110}));
    EXPECT_FALSE(d.frameSeen({200, 200, 600, 400}));
}

struct MoveCase {
    const char* name;
    Point pressed;
    Rect change;  // added to the start frame by the window manager
    std::optional<GrabOp> seen;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class Move : public ::testing::TestWithParam<MoveCase> {};

TEST_P(Move, AMoveKeepsTheSizeAndAResizeBeganOnTheBorder) {
    const Rect& c = GetParam().change;
    MoveDetector d;
    ASSERT_TRUE(d.press(7, start, GetParam().pressed));
    EXPECT_EQ(d.frameSeen({start.x + c.x, start.y + c.y, start.width + c.width, start.height + c.height}),
              GetParam().seen.has_value());
    EXPECT_EQ(d.op(), GetParam().seen);
    EXPECT_TRUE(d.candidate()) << "the candidate stays for the next frame";
}

constexpr Point titleBar{140, 110}, leftBorder{104, 300}, topBorder{300, 102};
constexpr auto move = GrabOp::move;
constexpr auto resize = GrabOp::resize;

INSTANTIATE_TEST_SUITE_P(
    MoveDetector, Move,
    ::testing::Values(MoveCase{"ExactlyThreeRight", titleBar, {3, 0, 0, 0}, std::nullopt},
                      MoveCase{"ExactlyThreeUp", titleBar, {0, -3, 0, 0}, std::nullopt},
                      MoveCase{"ThreeAndAHalfRight", titleBar, {3.5, 0, 0, 0}, move},
                      MoveCase{"ThreeAndAHalfUp", titleBar, {0, -3.5, 0, 0}, move},
                      MoveCase{"MovedWithSizeWithinTolerance", titleBar, {10, 10, 2.9, -2.9}, move},
                      // A window that changes its size on a press of its title bar (unmaximised
                      // by the drag, say) is neither.
                      MoveCase{"ResizedAfterATitleBarPress", titleBar, {-10, 0, 10, 0}, std::nullopt},
                      MoveCase{"ResizeByTheLeftBorder", leftBorder, {-10, 0, 10, 0}, resize},
                      MoveCase{"ResizeByTheTopBorderThreeTaller", topBorder, {0, -3, 0, 3}, resize},
                      MoveCase{"MovedByTheBorder", leftBorder, {20, 0, 0, 0}, move},
                      MoveCase{"NotMoved", leftBorder, {0, 0, 0, 0}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MoveDetector, OnceMovingItStaysAMove) {
    MoveDetector d;
    d.press(7, start, {140, 110});
    ASSERT_TRUE(d.frameSeen({200, 200, 600, 400}));
    EXPECT_TRUE(d.frameSeen(start)) << "back where it began, still the same move";
    EXPECT_FALSE(d.readDue(10)) << "no more reads once it moves";
}

TEST(MoveDetector, WhileUndecidedAFrameIsReadAtMostEveryThirtyMilliseconds) {
    MoveDetector d;
    EXPECT_FALSE(d.readDue(1)) << "without a candidate nothing is read";
    d.press(7, start, {140, 110});
    EXPECT_TRUE(d.readDue(1.0));
    EXPECT_FALSE(d.readDue(1.02));
    EXPECT_TRUE(d.readDue(1.04));
    d.reset();
    EXPECT_FALSE(d.candidate());
}

}  // namespace
}  // namespace mavelorn
