// SPDX-License-Identifier: MIT
// The edges that follow a resize: which windows lie on the moving edge's boundary, and the
// frames they take as it moves.
#include <gtest/gtest.h>

#include "placement/shared_edges.h"
#include "support/sim_fixture.h"

namespace mavelorn {
namespace {

using SharedEdges::Follower;
using SharedEdges::Side;

constexpr Edges right{false, true, false, false};
constexpr Edges left{true, false, false, false};
constexpr Edges bottom{false, false, false, true};
constexpr Edges rightAndBottom{false, true, false, true};

// A usable area of 1440 by 875 below a 25-pixel panel, cut as the zones cut it.
const Rect leftHalf{0, 25, 720, 875}, rightHalf{720, 25, 720, 875};
const Rect topLeft{0, 25, 720, 437}, topRight{720, 25, 720, 437};
const Rect bottomLeft{0, 462, 720, 438}, bottomRight{720, 462, 720, 438};
const Rect topHalf{0, 25, 1440, 437}, bottomHalf{0, 462, 1440, 438};

struct FollowCase {
    const char* name;
    Rect resized;
    Edges moving;
    std::vector<SharedEdges::Window> others;
    double gap;
    std::vector<Follower> expected;
};
void PrintTo(const FollowCase& c, std::ostream* os) { *os << c.name; }

const FollowCase followCases[] = {
    {"TheOtherHalf", leftHalf, right, {{2, rightHalf, {}}}, 0, {{2, Side::left, Side::right, 0}}},
    // Half the gap off each side of the boundary, as the zones are.
    {"AcrossTheGap", {5, 30, 710, 865}, right, {{2, {725, 30, 710, 865}, {}}}, 10, {{2, Side::left, Side::right, 10}}},
    {"AFewPixelsOff", leftHalf, right, {{2, {723, 25, 717, 875}, {}}}, 0, {{2, Side::left, Side::right, 3}}},
    {"TooFarOff", leftHalf, right, {{2, {740, 25, 700, 875}, {}}}, 0, {}},
    {"SeveralInARow",
     leftHalf,
     right,
     {{2, topRight, {}}, {3, bottomRight, {}}},
     0,
     {{2, Side::left, Side::right, 0}, {3, Side::left, Side::right, 0}}},
    // The other window on this side of the boundary is reached through the one across it.
    {"InLineThroughTheOneAcross",
     topRight,
     left,
     {{1, leftHalf, {}}, {3, bottomRight, {}}},
     0,
     {{1, Side::right, Side::left, 0}, {3, Side::left, Side::left, 0}}},
    // Of a grid, the window across the boundary only: the lower row has a boundary of its own.
    {"AGridsOtherRowStays",
     topLeft,
     right,
     {{2, topRight, {}}, {3, bottomLeft, {}}, {4, bottomRight, {}}},
     0,
     {{2, Side::left, Side::right, 0}}},
    {"TheEdgeThatStaysTakesNobody", rightHalf, right, {{1, leftHalf, {}}}, 0, {}},
    // Windows that only touch at a corner do not lie side by side.
    {"CornersOnly", topLeft, right, {{4, bottomRight, {}}}, 0, {}},
    {"TopAndBottom", topHalf, bottom, {{2, bottomHalf, {}}}, 0, {{2, Side::top, Side::bottom, 0}}},
    {"ACornerMovesTwoBoundaries",
     topLeft,
     rightAndBottom,
     {{2, topRight, {}}, {3, bottomLeft, {}}},
     0,
     {{2, Side::left, Side::right, 0}, {3, Side::top, Side::bottom, 0}}},
};

class Followers : public ::testing::TestWithParam<FollowCase> {};

TEST_P(Followers, AreTheEdgesOnTheMovingEdgesBoundary) {
    const FollowCase& c = GetParam();
    EXPECT_EQ(SharedEdges::followers(c.resized, c.moving, c.others, c.gap), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Placement, Followers, ::testing::ValuesIn(followCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct FrameCase {
    const char* name;
    Rect resized;  // when the resize began
    Edges moving;
    std::vector<SharedEdges::Window> others;
    Rect now;
    std::vector<std::pair<WindowId, Rect>> expected;
};
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

const FrameCase frameCases[] = {
    {"TheOneAcrossShrinks", leftHalf, right, {{2, rightHalf, {}}}, {0, 25, 800, 875}, {{2, {800, 25, 640, 875}}}},
    {"TheGapStays",
     {5, 30, 710, 865},
     right,
     {{2, {725, 30, 710, 865}, {}}},
     {5, 30, 600, 865},
     {{2, {615, 30, 820, 865}}}},
    {"OneInLineGrowsWithIt",
     topRight,
     left,
     {{1, leftHalf, {}}, {3, bottomRight, {}}},
     {600, 25, 840, 437},
     {{1, {0, 25, 600, 875}}, {3, {600, 462, 840, 438}}}},
    // Its own minimum first, then the smallest side anyone keeps; the far edge never moves.
    {"StopsAtItsMinimum", leftHalf, right, {{2, rightHalf, {500, 0}}}, {0, 25, 1300, 875}, {{2, {940, 25, 500, 875}}}},
    {"StopsAtTheSmallestSide", leftHalf, right, {{2, rightHalf, {}}}, {0, 25, 1439, 875}, {{2, {1400, 25, 40, 875}}}},
    {"ACornerMovesBoth",
     topLeft,
     rightAndBottom,
     {{2, topRight, {}}, {3, bottomLeft, {}}},
     {0, 25, 800, 500},
     {{2, {800, 25, 640, 437}}, {3, {0, 525, 720, 375}}}},
};

class FollowerFrames : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FollowerFrames, KeepTheirPlaceOnTheBoundary) {
    const FrameCase& c = GetParam();
    const auto followers = SharedEdges::followers(c.resized, c.moving, c.others, 10);
    EXPECT_EQ(SharedEdges::framesFor(followers, c.others, c.now), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Placement, FollowerFrames, ::testing::ValuesIn(frameCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mavelorn
