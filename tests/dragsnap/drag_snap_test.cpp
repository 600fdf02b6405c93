// SPDX-License-Identifier: MIT
// Drag tracking: which presses start a drag, when a drag is recognised, the drop, start and stop.
#include <gtest/gtest.h>

#include "drag_fixture.h"
#include "placement/window_engine.h"

namespace mavelorn {
namespace {

using test::DragTest;
using test::editor;
using test::editorID;
using test::shiftKey;

const Rect start{100, 100, 600, 400};
const Rect zone5{720, 463, 720, 437};  // "3 top + 2 bottom", bottom right
const Point inZone5{1000, 700};

AXRead value(AXValue v) { return AXRead{AXError::success, std::move(v)}; }

// ---- the press -------------------------------------------------------------------------------

// What a row may change before the press.
struct Scene {
    sim::SimDesktop& desktop;
    AppSettings& settings;
    sim::SimWindow& window;
};

struct PressCase {
    const char* name;
    double below;  // distance of the press below the window's top edge
    void (*setUp)(Scene&);
    bool tracked;
};
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class Press : public DragTest, public ::testing::WithParamInterface<PressCase> {};

const PressCase pressCases[] = {
    {"SixtyBelowTheTopEdge", 60, [](Scene&) {}, true},
    {"SixtyOneBelowTheTopEdge", 61, [](Scene&) {}, false},
    {"OnAChildOfTheWindow", 10, [](Scene& s) { s.desktop.world.addChild(s.window.element); }, true},
    {"OnAChildWithoutAWindow", 10,
     [](Scene& s) {
         const Element child = s.desktop.world.addChild(s.window.element);
         s.desktop.world.children[child.ref].window = 0;
     },
     false},
    // The element found reports a frame that does not hold the press.
    {"OutsideTheFoundWindowsFrame", 10,
     [](Scene& s) {
         s.window.scriptedReads["AXPosition"] = value(Point{800, 100});
     },
     false},
    {"Minimised", 10, [](Scene& s) { s.window.scriptedReads["AXMinimized"] = value(true); }, false},
    {"FullScreen", 10, [](Scene& s) { s.window.fullScreen = true; }, false},
    {"FrameUnreadable", 10, [](Scene& s) { s.window.failRead("AXSize"); }, false},
    {"IgnoredApplication", 10, [](Scene& s) { s.settings.ignoredApps = {editorID}; }, false},
    {"Paused", 10, [](Scene&) { Runtime::paused = true; }, false},
    {"Untrusted", 10, [](Scene& s) { s.desktop.accessibility.trusted = false; }, false},
    {"DragSnappingOff", 10, [](Scene& s) { s.settings.dragEnabled = false; }, false},
    {"NoElementAtThePoint", 10, [](Scene& s) { s.desktop.accessibility.failElementAtPosition = true; }, false},
    // The desktop may report presses on the program's own windows as well.
    {"ThisProgramsOwnWindow", 10, [](Scene& s) { s.window.pid = s.desktop.world.ownPid; }, false},
};

TEST_P(Press, TracksOnlyTitleBarsOfUsableWindows) {
    const PressCase& c = GetParam();
    auto& w = openEditor(start);
    Scene scene{*desktop, settings(), w};
    c.setUp(scene);

    held = &w;
    pointer = {start.x + 40, start.y + c.below};
    mouse().press(pointer, shiftKey);
    EXPECT_EQ(tracker.candidate.has_value(), c.tracked);

    moveTo(inZone5, shiftKey);
    EXPECT_EQ(overlay().visible(), c.tracked);
    drop(shiftKey);
    desktop->advance(1);
    EXPECT_EQ(w.frame == zone5, c.tracked) << "frame after the drop";
}

INSTANTIATE_TEST_SUITE_P(Cases, Press, ::testing::ValuesIn(pressCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DragTest, ThePressAsksWithAQuarterSecondTimeOut) {
    auto& w = openEditor(start);
    grab(w);
    ASSERT_TRUE(tracker.candidate);
    EXPECT_EQ(tracker.candidatePID, editor);
    EXPECT_EQ(tracker.startFrame, start);
    EXPECT_EQ(desktop->accessibility.messagingTimeouts.at(sim::SimWorld::systemWideRef), 0.25);
    EXPECT_EQ(desktop->accessibility.messagingTimeouts.at(w.element.ref), 0.25);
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

TEST_F(DragTest, APressElsewhereDropsTheCandidate) {
    auto& w = openEditor(start);
    grab(w);
    mouse().press({1300, 800});  // the desktop
    EXPECT_FALSE(tracker.candidate);
    moveBy(20, 20, shiftKey);
    EXPECT_FALSE(overlay().visible());
}

// ---- recognising the move ------------------------------------------------------------------

struct MoveCase {
    const char* name;
    Rect change;  // added to the start frame by the window manager
    bool dragging;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class Move : public DragTest, public ::testing::WithParamInterface<MoveCase> {};

const MoveCase moveCases[] = {
    {"ExactlyThreeRight", {3, 0, 0, 0}, false},
    {"ExactlyThreeUp", {0, -3, 0, 0}, false},
    {"ThreeAndAHalfRight", {3.5, 0, 0, 0}, true},
    {"ThreeAndAHalfUp", {0, -3.5, 0, 0}, true},
    {"MovedWithSizeWithinTolerance", {10, 10, 2.9, -2.9}, true},
    {"ResizeByTheLeftEdge", {-10, 0, 10, 0}, false},
    {"ResizeByTheTopEdgeThreeTaller", {0, -10, 0, 3}, false},
    {"NotMoved", {0, 0, 0, 0}, false},
};

TEST_P(Move, StartsTheDragOnlyForAMoveWithTheSameSize) {
    const MoveCase& c = GetParam();
    auto& w = openEditor(start);
    grab(w, shiftKey);
    held = nullptr;  // this test moves the window itself
    world().moveByHand(w.element, {start.x + c.change.x, start.y + c.change.y, start.width + c.change.width,
                                   start.height + c.change.height});
    moveTo(inZone5, shiftKey);
    EXPECT_EQ(tracker.dragging, c.dragging);
    EXPECT_EQ(overlay().visible(), c.dragging);
    EXPECT_TRUE(tracker.candidate) << "the candidate stays for the next event";
}

INSTANTIATE_TEST_SUITE_P(Cases, Move, ::testing::ValuesIn(moveCases),
                         [](const auto& info) { return std::string(info.param.name); });

int frameReads(sim::SimWorld& world, Element w) {
    int n = 0;
    for (const auto& r : world.reads)
        if (r.element == w && r.attribute == "AXPosition") ++n;
    return n;
}

TEST_F(DragTest, WaitingForTheMoveReadsTheFrameAtMostEveryThirtyMilliseconds) {
    auto& w = openEditor(start);
    grab(w);
    const int atPress = frameReads(world(), w.element);
    mouse().drag({141, 111});  // the window has not moved yet
    EXPECT_EQ(frameReads(world(), w.element), atPress + 1);
    desktop->advance(0.02);
    mouse().drag({142, 112});
    EXPECT_EQ(frameReads(world(), w.element), atPress + 1) << "too soon after the last read";
    desktop->advance(0.02);
    mouse().drag({143, 113});
    EXPECT_EQ(frameReads(world(), w.element), atPress + 2);
}

TEST_F(DragTest, AnUnreadableFrameWhileWaitingIsTriedAgainLater) {
    auto& w = openEditor(start);
    grab(w, shiftKey);
    w.failRead("AXPosition");
    moveBy(20, 20, shiftKey);
    EXPECT_FALSE(tracker.dragging);
    w.scriptedReads.clear();
    moveBy(20, 20, shiftKey);
    EXPECT_TRUE(tracker.dragging);
    EXPECT_TRUE(overlay().visible());
}

TEST_F(DragTest, OnceRecognisedTheWindowIsNotAskedAnythingUntilTheDrop) {
    auto& w = openEditor(start);
    startDrag(w, shiftKey);
    ASSERT_TRUE(tracker.dragging);
    const std::size_t reads = world().reads.size();
    const std::size_t writes = world().writes.size();
    for (int i = 0; i < 20; ++i) moveBy(30, 20, i % 2 ? shiftKey : 0);
    EXPECT_EQ(world().reads.size(), reads);
    EXPECT_EQ(world().writes.size(), writes);
}

// ---- the drop -------------------------------------------------------------------------------

TEST_F(DragTest, DropOnAZonePlacesTheWindowThirtyMillisecondsLaterAndRemembersTheZone) {
    auto& w = openEditor(start);
    startDrag(w, shiftKey);
    moveTo(inZone5, shiftKey);
    const Rect droppedAt = w.frame;
    drop(shiftKey);
    EXPECT_FALSE(overlay().visible());
    EXPECT_FALSE(tracker.candidate);

    desktop->advance(0.02);
    EXPECT_EQ(w.frame, droppedAt);
    desktop->advance(0.015);
    EXPECT_EQ(w.frame, zone5);
    EXPECT_EQ(settings().appZones.at(editorID), 4);
    // What restore goes back to is the frame from before the drag.
    EXPECT_EQ(WindowEngine::original.at(WindowEngine::key(w.element)), start);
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
}

TEST_F(DragTest, NothingIsPlacedWithoutATargetOrWithoutADrag) {
    auto& w = openEditor(start);
    startDrag(w);  // no trigger, no edge snapping
    moveTo(inZone5);
    const Rect droppedAt = w.frame;
    drop();
    desktop->advance(1);
    EXPECT_EQ(w.frame, droppedAt);

    grab(w, shiftKey);  // pressed and released without moving
    drop(shiftKey);
    desktop->advance(1);
    EXPECT_EQ(w.frame, droppedAt);
    EXPECT_EQ(desktop->queue.pending(), 0u);
}

TEST_F(DragTest, APressWithinTheDropDelayDoesNotDisturbThePlacement) {
    auto& w = openEditor(start);
    auto& other = openWindow(editor, {900, 100, 400, 300});
    startDrag(w, shiftKey);
    moveTo(inZone5, shiftKey);
    drop(shiftKey);
    grab(other, shiftKey);
    EXPECT_TRUE(tracker.candidate);
    desktop->advance(0.05);
    EXPECT_EQ(w.frame, zone5);
    EXPECT_EQ(other.frame, (Rect{900, 100, 400, 300}));
    EXPECT_TRUE(tracker.candidate);
}

TEST_F(DragTest, AWindowGoneBeforeThePlacementIsLeftAlone) {
    auto& w = openEditor(start);
    startDrag(w, shiftKey);
    moveTo(inZone5, shiftKey);
    drop(shiftKey);
    world().closeWindow(w.element);
    desktop->advance(0.05);
    EXPECT_TRUE(settings().appZones.count(editorID)) << "the zone is still what the user chose";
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

// ---- start and stop -------------------------------------------------------------------------

TEST_F(DragTest, StartingAgainReplacesTheMonitorsAndStopRemovesThem) {
    EXPECT_EQ(desktop->eventMonitors.globalMonitorCount(), 3u);
    tracker.start();
    EXPECT_EQ(desktop->eventMonitors.globalMonitorCount(), 3u);
    EXPECT_EQ(tracker.monitors.size(), 3u);

    auto& w = openEditor(start);
    startDrag(w, shiftKey);
    ASSERT_TRUE(overlay().visible());
    tracker.stop();
    EXPECT_EQ(desktop->eventMonitors.globalMonitorCount(), 0u);
    EXPECT_TRUE(tracker.monitors.empty());
    EXPECT_FALSE(tracker.candidate);
    EXPECT_FALSE(overlay().visible());

    moveTo(inZone5, shiftKey);
    drop(shiftKey);
    desktop->advance(1);
    EXPECT_NE(w.frame, zone5);
}

TEST_F(DragTest, RefusedMonitorsAreLeftOut) {
    tracker.stop();
    desktop->eventMonitors.refuseGlobal = true;
    tracker.start();
    EXPECT_TRUE(tracker.monitors.empty());
}

TEST_F(DragTest, DeferredPlacementOfAGoneTrackerDoesNothing) {
    auto& w = openEditor(start);
    {
        DragSnap other;
        tracker.stop();
        other.start();
        startDrag(w, shiftKey);
        moveTo(inZone5, shiftKey);
        drop(shiftKey);
    }
    EXPECT_EQ(desktop->eventMonitors.globalMonitorCount(), 0u);
    const Rect droppedAt = w.frame;
    desktop->advance(1);
    EXPECT_EQ(w.frame, droppedAt);
}

}  // namespace
}  // namespace mavelorn
