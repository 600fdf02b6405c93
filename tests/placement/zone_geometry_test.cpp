// SPDX-License-Identifier: MIT
// Geometry beyond one zone: span rectangles and the zones they cover, the nearest zone in a
// direction, and the neighbouring screen.
#include <gtest/gtest.h>

#include "model/presets.h"
#include "placement/geo.h"
#include "placement/window_engine.h"
#include "placement/zone_geometry.h"
#include "support/sim_fixture.h"

namespace mavelorn {
namespace {

using Geo::Direction;
using Geo::zoneBit;

const Rect usable{0, 25, 1440, 875};
// "3 top + 2 bottom": zones 1 to 3 across the top, 4 and 5 across the bottom.
const std::vector<Zone> threeTwo = Presets::all()[0].zones;
// Two diagonal quarters: nothing of one is level with the other.
const std::vector<Zone> diagonal = Presets::pad({Presets::z(0, 0, 50, 50), Presets::z(50, 50, 50, 50)});

Geo::ZoneSet set(std::initializer_list<int> zones) {
    Geo::ZoneSet s = 0;
    for (int z : zones) s |= zoneBit(z - 1);
    return s;
}

struct SpanCase {
    const char* name;
    Geo::ZoneSet ends;  // zone numbers, 1 first
    double gap, margin;
    Rect expected;
    Geo::ZoneSet covered;
};

void PrintTo(const SpanCase& c, std::ostream* os) { *os << c.name; }

const SpanCase spanCases[] = {
    {"TwoTopZones", set({1, 2}), 0, 0, {0, 25, 960, 438}, set({1, 2})},
    {"TopLeftToBottomRightIsTheWholeArea", set({1, 5}), 0, 0, {0, 25, 1440, 875}, set({1, 2, 3, 4, 5})},
    // The bottom-right zone reaches past two thirds: it is not covered.
    {"TopMiddleToBottomLeft", set({2, 4}), 0, 0, {0, 25, 960, 875}, set({1, 2, 4})},
    {"OneZoneIsThatZone", set({3}), 0, 0, {960, 25, 480, 438}, set({3})},
    // Outer edges at the margin, an inner edge half the gap from the zone that is not covered.
    {"GapAndMarginAsForAZone", set({1, 2}), 10, 8, {8, 33, 946, 425}, set({1, 2})},
};

class Spans : public test::SimTest, public ::testing::WithParamInterface<SpanCase> {};

TEST_P(Spans, CoverBothEndsWithTheRulesOfAZoneFrame) {
    const SpanCase& c = GetParam();
    settings().gap = c.gap;
    settings().margin = c.margin;
    EXPECT_EQ(WindowEngine::spotFrame(threeTwo, c.ends, usable), c.expected);
    const auto span = Geo::spanZone(threeTwo, c.ends);
    ASSERT_TRUE(span);
    EXPECT_EQ(Geo::coveredZones(threeTwo, *span), c.covered);
}

INSTANTIATE_TEST_SUITE_P(Geo, Spans, ::testing::ValuesIn(spanCases), [](const auto& i) { return i.param.name; });

TEST(SpanZones, NoneOfTheSetIsNoSpanAndDisabledZonesAreNeverCovered) {
    EXPECT_FALSE(Geo::spanZone(threeTwo, 0));
    EXPECT_FALSE(Geo::spanZone(threeTwo, set({12})));  // past the list
    auto zones = threeTwo;
    zones[1].enabled = false;
    EXPECT_EQ(Geo::coveredZones(zones, Presets::z(0, 0, 100, 100)), set({1, 3, 4, 5}));
}

struct FitCase {
    const char* name;
    std::vector<Zone> from;
    Geo::ZoneSet wanted;
    std::vector<Zone> to;
    std::optional<Geo::ZoneSet> expected;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

const FitCase fitCases[] = {
    {"AllEnabledStay", threeTwo, set({1, 2}), threeTwo, set({1, 2})},
    // "Halves" has no zone 3; the top right of "3 top + 2 bottom" lies in its right half.
    {"ADisabledZoneGivesTheNearestEnabledOne", threeTwo, set({3}), Presets::all()[1].zones, set({2})},
    {"TheBottomLeftIsNearestToTheLeftHalf", threeTwo, set({4}), Presets::all()[1].zones, set({1})},
    {"ASpanWithADisabledZoneGivesOneZone", threeTwo, set({2, 3}), Presets::all()[1].zones, set({2})},
    {"NothingEnabledGivesNone", threeTwo, set({1}), Presets::pad({}), std::nullopt},
};

class Fits : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fits, Match) {
    EXPECT_EQ(Geo::fitZones(GetParam().from, GetParam().wanted, GetParam().to), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Geo, Fits, ::testing::ValuesIn(fitCases), [](const auto& i) { return i.param.name; });

struct NearestCase {
    const char* name;
    const std::vector<Zone>* layout;
    Point from;  // in the usable area above
    Direction d;
    std::optional<int> expected;  // zone number, 1 first
};

void PrintTo(const NearestCase& c, std::ostream* os) { *os << c.name; }

// Zone centres of "3 top + 2 bottom": (240, 244), (720, 244), (1200, 244), (360, 681.5), (1080, 681.5).
const NearestCase nearestCases[] = {
    {"RightFromTheTopLeft", &threeTwo, {240, 244}, Direction::right, 2},
    {"RightFromTheTopRightIsNone", &threeTwo, {1200, 244}, Direction::right, std::nullopt},
    {"LeftFromTheTopRight", &threeTwo, {1200, 244}, Direction::left, 2},
    // The top middle zone is nearer by its centre, but the bottom right one is level.
    {"RightFromTheBottomLeftStaysInTheRow", &threeTwo, {360, 681.5}, Direction::right, 5},
    {"UpFromTheBottomRightTakesTheZoneAboveIt", &threeTwo, {1080, 681.5}, Direction::up, 3},
    {"DownFromTheTopLeft", &threeTwo, {240, 244}, Direction::down, 4},
    {"DownFromTheBottomIsNone", &threeTwo, {360, 681.5}, Direction::down, std::nullopt},
    // Level with two bottom zones at their border: the lower number.
    {"DownFromTheTopMiddleOnTheBorder", &threeTwo, {720, 244}, Direction::down, 4},
    // A window left of its zone's centre goes into that zone first.
    {"AWindowBeforeItsZonesCentreGoesIntoThatZone", &threeTwo, {300, 600}, Direction::right, 4},
    {"WithNothingLevelTheNearestAhead", &diagonal, {360, 244}, Direction::right, 2},
    {"NothingAheadIsNone", &diagonal, {1080, 681.5}, Direction::right, std::nullopt},
    // The top right zone's centre lies further right than the bottom right one's, yet it is above.
    {"AZoneOffToTheSideMustLieWhollyAhead", &threeTwo, {1080, 681.5}, Direction::right, std::nullopt},
};

class Nearest : public test::SimTest, public ::testing::WithParamInterface<NearestCase> {};

TEST_P(Nearest, Zone) {
    const NearestCase& c = GetParam();
    std::vector<std::pair<int, Rect>> frames;
    for (std::size_t i = 0; i < c.layout->size(); ++i)
        if ((*c.layout)[i].enabled) frames.emplace_back(int(i), Geo::zoneFrame((*c.layout)[i], usable));
    const auto found = Geo::nearestZone(frames, c.from, c.d);
    EXPECT_EQ(found ? std::optional<int>(*found + 1) : std::nullopt, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Geo, Nearest, ::testing::ValuesIn(nearestCases), [](const auto& i) { return i.param.name; });

struct ScreenCase {
    const char* name;
    std::size_t from;
    Point p;
    Direction d;
    std::optional<std::size_t> expected;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

// AX frames: the primary, one to its right, one to its left, and one below the right one.
const std::vector<Rect> screens = {
    {0, 0, 1440, 900}, {1440, 0, 1280, 1024}, {-1920, 0, 1920, 1080}, {1440, 1024, 1280, 720}};

const ScreenCase screenCases[] = {
    {"RightOfThePrimary", 0, {700, 400}, Direction::right, 1},
    {"LeftOfThePrimary", 0, {700, 400}, Direction::left, 2},
    {"NothingBelowThePrimary", 0, {700, 400}, Direction::down, std::nullopt},
    {"BelowTheRightOne", 1, {2000, 500}, Direction::down, 3},
    {"UpFromTheLowestOne", 3, {2000, 1300}, Direction::up, 1},
    {"NothingRightOfTheRightOne", 1, {2000, 500}, Direction::right, std::nullopt},
    // The lowest one touches the primary at a corner only: the one beside it is the far left one.
    {"LeftFromTheLowestOneSkipsTheCorner", 3, {2000, 1300}, Direction::left, 2},
};

class NextScreens : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(NextScreens, Match) {
    const ScreenCase& c = GetParam();
    EXPECT_EQ(Geo::nextScreen(screens, c.from, c.p, c.d), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Geo, NextScreens, ::testing::ValuesIn(screenCases),
                         [](const auto& i) { return i.param.name; });

}  // namespace
}  // namespace mavelorn
