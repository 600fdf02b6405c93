// SPDX-License-Identifier: MIT
// Windows that cannot take their zone's size: terminals kept inside the zone, windows with a
// large minimum against the zone's outer edges, and the notice told once per application.
#include <gtest/gtest.h>

#include "placement/zone_fit.h"
#include "support/placement_fixture.h"

namespace mavelorn {
namespace {

const Rect area{0, 25, 1440, 875};

struct FitCase {
    const char* name;
    Rect zone;
    SizeHints hints;
    double margin;
    Rect expected;
    bool tooLarge;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

// A terminal: 9 by 17 pixel cells around a 22 by 30 pixel frame.
const SizeHints terminal{{}, {9, 17}, {22, 30}};

const FitCase fitCases[] = {
    {"AnOrdinaryWindowTakesTheZone", {0, 25, 720, 875}, {}, 0, {0, 25, 720, 875}, false},
    {"ATerminalStaysInsideALeftZone", {0, 25, 720, 875}, terminal, 0, {0, 25, 715, 863}, false},
    {"ATerminalEndsAtTheRightScreenEdge", {720, 25, 720, 875}, terminal, 0, {725, 25, 715, 863}, false},
    {"ATerminalInTheBottomRightCorner", {720, 463, 720, 437}, terminal, 0, {725, 479, 715, 421}, false},
    {"WiderThanALeftZoneSpillsRight", {0, 25, 360, 875}, {{600, 0}, {}, {}}, 0, {0, 25, 600, 875}, true},
    {"WiderThanARightZoneSpillsLeft", {1080, 25, 360, 875}, {{600, 0}, {}, {}}, 0, {840, 25, 600, 875}, true},
    {"TallerThanABottomZoneSpillsUp", {0, 463, 720, 437}, {{0, 600}, {}, {}}, 0, {0, 300, 720, 600}, true},
    {"WiderThanAMiddleZoneStartsWithIt", {480, 25, 480, 875}, {{600, 0}, {}, {}}, 0, {480, 25, 600, 875}, true},
    {"AMiddleZoneNearTheEndStillStaysOnTheArea", {960, 25, 240, 875}, {{600, 0}, {}, {}}, 0, {840, 25, 600, 875}, true},
    {"WiderThanTheAreaStartsAtItsStart", {1080, 25, 360, 875}, {{2000, 0}, {}, {}}, 0, {0, 25, 2000, 875}, true},
    {"AnEdgeZoneInsideTheMarginIsStillAnEdgeZone",
     {1100, 45, 320, 835},
     {{600, 0}, {}, {}},
     20,
     {820, 45, 600, 835},
     true},
};

class ZoneFitting : public test::PlacementTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(ZoneFitting, Fits) {
    const FitCase& c = GetParam();
    settings().margin = c.margin;
    const ZoneFit::Fit f = ZoneFit::fit(c.zone, c.hints, area);
    EXPECT_EQ(f.frame, c.expected);
    EXPECT_EQ(f.tooLarge, c.tooLarge);
}

INSTANTIATE_TEST_SUITE_P(Placement, ZoneFitting, ::testing::ValuesIn(fitCases),
                         [](const auto& info) { return std::string(info.param.name); });

class TooLarge : public test::PlacementTest {
protected:
    TooLarge() {
        addPrimaryScreen();
        addApp(10, "org.sample.big");
        addApp(11, "org.sample.other");
        desktop->notifications.observe(windowTooLargeNotification, [this] { ++notices; });
    }
    int notices = 0;
};

TEST_F(TooLarge, EachApplicationIsToldOnceWithTheSizesAndOnlyWhenItStaysLarger) {
    auto& big = openFocusedWindow(10, {100, 100, 600, 400});
    big.hints.minimum = {600, 0};
    engine.snapFocused(Zone{true, 0, 0, 25, 100}, 0);  // 360 wide
    EXPECT_EQ(big.frame, (Rect{0, 25, 600, 875}));
    ASSERT_EQ(notices, 1);
    const auto told = ZoneFit::untold();
    ASSERT_TRUE(told);
    EXPECT_EQ(told->appClass, "org.sample.big");
    EXPECT_EQ(told->least, (Size{600, 875}));
    EXPECT_EQ(told->zone, (Size{360, 875}));
    EXPECT_FALSE(ZoneFit::untold());

    engine.snapFocused(Zone{true, 75, 0, 25, 100}, 3);
    EXPECT_EQ(big.frame, (Rect{840, 25, 600, 875}));
    EXPECT_EQ(notices, 1) << "told once";

    auto& other = openFocusedWindow(11, {100, 100, 300, 300});
    engine.snapFocused(Zone{true, 0, 0, 25, 100}, 0);
    EXPECT_EQ(other.frame, (Rect{0, 25, 360, 875}));
    EXPECT_EQ(notices, 1) << "it fits";
    other.hints.increment = {9, 17};
    other.hints.base = {22, 30};
    engine.snapFocused(Zone{true, 0, 0, 50, 100}, 0);
    EXPECT_EQ(notices, 1) << "a terminal a part of a cell smaller is no misfit";
}

TEST_F(TooLarge, AMinimumTheWindowDidNotTellIsFoundByItsAnswerAndCorrectedOnce) {
    auto& big = openFocusedWindow(10, {100, 100, 600, 400});
    big.hints.minimum = {600, 0};
    big.hintsHidden = true;
    engine.snapFocused(Zone{true, 75, 0, 25, 100}, 3);
    EXPECT_EQ(big.frame, (Rect{840, 25, 600, 875}));
    EXPECT_EQ(frameRequests(big), 2);
    EXPECT_EQ(notices, 1);
}

TEST_F(TooLarge, AnAnswerGivenBeforeTheWindowSettledIsNotCorrectedNorTold) {
    auto& slow = openFocusedWindow(10, {100, 100, 600, 400});
    slow.hints.minimum = {600, 0};
    slow.hintsHidden = true;
    slow.answersUnsettled = true;
    engine.snapFocused(Zone{true, 75, 0, 25, 100}, 3);
    EXPECT_EQ(frameRequests(slow), 1) << "it may still take the size asked";
    EXPECT_EQ(notices, 0);
}

}  // namespace
}  // namespace mavelorn
