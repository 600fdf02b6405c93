// SPDX-License-Identifier: MIT
// Drag tracking: which moves are followed, the targets as the pointer and the keys change, the
// drop, and start and stop.
#include <gtest/gtest.h>

#include <algorithm>

#include "drag_fixture.h"
#include "model/current_layout.h"
#include "placement/window_engine.h"

namespace mavelorn {
namespace {

using test::altKey;
using test::ctrlKey;
using test::DragTest;
using test::editor;
using test::editorClass;
using test::shiftKey;

const Rect start{100, 100, 600, 400};
const Rect zone5{720, 463, 720, 437};  // "3 top + 2 bottom", bottom right
const Point inZone5{1000, 700};

// ---- which moves are followed ----------------------------------------------------------------

// What a row may change before the move begins.
struct Scene {
    sim::SimDesktop& desktop;
    AppSettings& settings;
    sim::SimWindow& window;
};

struct BeginCase {
    const char* name;
    void (*setUp)(Scene&);
    bool followed;
};
void PrintTo(const BeginCase& c, std::ostream* os) { *os << c.name; }

class Begin : public DragTest, public ::testing::WithParamInterface<BeginCase> {};

const BeginCase beginCases[] = {
    {"AnOrdinaryWindow", [](Scene&) {}, true},
    {"ADialog", [](Scene& s) { s.window.kind = WindowKind::dialog; }, true},
    {"FullScreen", [](Scene& s) { s.window.fullscreen = true; }, false},
    {"FactsUnreadable", [](Scene& s) { s.window.unreadable = true; }, false},
    {"IgnoredApplication", [](Scene& s) { s.settings.ignoredApps = {editorClass}; }, false},
    {"Paused", [](Scene&) { Runtime::paused = true; }, false},
    {"NoWindowManager", [](Scene& s) { s.desktop.session.runs = false; }, false},
    {"DragSnappingOff", [](Scene& s) { s.settings.dragEnabled = false; }, false},
    // The desktop may report moves of the program's own windows as well.
    {"ThisProgramsOwnWindow", [](Scene& s) { s.window.pid = s.desktop.world.ownPid; }, false},
};

TEST_P(Begin, FollowsOnlyUsableWindowsWhileDragSnappingIsOn) {
    const BeginCase& c = GetParam();
    auto& w = openEditor(start);
    Scene scene{*desktop, settings(), w};
    c.setUp(scene);

    // A press with the trigger held asks for the move where the desktop would start none.
    ASSERT_TRUE(drags().moveWanted);
    EXPECT_EQ(drags().moveWanted(w.id, shiftKey), c.followed) << "the move asked for at the press";
    startDrag(w, shiftKey);
    EXPECT_EQ(tracker.tracking().has_value(), c.followed);
    moveTo(inZone5, shiftKey);
    EXPECT_EQ(overlay().visible(), c.followed);
    drop(shiftKey);
    desktop->advance(1);
    EXPECT_EQ(w.frame == zone5, c.followed) << "frame after the drop";
}

INSTANTIATE_TEST_SUITE_P(Cases, Begin, ::testing::ValuesIn(beginCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A press with other keys, or with none, is the window manager's alone.
TEST_F(DragTest, OnlyTheTriggerHeldAtThePressAsksForTheMove) {
    auto& w = openEditor(start);
    ASSERT_TRUE(drags().moveWanted);
    struct Row {
        DragTrigger trigger;
        Modifiers held;
        bool wanted;
    };
    const Row rows[] = {
        {Modifier::shift, shiftKey, true},        {Modifier::shift, shiftKey | ctrlKey, true},
        {Modifier::shift, ctrlKey, false},        {Modifier::shift, {}, false},
        {Modifier::ctrl, ctrlKey | altKey, true}, {Modifier::ctrl, shiftKey, false},
        {std::nullopt, shiftKey, false},          {std::nullopt, {}, false},
    };
    for (const Row& r : rows) {
        settings().dragTrigger = r.trigger;
        EXPECT_EQ(drags().moveWanted(w.id, r.held), r.wanted)
            << "trigger " << (r.trigger ? int(*r.trigger) : 0) << ", held " << int(r.held.bits);
    }
    EXPECT_FALSE(drags().moveWanted(w.id + 12345, shiftKey)) << "a window that is not there";
}

TEST_F(DragTest, AResizeIsNotADragIntoZones) {
    auto& w = openEditor(start);
    drags().beginResize(w.id, {false, true, false, true}, {700, 500}, shiftKey);
    drags().step({900, 700});
    EXPECT_FALSE(tracker.tracking());
    // The zones show for its edges (none in reach here), but the window is not dropped into one.
    EXPECT_TRUE(overlay().visible());
    drags().end();
    desktop->advance(1);
    EXPECT_EQ(w.frame, (Rect{100, 100, 800, 600}));
}

TEST_F(DragTest, DragSnappingOffTakesTheEdgesAlong) {
    settings().dragEnabled = false;
    settings().edgeSnap = true;
    auto& w = openEditor(start);
    startDrag(w);
    moveTo({3, 450});
    EXPECT_FALSE(overlay().visible());
    drop();
    desktop->advance(1);
    EXPECT_NE(w.frame, (Rect{0, 25, 720, 875}));
}

TEST_F(DragTest, OnceFollowedTheWindowIsNotAskedAnythingUntilTheDrop) {
    auto& w = openEditor(start);
    startDrag(w, shiftKey);
    ASSERT_TRUE(tracker.tracking());
    const int reads = desktop->windows.factReads;
    for (int i = 0; i < 20; ++i) moveBy(30, 20, i % 2 ? shiftKey : Modifiers{});
    EXPECT_EQ(desktop->windows.factReads, reads);
    EXPECT_EQ(frameRequests(), 0);
}

// ---- the targets as the pointer and the keys change ---------------------------------------------

TEST_F(DragTest, LettingGoOfTheTriggerMidDragSwitchesToTheEdgesAndBack) {
    settings().edgeSnap = true;
    auto& w = openEditor();
    startDrag(w, shiftKey);
    moveTo({3, 450}, shiftKey);
    EXPECT_EQ(overlay().items().size(), 5u);
    EXPECT_EQ(targetIndex(), 0);

    drags().keys({});  // the key alone, the pointer still
    EXPECT_EQ(overlay().items(), (std::vector<OverlayItem>{{{0, 25, 720, 875}, true, ""}}));

    drags().keys(shiftKey);
    EXPECT_EQ(overlay().items().size(), 5u);

    settings().edgeSnap = false;  // read on every event
    moveBy(0, 1);
    EXPECT_FALSE(overlay().visible());
    EXPECT_FALSE(target());
}

TEST_F(DragTest, TheOverlayIsSentOnlyWhenWhatItShowsChanges) {
    auto& w = openEditor();
    startDrag(w, shiftKey);
    moveTo(inZone5, shiftKey);
    const int shows = overlay().shows();
    for (int i = 0; i < 10; ++i) moveBy(5, 3, shiftKey);  // still over zone 5
    EXPECT_EQ(overlay().shows(), shows);
    moveTo({100, 100}, shiftKey);  // zone 1
    EXPECT_EQ(overlay().shows(), shows + 1);
}

TEST_F(DragTest, DesktopsThatHideTheKeysShowTheZonesOnlyWithoutATrigger) {
    drags().showsModifiers = false;
    auto& w = openEditor();
    startDrag(w, shiftKey);
    moveTo(inZone5, shiftKey);
    EXPECT_FALSE(overlay().visible()) << "Shift is held, but nothing says so";
    drop();
    settings().dragTrigger = std::nullopt;
    startDrag(w);
    moveTo(inZone5);
    EXPECT_TRUE(overlay().visible());
}

// ---- the drop -------------------------------------------------------------------------------

TEST_F(DragTest, DropOnAZonePlacesTheWindowOnceTheMoveEndsAndRemembersTheZone) {
    drags().moveEndsAfter = 1;  // a window manager that never says: the bound decides
    auto& w = openEditor(start);
    startDrag(w, shiftKey);
    moveTo(inZone5, shiftKey);
    const Rect droppedAt = w.frame;
    drop(shiftKey);
    EXPECT_FALSE(overlay().visible());
    EXPECT_FALSE(tracker.tracking());
    EXPECT_EQ(drags().moveEndBounds, (std::vector<double>{DragSnap::dropDelay}));

    desktop->advance(0.02);
    EXPECT_EQ(w.frame, droppedAt);
    desktop->advance(0.015);
    EXPECT_EQ(w.frame, zone5);
    EXPECT_EQ(frameRequests(w), 1);
    EXPECT_EQ(settings().appZones.at(editorClass), 4);
    // What restore goes back to is the frame from before the drag.
    EXPECT_EQ(memory.original(w.id), start);
}

TEST_F(DragTest, ThePlacementFollowsTheEndOfTheWindowManagersMoveAtOnce) {
    drags().moveEndsAfter = 0.005;
    auto& w = openEditor(start);
    startDrag(w, shiftKey);
    moveTo(inZone5, shiftKey);
    drop(shiftKey);
    desktop->advance(0.006);
    EXPECT_EQ(w.frame, zone5);
}

TEST_F(DragTest, DropOnAZoneWithoutTheMemoryOnOnlyPlaces) {
    settings().rememberApps = false;
    auto& w = openEditor(start);
    startDrag(w, shiftKey);
    moveTo(inZone5, shiftKey);
    drop(shiftKey);
    desktop->advance(0.05);
    EXPECT_EQ(w.frame, zone5);
    EXPECT_TRUE(settings().appZones.empty());
}

TEST_F(DragTest, DropOnAnEdgePlacesAndRemembersNothing) {
    settings().edgeSnap = true;
    auto& w = openEditor(start);
    startDrag(w);
    moveTo({3, 450});
    drop();
    desktop->advance(0.05);
    EXPECT_EQ(w.frame, (Rect{0, 25, 720, 875}));
    EXPECT_TRUE(settings().appZones.empty());
    EXPECT_FALSE(memory.snapped(w.id)) << "an edge region is no zone";
}

TEST_F(DragTest, NothingIsPlacedWithoutATarget) {
    auto& w = openEditor(start);
    startDrag(w);  // no trigger, no edge snapping
    moveTo(inZone5);
    const Rect droppedAt = w.frame;
    drop();
    desktop->advance(1);
    EXPECT_EQ(w.frame, droppedAt);
    EXPECT_EQ(desktop->queue.pending(), 0u);
}

TEST_F(DragTest, AllZonesDisabledShowsNothingAndTheDropDoesNothing) {
    for (auto& z : settings().zones) z.enabled = false;
    auto& w = openEditor();
    startDrag(w, shiftKey);
    moveTo(inZone5, shiftKey);
    EXPECT_FALSE(overlay().visible());
    const Rect droppedAt = w.frame;
    drop(shiftKey);
    desktop->advance(1);
    EXPECT_EQ(w.frame, droppedAt);
}

TEST_F(DragTest, AnotherDragWithinTheDropDelayDoesNotDisturbThePlacement) {
    drags().moveEndsAfter = 1;
    auto& w = openEditor(start);
    auto& other = openWindow(editor, {900, 100, 400, 300});
    startDrag(w, shiftKey);
    moveTo(inZone5, shiftKey);
    drop(shiftKey);
    startDrag(other, shiftKey);
    EXPECT_TRUE(tracker.tracking());
    desktop->advance(0.05);
    EXPECT_EQ(w.frame, zone5);
    EXPECT_EQ(other.frame, (Rect{920, 120, 400, 300}));
    EXPECT_TRUE(tracker.tracking());
}

TEST_F(DragTest, AWindowGoneBeforeThePlacementIsLeftAlone) {
    auto& w = openEditor(start);
    startDrag(w, shiftKey);
    moveTo(inZone5, shiftKey);
    drop(shiftKey);
    closeWindow(w);
    desktop->advance(0.05);
    EXPECT_TRUE(settings().appZones.count(editorClass)) << "the zone is still what the user chose";
}

TEST_F(DragTest, SwitchingDragSnappingOffMidDragLetsTheDragFinish) {
    auto& w = openEditor(start);
    startDrag(w, shiftKey);
    settings().dragEnabled = false;
    Runtime::paused = true;
    moveTo(inZone5, shiftKey);
    EXPECT_TRUE(overlay().visible());
    drop(shiftKey);
    desktop->advance(0.05);
    EXPECT_EQ(w.frame, zone5);
}

// ---- two screens ----------------------------------------------------------------------------

class TwoScreens : public DragTest {
protected:
    // To the right of the primary, tops aligned: frame (1440, 0, 1280, 800), usable (1440, 20, 1280, 780).
    TwoScreens() : second(addScreen({1440, 0, 1280, 800}, {1440, 20, 1280, 780})) {}
    Screen second;
};

TEST_F(TwoScreens, TheOverlayFollowsThePointerAndTheTargetsItsScreen) {
    auto& w = openEditor();
    startDrag(w, shiftKey);
    moveTo({2500, 600}, shiftKey);
    ASSERT_TRUE(overlay().visible());
    EXPECT_EQ(overlay().screen(), second);
    EXPECT_EQ(target(), (Rect{2080, 410, 640, 390}));

    moveTo({1000, 700}, shiftKey);
    EXPECT_EQ(overlay().screen(), primary);
    EXPECT_EQ(target(), zone5);

    moveTo({2500, 600}, shiftKey);
    drop(shiftKey);
    desktop->advance(0.05);
    EXPECT_EQ(w.frame, (Rect{2080, 410, 640, 390}));
}

TEST_F(TwoScreens, ZonesOnEveryMonitorJoinThoseUnderThePointerButNotAnEdgesTarget) {
    store().layouts.overlayOnEveryMonitor = true;
    settings().edgeSnap = true;
    auto& w = openEditor();
    startDrag(w, shiftKey);
    moveTo({2500, 600}, shiftKey);
    ASSERT_EQ(overlay().screens().size(), 2u);
    EXPECT_EQ(overlay().screens()[0].on, second) << "the screen under the pointer comes first";
    EXPECT_EQ(overlay().screens()[1].on, primary);
    const auto& others = overlay().screens()[1].items;
    const auto& zones = CurrentLayout::zones(primary);
    EXPECT_EQ(others.size(), static_cast<std::size_t>(
                                 std::count_if(zones.begin(), zones.end(), [](const Zone& z) { return z.enabled; })));
    EXPECT_TRUE(std::none_of(others.begin(), others.end(), [](const OverlayItem& i) { return i.highlighted; }));

    moveTo({1439, 450});  // the trigger let go, at the edge: only the edge's target
    EXPECT_EQ(overlay().screens().size(), 1u);
    drop();
}

TEST_F(TwoScreens, ThePointerOffEveryScreenShowsAndPlacesNothing) {
    auto& w = openEditor();
    startDrag(w, shiftKey);
    moveTo({2500, 600}, shiftKey);
    ASSERT_TRUE(overlay().visible());
    moveTo({2500, 850}, shiftKey);  // below the second screen
    EXPECT_FALSE(overlay().visible());
    EXPECT_FALSE(target());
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
    EXPECT_EQ(target(), (Rect{720, 25, 720, 875}));
    EXPECT_EQ(overlay().screen(), primary);
    moveTo({1440, 450});
    EXPECT_EQ(target(), (Rect{1440, 20, 640, 780}));
    EXPECT_EQ(overlay().screen(), second);
}

// ---- start and stop -------------------------------------------------------------------------

TEST_F(DragTest, StartingAgainKeepsOneHandlerAndStopLetsGo) {
    tracker.start();
    EXPECT_TRUE(drags().hasHandler());

    auto& w = openEditor(start);
    startDrag(w, shiftKey);
    ASSERT_TRUE(overlay().visible());
    tracker.stop();
    EXPECT_FALSE(drags().hasHandler());
    EXPECT_FALSE(drags().moveWanted);
    EXPECT_FALSE(tracker.tracking());
    EXPECT_FALSE(overlay().visible());

    moveTo(inZone5, shiftKey);
    drop(shiftKey);
    desktop->advance(1);
    EXPECT_NE(w.frame, zone5);
}

TEST_F(DragTest, DeferredPlacementOfAGoneTrackerDoesNothing) {
    auto& w = openEditor(start);
    {
        DragSnap other(engine);
        tracker.stop();
        other.start();
        startDrag(w, shiftKey);
        moveTo(inZone5, shiftKey);
        drop(shiftKey);
    }
    EXPECT_FALSE(drags().hasHandler());
    const Rect droppedAt = w.frame;
    desktop->advance(1);
    EXPECT_EQ(w.frame, droppedAt);
}

}  // namespace
}  // namespace mavelorn
