// SPDX-License-Identifier: MIT
// Snapping the moving edges of a resize onto zone edges while the trigger is held: the nearest
// edge of its kind within reach, what the overlay shows, and the frame after the release.
#include <gtest/gtest.h>

#include "drag_fixture.h"
#include "dragsnap/resize_targets.h"
#include "model/presets.h"

namespace mavelorn {
namespace {

using test::DragTest;
using test::editor;
using test::shiftKey;

constexpr Edges rightEdge{false, true, false, false};
constexpr Edges leftEdge{true, false, false, false};
constexpr Edges bottomRight{false, true, false, true};

// "3 top + 2 bottom" in (0, 25, 1440, 875): 0, 480, 960, 1440 across the top row, 0, 720, 1440
// across the bottom one; the rows meet at y = 463.
std::vector<std::pair<int, Rect>> threeTwo() {
    return {{0, {0, 25, 480, 438}},
            {1, {480, 25, 480, 438}},
            {2, {960, 25, 480, 438}},
            {3, {0, 463, 720, 437}},
            {4, {720, 463, 720, 437}}};
}

struct SnapCase {
    const char* name;
    Rect frame;
    Edges moving;
    ResizeTargets::Snap expected;
};
void PrintTo(const SnapCase& c, std::ostream* os) { *os << c.name; }

const SnapCase snapCases[] = {
    {"ARightEdgeOntoTheNearestRightEdge", {100, 100, 850, 300}, rightEdge, {{100, 100, 860, 300}, rightEdge}},
    {"BeyondReachStays", {100, 100, 800, 300}, rightEdge, {{100, 100, 800, 300}, {}}},
    // Onto the left edge of a zone at 480, not the right edges that meet there (gap 0 here).
    {"ALeftEdgeOntoALeftEdge", {490, 100, 400, 300}, leftEdge, {{480, 100, 410, 300}, leftEdge}},
    {"AnEdgeThatDoesNotMoveStays", {100, 100, 850, 300}, leftEdge, {{100, 100, 850, 300}, {}}},
    {"ACornerSnapsBothWays", {100, 100, 630, 370}, bottomRight, {{100, 100, 620, 363}, {false, true, false, true}}},
    // Onto the only right edge in reach, were it not left of the frame's own left edge.
    {"NotWhereTheFrameWouldBeTooSmall", {950, 100, 20, 300}, rightEdge, {{950, 100, 20, 300}, {}}},
};

class ResizeSnaps : public ::testing::TestWithParam<SnapCase> {};

TEST_P(ResizeSnaps, TakeTheNearestZoneEdgeOfTheirKind) {
    const SnapCase& c = GetParam();
    EXPECT_EQ(ResizeTargets::snap(c.frame, c.moving, threeTwo(), 27), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Dragsnap, ResizeSnaps, ::testing::ValuesIn(snapCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ResizeReach, GrowsWithTheScreen) {
    EXPECT_EQ(ResizeTargets::reach({0, 0, 1440, 900}), 27);
    EXPECT_EQ(ResizeTargets::reach({0, 0, 3840, 2160}), 65);
    EXPECT_EQ(ResizeTargets::reach({0, 0, 200, 100}), 8) << "never less than a few pixels";
}

const Rect start{100, 100, 600, 400};

class ResizeSnap : public DragTest {
protected:
    // The user grabs the right edge of w with mods held and moves it by dx.
    void grabRightEdge(const sim::SimWindow& w, double dx, Modifiers mods) {
        ASSERT_TRUE(drags().beginResize(w.id, rightEdge, {w.frame.maxX() - 2, w.frame.midY()}, mods));
        desktop->advance(0.02);
        drags().stepBy(dx, 0);
    }
    void release() {
        drags().end();
        desktop->advance(1);
    }
};

TEST_F(ResizeSnap, WithTheTriggerHeldTheEdgeEndsOnAZoneEdge) {
    auto& w = openEditor(start);
    grabRightEdge(w, 250, shiftKey);  // the edge at 950, 10 short of the zones' edge at 960
    ASSERT_TRUE(overlay().visible());
    EXPECT_EQ(overlay().screen(), primary);
    std::vector<OverlayItem> expected;
    for (const auto& [i, r] : threeTwo()) expected.push_back({r, false, std::to_string(i + 1)});
    expected.push_back({{100, 100, 860, 400}, true, ""});
    EXPECT_EQ(overlay().items(), expected);
    release();
    EXPECT_FALSE(overlay().visible());
    EXPECT_EQ(w.frame, (Rect{100, 100, 860, 400}));
    // Restore puts it back as it was before the resize.
    focus(w);
    runner.run(ActionID::restore);
    EXPECT_EQ(w.frame, start);
}

TEST_F(ResizeSnap, LettingGoOfTheTriggerResizesFreelyAgain) {
    auto& w = openEditor(start);
    grabRightEdge(w, 250, shiftKey);
    drags().keys({});
    EXPECT_FALSE(overlay().visible());
    drags().stepBy(2, 0);
    release();
    EXPECT_EQ(w.frame, (Rect{100, 100, 852, 400}));
    EXPECT_EQ(frameRequests(w), 0);
}

TEST_F(ResizeSnap, OutOfReachTheZonesShowAndTheEdgeStaysWhereItIs) {
    auto& w = openEditor(start);
    grabRightEdge(w, 200, shiftKey);  // 60 from 960, 220 from 480
    EXPECT_EQ(overlay().items().size(), 5u) << "the zones, nothing lit";
    release();
    EXPECT_EQ(w.frame, (Rect{100, 100, 800, 400}));
}

// When a resize snaps, by the trigger and the desktop.
struct TriggerCase {
    const char* name;
    DragTrigger trigger;
    Modifiers held;
    bool keysShown;
    bool dragEnabled;
    bool snaps;
};
void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.name; }

const TriggerCase triggerCases[] = {
    {"TheTriggerHeld", Modifier::shift, shiftKey, true, true, true},
    {"NothingHeld", Modifier::shift, {}, true, true, false},
    {"AnotherKeyHeld", Modifier::shift, test::ctrlKey, true, true, false},
    {"NoTriggerAlwaysSnaps", std::nullopt, {}, true, true, true},
    // KWin shows no keys: the trigger never seems held, and without one every resize snaps.
    {"HiddenKeysWithATrigger", Modifier::shift, shiftKey, false, true, false},
    {"HiddenKeysWithoutATrigger", std::nullopt, {}, false, true, true},
    {"DragToSnapOff", Modifier::shift, shiftKey, true, false, false},
};

class ResizeSnapTrigger : public ResizeSnap, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(ResizeSnapTrigger, IsTheDragsTrigger) {
    const TriggerCase& c = GetParam();
    settings().dragTrigger = c.trigger;
    settings().dragEnabled = c.dragEnabled;
    drags().showsModifiers = c.keysShown;
    auto& w = openEditor(start);
    grabRightEdge(w, 250, c.held);
    EXPECT_EQ(overlay().visible(), c.snaps);
    release();
    EXPECT_EQ(w.frame.maxX(), c.snaps ? 960 : 950);
}

INSTANTIATE_TEST_SUITE_P(Cases, ResizeSnapTrigger, ::testing::ValuesIn(triggerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResizeSnap, FollowersLineUpWithTheSnappedEdge) {
    auto& a = openFocusedWindow(editor, start);
    engine.snapFocusedToZone(3, a.id);  // bottom left
    auto& b = openFocusedWindow(editor, start);
    engine.snapFocusedToZone(4, b.id);  // bottom right
    ASSERT_EQ(b.frame, (Rect{720, 463, 720, 437}));

    ASSERT_TRUE(drags().beginResize(a.id, rightEdge, {718, 700}, shiftKey));
    drags().stepBy(230, 0);  // the edge at 950
    release();
    EXPECT_EQ(a.frame, (Rect{0, 463, 960, 437}));
    EXPECT_EQ(b.frame, (Rect{960, 463, 480, 437}));
    EXPECT_EQ(memory.snapped(a.id)->zones, Geo::zoneBit(3)) << "still in its zone";
    EXPECT_EQ(memory.lastPlaced(a.id), a.frame);
}

TEST_F(ResizeSnap, AMoveIsNoResize) {
    auto& w = openEditor(start);
    startDrag(w, shiftKey);
    EXPECT_FALSE(tracker.resizes().tracking());
    EXPECT_TRUE(tracker.tracking());
}

}  // namespace
}  // namespace mavelorn
