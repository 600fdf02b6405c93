// SPDX-License-Identifier: MIT
// The move test of desktops that report only the mouse: which presses make a candidate, which
// frames that follow make a move, and how often a frame may be read meanwhile.
#include "dragsnap/move_detector.h"

#include <gtest/gtest.h>

namespace mavelorn {
namespace {

const Rect start{100, 100, 600, 400};

struct PressCase {
    const char* name;
    Point at;
    bool candidate;
};
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class Press : public ::testing::TestWithParam<PressCase> {};

TEST_P(Press, OnlyTheTitleBarBandOfTheFrame) {
    MoveDetector d;
    EXPECT_EQ(d.press(7, start, GetParam().at), GetParam().candidate);
    EXPECT_EQ(d.candidate().has_value(), GetParam().candidate);
}

INSTANTIATE_TEST_SUITE_P(MoveDetector, Press,
                         ::testing::Values(PressCase{"AtTheTopEdge", {140, 100}, true},
                                           PressCase{"SixtyBelowTheTop", {140, 160}, true},
                                           PressCase{"SixtyOneBelowTheTop", {140, 161}, false},
                                           PressCase{"LeftOfTheFrame", {99, 110}, false},
                                           PressCase{"AtTheRightEdgeOutside", {700, 110}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MoveDetector, NoWindowNoCandidate) {
    MoveDetector d;
    EXPECT_FALSE(d.press(0, start, {140, 110}));
    EXPECT_FALSE(d.frameSeen({200, 200, 600, 400}));
}

struct MoveCase {
    const char* name;
    Rect change;  // added to the start frame by the window manager
    bool moving;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class Move : public ::testing::TestWithParam<MoveCase> {};

TEST_P(Move, OnlyAMoveThatKeepsTheSize) {
    const Rect& c = GetParam().change;
    MoveDetector d;
    ASSERT_TRUE(d.press(7, start, {140, 110}));
    EXPECT_EQ(d.frameSeen({start.x + c.x, start.y + c.y, start.width + c.width, start.height + c.height}),
              GetParam().moving);
    EXPECT_TRUE(d.candidate()) << "the candidate stays for the next frame";
}

INSTANTIATE_TEST_SUITE_P(MoveDetector, Move,
                         ::testing::Values(MoveCase{"ExactlyThreeRight", {3, 0, 0, 0}, false},
                                           MoveCase{"ExactlyThreeUp", {0, -3, 0, 0}, false},
                                           MoveCase{"ThreeAndAHalfRight", {3.5, 0, 0, 0}, true},
                                           MoveCase{"ThreeAndAHalfUp", {0, -3.5, 0, 0}, true},
                                           MoveCase{"MovedWithSizeWithinTolerance", {10, 10, 2.9, -2.9}, true},
                                           MoveCase{"ResizeByTheLeftEdge", {-10, 0, 10, 0}, false},
                                           MoveCase{"ResizeByTheTopEdgeThreeTaller", {0, -10, 0, 3}, false},
                                           MoveCase{"NotMoved", {0, 0, 0, 0}, false}),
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
