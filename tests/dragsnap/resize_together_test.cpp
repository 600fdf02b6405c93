// SPDX-License-Identifier: MIT
// Resizing placed windows together: who follows a shared edge, the requests a step makes, the
// frames after the release and what the program remembers of them.
#include <gtest/gtest.h>

#include "drag_fixture.h"
#include "model/presets.h"

namespace mavelorn {
namespace {

using test::DragTest;
using test::editor;

constexpr Pid viewer = 20;
constexpr const char* viewerClass = "org.sample.viewer";
constexpr Edges rightEdge{false, true, false, false};
constexpr Edges leftEdge{true, false, false, false};

// The halves of the usable area (0, 25, 1440, 875).
const Rect leftHalf{0, 25, 720, 875}, rightHalf{720, 25, 720, 875};

class ResizeTogether : public DragTest {
protected:
    ResizeTogether() {
        addApp(viewer, viewerClass);
        settings().zones = Presets::pad(Presets::all()[1].zones);  // "Halves"
    }
    // A window the program put into zone index of its monitor.
    sim::SimWindow& snapped(Pid pid, int index) {
        auto& w = openFocusedWindow(pid, {300, 300, 400, 300});
        engine.snapFocusedToZone(index, w.id);
        return w;
    }
};

TEST_F(ResizeTogether, TheSharedEdgeOfTwoSnappedWindowsMovesBothAndNothingElse) {
    auto& a = snapped(editor, 0);
    auto& b = snapped(viewer, 1);
    // Lined up with the boundary, but never put there by the program.
    auto& c = openWindow(viewer, {720, 300, 400, 300});

    ASSERT_TRUE(drags().beginResize(a.id, rightEdge, {718, 400}));
    desktop->advance(0.02);
    drags().step({818, 400});
    EXPECT_EQ(a.frame, (Rect{0, 25, 820, 875}));
    EXPECT_EQ(b.frame, (Rect{820, 25, 620, 875})) << "it follows while the edge moves";
    drags().end();
    desktop->advance(1);

    EXPECT_EQ(a.frame, (Rect{0, 25, 820, 875}));
    EXPECT_EQ(b.frame, (Rect{820, 25, 620, 875}));
    EXPECT_EQ(c.frame, (Rect{720, 300, 400, 300}));
    EXPECT_EQ(desktop->windows.sentFor(c.id) + frameRequests(c), 0);
}

// What a row changes after both halves are placed and before the left one is resized.
struct Scene {
    sim::SimDesktop& desktop;
    AppSettings& settings;
    LayoutSettings& layouts;
    sim::SimWindow& resized;
    sim::SimWindow& neighbour;
};

struct FollowCase {
    const char* name;
    void (*setUp)(Scene&);
    bool follows;
};
void PrintTo(const FollowCase& c, std::ostream* os) { *os << c.name; }

const FollowCase followCases[] = {
    {"BothWhereTheProgramPutThem", [](Scene&) {}, true},
    {"TheNeighbourMovedByHand",
     [](Scene& s) {
         s.desktop.world.moveByHand(s.neighbour.id, {730, 25, 700, 875});
     },
     false},
    // Its edge still within a few pixels of the boundary, but no longer where the program put it.
    {"TheResizedWindowResizedByHandBefore",
     [](Scene& s) {
         s.desktop.world.moveByHand(s.resized.id, {0, 25, 716, 875});
     },
     false},
    {"TheNeighbourOnAnotherWorkspace", [](Scene& s) { s.desktop.world.moveToWorkspace(s.neighbour.id, 1); }, false},
    {"TheNeighbourMinimised", [](Scene& s) { s.desktop.world.minimize(s.neighbour.id); }, false},
    {"TheNeighboursApplicationIgnored", [](Scene& s) { s.settings.ignoredApps = {viewerClass}; }, false},
    {"TheSwitchOff", [](Scene& s) { s.layouts.resizeTogether = false; }, false},
    {"Paused", [](Scene&) { Runtime::paused = true; }, false},
    {"NoWindowManager", [](Scene& s) { s.desktop.session.runs = false; }, false},
};

class Follows : public ResizeTogether, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(Follows, OnlyPlacedWindowsBesideAPlacedOne) {
    const FollowCase& c = GetParam();
    auto& a = snapped(editor, 0);
    auto& b = snapped(viewer, 1);
    Scene scene{*desktop, settings(), store().layouts, a, b};
    c.setUp(scene);
    const Rect before = b.frame;

