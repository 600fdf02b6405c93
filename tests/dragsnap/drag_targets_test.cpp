// SPDX-License-Identifier: MIT
// The hit test of a drag on its own: the trigger, the zone under the pointer, the span, and the
// screen's edge regions, on a 1440 by 900 screen whose usable area is (0, 25, 1440, 875).
#include "dragsnap/drag_targets.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "model/presets.h"
#include "placement/geo.h"
#include "support/sim_fixture.h"

namespace mavelorn {
namespace {

using DragTargets::Hit;
using DragTargets::Query;

const Rect screenFrame{0, 0, 1440, 900};
const Rect usable{0, 25, 1440, 875};
const Rect leftHalf{0, 25, 720, 875};
const Rect rightHalf{720, 25, 720, 875};
const Rect topLeft{0, 25, 720, 438};
const Rect topRight{720, 25, 720, 438};
const Rect bottomLeft{0, 463, 720, 437};
const Rect bottomRight{720, 463, 720, 437};
const Rect wholeArea{0, 25, 1440, 875};

constexpr Modifiers none;
constexpr Modifiers shift = Modifier::shift;
constexpr Modifiers ctrl = Modifier::ctrl;
constexpr Modifiers alt = Modifier::alt;
constexpr Modifiers super = Modifier::super;

// The zone frames come from Geo, which reads the margin and gap of the store.
class DragTargetsTest : public test::SimTest {
protected:
    Hit hit(Point p, Modifiers held, DragTrigger trigger = Modifier::shift, bool edgeSnap = true,
            std::optional<int> spanStart = std::nullopt) {
        frames.clear();
        for (std::size_t i = 0; i < zones.size(); ++i)
            if (zones[i].enabled) frames.emplace_back(static_cast<int>(i), Geo::zoneFrame(zones[i], usable));
        Query q;
        q.pointer = p;
        q.held = held;
        q.trigger = trigger;
        q.edgeSnap = edgeSnap;
        q.gap = settings().gap;
        q.screenFrame = screenFrame;
        q.zones = &zones;
        q.zoneFrames = &frames;
        q.spanStart = spanStart;
        q.frameOf = [](const Zone& z) { return Geo::zoneFrame(z, usable); };
        return DragTargets::hitTest(q);
    }
    std::vector<Zone> zones = Presets::all().front().zones;  // the factory layout: five zones
    std::vector<std::pair<int, Rect>> frames;
};

std::vector<std::string> labels(const Hit& h) {
    std::vector<std::string> out;
    for (const auto& i : h.items) out.push_back(i.label);
    return out;
}

std::vector<std::string> lit(const Hit& h) {
    std::vector<std::string> out;
    for (const auto& i : h.items)
        if (i.highlighted) out.push_back(i.label);
    return out;
}

// ---- the trigger ----------------------------------------------------------------------------

enum class Shown { zones, edge, nothing };

struct TriggerCase {
    const char* name;
    DragTrigger trigger;
    Modifiers held;
    Point pointer;
    Shown shown;
};
void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.name; }

constexpr Point mid{1000, 700};  // zone 5
constexpr Point leftEdge{3, 450};

const TriggerCase triggerCases[] = {
    {"ShiftHeld", Modifier::shift, shift, mid, Shown::zones},
    {"ShiftWithOtherModifiersToo", Modifier::shift, shift | alt | super, mid, Shown::zones},
    {"ShiftNotHeld", Modifier::shift, none, mid, Shown::nothing},
    {"ShiftNotHeldAtAnEdge", Modifier::shift, none, leftEdge, Shown::edge},
    {"CtrlHeld", Modifier::ctrl, ctrl, mid, Shown::zones},
    {"CtrlTriggerWithShiftHeld", Modifier::ctrl, shift, leftEdge, Shown::edge},
    {"SuperHeld", Modifier::super, super, mid, Shown::zones},
    {"SuperTriggerWithCtrlHeld", Modifier::super, ctrl, mid, Shown::nothing},
    {"AltHeld", Modifier::alt, alt, mid, Shown::zones},
    {"AltTriggerWithShiftHeld", Modifier::alt, shift, mid, Shown::nothing},
    {"AlwaysWithoutModifiers", std::nullopt, none, mid, Shown::zones},
    {"AlwaysAtAnEdgeStillShowsZones", std::nullopt, none, leftEdge, Shown::zones},
};

class Trigger : public DragTargetsTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(Trigger, DecidesBetweenZonesAndEdges) {
    const TriggerCase& c = GetParam();
    const Hit h = hit(c.pointer, c.held, c.trigger);
    switch (c.shown) {
        case Shown::zones:
            EXPECT_EQ(labels(h), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
            EXPECT_TRUE(h.index);
            EXPECT_TRUE(h.target);
            break;
        case Shown::edge:
            EXPECT_EQ(h.items, (std::vector<OverlayItem>{{leftHalf, true, ""}}));
            EXPECT_EQ(h.target, leftHalf);
            EXPECT_FALSE(h.index);
            EXPECT_EQ(h.zones, 0u) << "an edge region is in no zone";
            break;
        case Shown::nothing:
            EXPECT_TRUE(h.items.empty());
            EXPECT_FALSE(h.target);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Trigger, ::testing::ValuesIn(triggerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DragTargetsTest, WithoutEdgeSnappingAnEdgeGivesNothing) {
    const Hit h = hit(leftEdge, none, Modifier::shift, false);
    EXPECT_TRUE(h.items.empty());
    EXPECT_FALSE(h.target);
}

// ---- the zone under the pointer -------------------------------------------------------------

struct HitCase {
    const char* name;
    std::vector<Zone> zones;
    double gap;
    Point pointer;
    std::vector<std::string> labels;
    std::optional<std::string> highlighted;
};
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

constexpr Zone whole{true, 0, 0, 100, 100};
constexpr Zone centre{true, 25, 25, 50, 50};
constexpr Zone left{true, 0, 0, 50, 100};
constexpr Zone right{true, 50, 0, 50, 100};
constexpr Zone off{false, 50, 0, 50, 100};

const HitCase hitCases[] = {
    {"SmallerOfTwoOverlappingWins", {whole, centre}, 0, {720, 460}, {"1", "2"}, "2"},
    {"SmallerWinsAlsoWhenListedFirst", {centre, whole}, 0, {720, 460}, {"1", "2"}, "1"},
    {"EqualAreasGiveTheLowerNumber", {left, left}, 0, {300, 460}, {"1", "2"}, "1"},
    // With a gap of 20 the halves end at 710 and start at 730; each reaches 11 further.
    {"InTheGapNearTheLeftZone", {left, right}, 20, {715, 460}, {"1", "2"}, "1"},
    {"InTheGapNearTheRightZone", {left, right}, 20, {725, 460}, {"1", "2"}, "2"},
    {"InBothGrownEdgesTheLowerNumber", {left, right}, 20, {720, 460}, {"1", "2"}, "1"},
    {"JustBeyondTheGrownEdge", {left}, 20, {721, 460}, {"1"}, std::nullopt},
    {"DisabledZonesLeaveGapsInTheNumbers", {left, off, right}, 0, {1000, 460}, {"1", "3"}, "3"},
    {"OutsideEveryZone", {centre}, 0, {100, 800}, {"1"}, std::nullopt},
};

class ZoneHit : public DragTargetsTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(ZoneHit, HighlightsTheSmallestZoneUnderThePointer) {
    const HitCase& c = GetParam();
    zones = c.zones;
    settings().gap = c.gap;
    const Hit h = hit(c.pointer, shift);
    EXPECT_EQ(labels(h), c.labels);
    EXPECT_EQ(lit(h), c.highlighted ? std::vector<std::string>{*c.highlighted} : std::vector<std::string>{});
    if (c.highlighted) {
        const int index = std::stoi(*c.highlighted) - 1;
        EXPECT_EQ(h.index, index);
        EXPECT_EQ(h.zones, Geo::zoneBit(index));
        EXPECT_EQ(h.target, Geo::zoneFrame(c.zones[static_cast<std::size_t>(index)], wholeArea));
    } else {
        EXPECT_FALSE(h.target);
        EXPECT_FALSE(h.index);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ZoneHit, ::testing::ValuesIn(hitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DragTargetsTest, AllZonesDisabledGiveNothing) {
    for (auto& z : zones) z.enabled = false;
    const Hit h = hit(mid, shift);
    EXPECT_TRUE(h.items.empty());
    EXPECT_FALSE(h.target);
}

// ---- spanning -------------------------------------------------------------------------------

// The factory layout: 1, 2 and 3 on the top row, 4 and 5 below.
TEST_F(DragTargetsTest, TheSpanKeyBeginsASpanAtTheZoneUnderThePointer) {
    const Hit first = hit(mid, shift | ctrl);
    EXPECT_TRUE(first.spanKeyHeld);
    EXPECT_EQ(first.under, 4);
    EXPECT_EQ(first.index, 4) << "a span over one zone is that zone";
    EXPECT_EQ(lit(first), (std::vector<std::string>{"5"}));
}

TEST_F(DragTargetsTest, ASpanReachesFromItsStartToTheZoneUnderThePointerAndLightsWhatItCovers) {
    const Point zone4{360, 681};
    const Hit h = hit(zone4, shift | ctrl, Modifier::shift, true, 4);
    ASSERT_TRUE(h.target);
    EXPECT_EQ(h.zones, Geo::zoneBit(3) | Geo::zoneBit(4));
    EXPECT_FALSE(h.index) << "a span is no single zone to remember";
    EXPECT_EQ(lit(h), (std::vector<std::string>{"4", "5"}));
    EXPECT_EQ(*h.target, (Rect{0, 463, 1440, 437}));
    // From zone 1 to zone 5 the span covers every zone.
    EXPECT_EQ(lit(hit(mid, shift | ctrl, Modifier::shift, true, 0)),
              (std::vector<std::string>{"1", "2", "3", "4", "5"}));
}

TEST_F(DragTargetsTest, WithoutTheSpanKeyTheStartIsIgnored) {
    const Hit h = hit({360, 681}, shift, Modifier::shift, true, 4);
    EXPECT_FALSE(h.spanKeyHeld);
    EXPECT_EQ(h.index, 3);
    EXPECT_EQ(lit(h), (std::vector<std::string>{"4"}));
}

TEST_F(DragTargetsTest, AltSpansWhenCtrlIsTheTrigger) {
    EXPECT_EQ(DragTargets::spanKey(Modifier::ctrl), Modifier::alt);
    EXPECT_EQ(DragTargets::spanKey(Modifier::shift), Modifier::ctrl);
    EXPECT_EQ(DragTargets::spanKey(std::nullopt), Modifier::ctrl);
    EXPECT_TRUE(hit(mid, ctrl | alt, Modifier::ctrl).spanKeyHeld);
    EXPECT_FALSE(hit(mid, ctrl, Modifier::ctrl).spanKeyHeld);
}

// ---- screen edges ---------------------------------------------------------------------------

struct EdgeCase {
    const char* name;
    Point pointer;
    std::optional<Rect> region;
};
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

// The screen is 1440 by 900: its last pixel column is 1439 and its last row 899.
const EdgeCase edgeCases[] = {
    {"SixFromTheLeft", {6, 450}, leftHalf},
    {"SevenFromTheLeft", {7, 450}, std::nullopt},
    {"SixFromTheLastColumn", {1433, 450}, rightHalf},
    {"SevenFromTheLastColumn", {1432, 450}, std::nullopt},
    {"TopWithinEightyOfTheLeftCorner", {80, 0}, topLeft},
    {"TopMiddle", {81, 6}, wholeArea},
    {"TopWithinEightyOfTheRightCorner", {1360, 2}, topRight},
    {"SevenBelowTheTop", {720, 7}, std::nullopt},
    {"LeftNearTheTopCorner", {0, 80}, topLeft},
    {"LeftNearTheBottomCorner", {2, 820}, bottomLeft},
    {"RightNearTheTopCorner", {1439, 80}, topRight},
    {"RightNearTheBottomCorner", {1439, 820}, bottomRight},
    {"BottomLeftCorner", {80, 893}, bottomLeft},
    {"BottomRightCorner", {1439, 899}, bottomRight},
    {"BottomMiddle", {720, 899}, std::nullopt},
    {"SevenAboveTheLastRow", {40, 892}, std::nullopt},
    {"AwayFromEveryEdge", {720, 450}, std::nullopt},
};

class Edge : public DragTargetsTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(Edge, GivesHalvesQuartersOrTheWholeArea) {
    const EdgeCase& c = GetParam();
    const Hit h = hit(c.pointer, none);
    EXPECT_EQ(h.target, c.region);
    EXPECT_FALSE(h.index);
    if (c.region)
        EXPECT_EQ(h.items, (std::vector<OverlayItem>{{*c.region, true, ""}}));
    else
        EXPECT_TRUE(h.items.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, Edge, ::testing::ValuesIn(edgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DragTargetsTest, EdgeRegionsKeepTheMarginAndGap) {
    settings().gap = 10;
    settings().margin = 8;
    EXPECT_EQ(hit({0, 450}, none).target, (Rect{8, 33, 707, 859}));
}

}  // namespace
}  // namespace mavelorn
