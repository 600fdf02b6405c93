// SPDX-License-Identifier: MIT
// Snap targets during a drag: the trigger, the zone under the pointer, screen edges and corners,
// and the screen the pointer is on.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "drag_fixture.h"
#include "placement/geo.h"

namespace mavelorn {
namespace {

using test::DragTest;
using test::shiftKey;

constexpr std::uint64_t controlKey = ModifierFlag::control;
constexpr std::uint64_t commandKey = ModifierFlag::command;
constexpr std::uint64_t optionKey = ModifierFlag::option;

const Rect leftHalf{0, 25, 720, 875};
const Rect rightHalf{720, 25, 720, 875};
const Rect topLeft{0, 25, 720, 438};
const Rect topRight{720, 25, 720, 438};
const Rect bottomLeft{0, 463, 720, 437};
const Rect bottomRight{720, 463, 720, 437};
const Rect wholeArea{0, 25, 1440, 875};

std::vector<std::string> labels(const std::vector<OverlayItem>& items) {
    std::vector<std::string> out;
    for (const auto& i : items) out.push_back(i.label);
    return out;
}

std::optional<std::string> highlighted(const std::vector<OverlayItem>& items) {
    std::optional<std::string> out;
    for (const auto& i : items)
        if (i.highlighted) {
            EXPECT_FALSE(out) << "more than one item highlighted";
            out = i.label;
        }
    return out;
}

// ---- the trigger ----------------------------------------------------------------------------

enum class Shown { zones, edge, nothing };

struct TriggerCase {
    const char* name;
    const char* trigger;
    std::uint64_t flags;
    Point pointer;
    Shown shown;
};
void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.name; }

constexpr Point mid{1000, 700};  // zone 5
constexpr Point leftEdge{3, 450};

const TriggerCase triggerCases[] = {
    {"ShiftHeld", "shift", shiftKey, mid, Shown::zones},
    // Ctrl would span zones (a drag test of its own).
    {"ShiftWithOtherModifiersToo", "shift", shiftKey | optionKey | ModifierFlag::command, mid, Shown::zones},
    {"ShiftNotHeld", "shift", 0, mid, Shown::nothing},
    {"ShiftNotHeldAtAnEdge", "shift", 0, leftEdge, Shown::edge},
    {"ControlHeld", "control", controlKey, mid, Shown::zones},
    {"ControlTriggerWithShiftHeld", "control", shiftKey, leftEdge, Shown::edge},
    {"CommandHeld", "command", commandKey, mid, Shown::zones},
    {"CommandTriggerWithControlHeld", "command", controlKey, mid, Shown::nothing},
    {"AltHeld", "option", optionKey, mid, Shown::zones},
    {"AltTriggerWithShiftHeld", "option", shiftKey, mid, Shown::nothing},
    {"AlwaysWithoutModifiers", "always", 0, mid, Shown::zones},
    {"AlwaysAtAnEdgeStillShowsZones", "always", 0, leftEdge, Shown::zones},
    {"UnknownTriggerActsAsShift", "hyper", shiftKey, mid, Shown::zones},
    {"UnknownTriggerWithoutShift", "hyper", controlKey, leftEdge, Shown::edge},
};

class Trigger : public DragTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(Trigger, DecidesBetweenZonesAndEdges) {
    const TriggerCase& c = GetParam();
    settings().dragTrigger = c.trigger;
    settings().edgeSnap = true;
    auto& w = openWindow(test::editor, {100, 100, 600, 400});
    startDrag(w, c.flags);
    moveTo(c.pointer, c.flags);