    ASSERT_TRUE(drags().beginResize(a.id, rightEdge, {a.frame.maxX() - 2, 400}));
    desktop->advance(0.02);
    drags().stepBy(-100, 0);
    drags().end();
    desktop->advance(1);
    if (c.follows)
        EXPECT_EQ(b.frame, (Rect{620, 25, 820, 875}));
    else
        EXPECT_EQ(b.frame, before);
}

INSTANTIATE_TEST_SUITE_P(Cases, Follows, ::testing::ValuesIn(followCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResizeTogether, WindowsOnAnotherMonitorNeverMove) {
    const Screen second = addScreen({1440, 0, 1440, 900});
    auto& a = snapped(editor, 1);  // the right half of the primary, up to x = 1440
    auto& b = openFocusedWindow(viewer, {1600, 100, 400, 300});
    engine.snapFocusedToZone(0, b.id);  // the left half of the second, from x = 1440
    ASSERT_EQ(b.frame, (Rect{1440, 0, 720, 900}));
    ASSERT_EQ(memory.snapped(b.id)->monitor, second.name);

    ASSERT_TRUE(drags().beginResize(a.id, rightEdge, {1438, 400}));
    drags().step({1300, 400});
    drags().end();
    desktop->advance(1);
    EXPECT_EQ(a.frame, (Rect{720, 25, 582, 875}));
    EXPECT_EQ(b.frame, (Rect{1440, 0, 720, 900}));
}

TEST_F(ResizeTogether, SeveralAlongTheBoundaryAllFollow) {
    settings().zones = Presets::pad(Presets::all()[7].zones);  // "Main + two stacked"
    ASSERT_EQ(Presets::all()[7].name, "Main + two stacked");
    auto& main = snapped(editor, 0);
    auto& top = snapped(viewer, 1);
    auto& low = snapped(viewer, 2);
    ASSERT_EQ(main.frame, (Rect{0, 25, 864, 875}));

    // The left edge of the top one: the main window on the other side, and the low one in line.
    ASSERT_TRUE(drags().beginResize(top.id, leftEdge, {866, 100}));
    drags().step({702, 100});
    drags().end();
    desktop->advance(1);
    EXPECT_EQ(top.frame, (Rect{700, 25, 740, 438}));
    EXPECT_EQ(main.frame, (Rect{0, 25, 700, 875}));
    EXPECT_EQ(low.frame, (Rect{700, 463, 740, 437}));
}

TEST_F(ResizeTogether, AStepAsksEachFollowerOnceAtMostAndTheEndWaitsOnce) {
    auto& a = snapped(editor, 0);
    auto& b = snapped(viewer, 1);
    const int placements = frameRequests(b);
    const int placementsOfA = frameRequests(a);

    ASSERT_TRUE(drags().beginResize(a.id, rightEdge, {718, 400}));
    for (int i = 0; i < 5; ++i) drags().stepBy(10, 0);
    EXPECT_EQ(desktop->windows.sentFor(b.id), 5);
    // Along the edge nothing changes for the neighbour: nothing is sent.
    for (int i = 0; i < 5; ++i) drags().stepBy(0, 10);
    EXPECT_EQ(desktop->windows.sentFor(b.id), 5);
    EXPECT_EQ(frameRequests(b), placements) << "no step waits for a window";
    drags().end();
    desktop->advance(1);
    EXPECT_EQ(frameRequests(b), placements + 1);
    EXPECT_EQ(frameRequests(a), placementsOfA) << "the resized window is the user's";
    EXPECT_EQ(desktop->windows.sentFor(a.id), 0);
}

TEST_F(ResizeTogether, AtTheEndTheFollowersLineUpWithTheFrameTheWindowTook) {
    // As on X11: the steps tell the pointer alone, and a terminal keeps whole cells.
    drags().showsFrames = false;
    auto& a = snapped(editor, 0);
    auto& b = snapped(viewer, 1);
    a.hints.increment = {10, 20};
    a.hints.base = {0, 15};

    ASSERT_TRUE(drags().beginResize(a.id, rightEdge, {718, 400}));
    drags().step({815, 400});
    EXPECT_EQ(a.frame.maxX(), 810);
    EXPECT_EQ(b.frame.minX(), 817) << "during the steps, by the pointer";
    drags().end();
    desktop->advance(1);
    EXPECT_EQ(b.frame, (Rect{810, 25, 630, 875}));
}

TEST_F(ResizeTogether, SidesToldOnlyOnceTheyMoveStillTakeTheirFollowers) {
    // As KWin tells a resize: the sides that moved so far, nothing at its start.
    drags().showsEdgesAsTheyMove = true;
    auto& a = snapped(editor, 0);
    auto& b = snapped(viewer, 1);
    ASSERT_TRUE(drags().beginResize(a.id, rightEdge, {718, 400}));
    drags().step({818, 400});
    drags().end();
    desktop->advance(1);
    EXPECT_EQ(b.frame, (Rect{820, 25, 620, 875}));
}

TEST_F(ResizeTogether, TheWindowsStayInTheirZonesForRestoreAndTheAppMemory) {
    auto& a = snapped(editor, 0);
    auto& b = snapped(viewer, 1);
    const auto appZones = settings().appZones;

    ASSERT_TRUE(drags().beginResize(a.id, rightEdge, {718, 400}));
    drags().step({818, 400});
    drags().end();
    desktop->advance(1);

    for (const sim::SimWindow* w : {&a, &b}) {
        EXPECT_EQ(memory.lastPlaced(w->id), w->frame);
        EXPECT_TRUE(memory.snapped(w->id));
    }
    EXPECT_EQ(memory.snapped(b.id)->zones, Geo::zoneBit(1));
    EXPECT_EQ(settings().appZones, appZones);

    // Still placed: the same edge moves both again.
    ASSERT_TRUE(drags().beginResize(b.id, leftEdge, {822, 400}));
    drags().step({622, 400});
    drags().end();
    desktop->advance(1);
    EXPECT_EQ(a.frame, (Rect{0, 25, 620, 875}));
    EXPECT_EQ(b.frame, (Rect{620, 25, 820, 875}));

    // Restore goes back to the frame from before the program first placed it.
    focus(b);
    runner.run(ActionID::restore);
    EXPECT_EQ(b.frame, (Rect{300, 300, 400, 300}));
}

}  // namespace
}  // namespace mavelorn