    switch (c.shown) {
        case Shown::zones:
            ASSERT_TRUE(overlay().visible());
            EXPECT_EQ(labels(overlay().items()), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
            EXPECT_TRUE(tracker.targetIndex);
            break;
        case Shown::edge:
            ASSERT_TRUE(overlay().visible());
            EXPECT_EQ(overlay().items(), (std::vector<OverlayItem>{{leftHalf, true, ""}}));
            EXPECT_FALSE(tracker.targetIndex);
            break;
        case Shown::nothing:
            EXPECT_FALSE(overlay().visible());
            EXPECT_FALSE(tracker.target);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Trigger, ::testing::ValuesIn(triggerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DragTest, LettingGoOfTheTriggerMidDragSwitchesToTheEdgesAndBack) {
    settings().edgeSnap = true;
    auto& w = openEditor();
    startDrag(w, shiftKey);
    moveTo({3, 450}, shiftKey);
    EXPECT_EQ(highlighted(overlay().items()), "1");
    EXPECT_EQ(overlay().items().size(), 5u);

    moveBy(0, 1);
    EXPECT_EQ(overlay().items(), (std::vector<OverlayItem>{{leftHalf, true, ""}}));

    moveBy(0, 1, shiftKey);
    EXPECT_EQ(overlay().items().size(), 5u);

    settings().edgeSnap = false;  // read on every event
    moveBy(0, 1);
    EXPECT_FALSE(overlay().visible());
    EXPECT_FALSE(tracker.target);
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

class ZoneHit : public DragTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(ZoneHit, HighlightsTheSmallestZoneUnderThePointer) {
    const HitCase& c = GetParam();
    settings().zones = c.zones;
    settings().gap = c.gap;
    auto& w = openEditor();
    startDrag(w, shiftKey);
    moveTo(c.pointer, shiftKey);

    ASSERT_TRUE(overlay().visible());
    EXPECT_EQ(labels(overlay().items()), c.labels);
    EXPECT_EQ(highlighted(overlay().items()), c.highlighted);
    if (c.highlighted) {
        const int index = std::stoi(*c.highlighted) - 1;
        EXPECT_EQ(tracker.targetIndex, index);
        EXPECT_EQ(tracker.target, Geo::zoneFrame(c.zones[static_cast<std::size_t>(index)], wholeArea));
    } else {
        EXPECT_FALSE(tracker.target);
        EXPECT_FALSE(tracker.targetIndex);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ZoneHit, ::testing::ValuesIn(hitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DragTest, AllZonesDisabledShowsNothingAndTheDropDoesNothing) {
    for (auto& z : settings().zones) z.enabled = false;
    auto& w = openEditor();
    startDrag(w, shiftKey);
    moveTo({1000, 700}, shiftKey);
    EXPECT_FALSE(overlay().visible());
    const Rect droppedAt = w.frame;
    drop(shiftKey);
    desktop->advance(1);
    EXPECT_EQ(w.frame, droppedAt);
}

// ---- screen edges ---------------------------------------------------------------------------

struct EdgeCase {
    const char* name;
    Point pointer;
    std::optional<Rect> region;
};
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

// The screen is 1440 by 900: its last point column is 1439 and its last row 899.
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

class Edge : public DragTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(Edge, GivesHalvesQuartersOrTheWholeArea) {
    const EdgeCase& c = GetParam();
    settings().edgeSnap = true;
    auto& w = openEditor();
    startDrag(w);
    moveTo(c.pointer);

    EXPECT_EQ(tracker.target, c.region);
    EXPECT_FALSE(tracker.targetIndex);
    EXPECT_EQ(tracker.targetBounds, wholeArea);
    if (c.region) {
        EXPECT_TRUE(overlay().visible());
        EXPECT_EQ(overlay().items(), (std::vector<OverlayItem>{{*c.region, true, ""}}));
    } else {
        EXPECT_FALSE(overlay().visible());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Edge, ::testing::ValuesIn(edgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DragTest, EdgeRegionsKeepTheMarginAndGap) {
    settings().edgeSnap = true;
    settings().gap = 10;
    settings().margin = 8;
    auto& w = openEditor();
    startDrag(w);
    moveTo({0, 450});
    EXPECT_EQ(tracker.target, (Rect{8, 33, 707, 859}));
}

// ---- two screens ----------------------------------------------------------------------------

class TwoScreens : public DragTest {
protected:
    // To the right of the primary, 100 points higher at the bottom: AX frame (1440, 0, 1280, 800),
    // usable (1440, 20, 1280, 780).
    TwoScreens() : second(addScreen({1440, 100, 1280, 800}, {1440, 100, 1280, 780})) {}
    Screen second;
};

TEST_F(TwoScreens, TheOverlayFollowsThePointerAndTheTargetsItsScreen) {
    auto& w = openEditor();
    startDrag(w, shiftKey);
    moveTo({2500, 600}, shiftKey);
    ASSERT_TRUE(overlay().visible());
    EXPECT_EQ(overlay().screen(), second);
    EXPECT_EQ(highlighted(overlay().items()), "5");
    EXPECT_EQ(tracker.target, (Rect{2080, 410, 640, 390}));
    EXPECT_EQ(tracker.targetBounds, (Rect{1440, 20, 1280, 780}));

    moveTo({1000, 700}, shiftKey);
    EXPECT_EQ(overlay().screen(), primary);
    EXPECT_EQ(tracker.target, bottomRight);

    moveTo({2500, 600}, shiftKey);
    drop(shiftKey);
    desktop->advance(0.05);
    EXPECT_EQ(w.frame, (Rect{2080, 410, 640, 390}));
}

TEST_F(TwoScreens, ThePointerOffEveryScreenShowsAndPlacesNothing) {
    auto& w = openEditor();
    startDrag(w, shiftKey);
    moveTo({2500, 600}, shiftKey);
    ASSERT_TRUE(overlay().visible());
    moveTo({2500, 850}, shiftKey);  // below the second screen
    EXPECT_FALSE(overlay().visible());
    EXPECT_FALSE(tracker.target);
    const Rect droppedAt = w.frame;
    drop(shiftKey);
    desktop->advance(1);
    EXPECT_EQ(w.frame, droppedAt);
}

TEST_F(TwoScreens, TheBorderBetweenScreensIsAnEdgeOfBoth) {
    settings().edgeSnap = true;
    auto& w = openEditor();
    startDrag(w);
    moveTo({1439, 450});
    EXPECT_EQ(tracker.target, rightHalf);
    EXPECT_EQ(overlay().screen(), primary);
    moveTo({1440, 450});
    EXPECT_EQ(tracker.target, (Rect{1440, 20, 640, 780}));
    EXPECT_EQ(overlay().screen(), second);
}

}  // namespace
}  // namespace mavelorn
