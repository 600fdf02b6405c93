// SPDX-License-Identifier: MIT
// The simulated desktop's own promises that the behaviour tests lean on: size hints, stacking,
// struts, placements and the order of its notices.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <functional>
#include <string>
#include <vector>

#include "support/sim_fixture.h"

namespace mavelorn {
namespace {

using sim::SimWindow;
using sim::SimWorld;
using sim::StrutSide;

class SimWorldTest : public test::SimTest {
protected:
    Windows& windows() { return desktop->windows; }
    std::vector<WindowId> frontToBack() {
        std::vector<WindowId> out;
        EXPECT_TRUE(windows().frontToBack([&](const WindowFacts& f) {
            out.push_back(f.id);
            return true;
        }));
        return out;
    }
};

TEST(SimSizeHints, AWindowTakesWholeStepsFromItsBaseAndAtLeastItsMinimum) {
    struct Case {
        const char* what;
        SizeHints hints;
        Size asked;
        Size taken;
    };
    const Size none;
    const Case cases[] = {
        {"no hints", {}, {800, 600}, {800, 600}},
        {"the minimum raises", {{200, 100}, none, none}, {40, 40}, {200, 100}},
        {"as many steps as fit", {none, {9, 17}, {4, 30}}, {715, 859}, {715, 846}},
        {"a size on a step stays", {none, {9, 17}, {4, 30}}, {13, 47}, {13, 47}},
        {"below the base: no steps", {none, {9, 17}, {4, 30}}, {2, 10}, {4, 30}},
        {"a minimum between steps: the step above it", {{200, 100}, {9, 17}, {4, 30}}, {40, 40}, {202, 115}},
        {"steps on one axis only", {none, {0, 20}, none}, {333, 333}, {333, 320}},
    };
    for (const Case& c : cases) EXPECT_EQ(SimWorld::sizeFor(c.hints, c.asked), c.taken) << c.what;
}

TEST_F(SimWorldTest, StackingKeepsTheLayersAndTheLastRaisedInFront) {
    addScreen({0, 0, 1440, 900});
    const WindowId desk = openWindow(1, {0, 0, 1440, 900}, WindowKind::desktop).id;
    const WindowId a = openWindow(10, {100, 100, 400, 300}).id;
    const WindowId b = openWindow(11, {200, 200, 400, 300}).id;
    SimWindow& low = openWindow(12, {0, 500, 300, 300});
    low.below = true;
    SimWindow& high = openWindow(13, {1000, 500, 300, 300});
    high.above = true;
    const WindowId panel = addDock({0, 0, 1440, 25}, StrutSide::top).id;
    EXPECT_EQ(world().stacking(), (std::vector<WindowId>{panel, high.id, b, a, low.id, desk}));

    focus(*world().window(a));
    EXPECT_EQ(world().stacking(), (std::vector<WindowId>{panel, high.id, a, b, low.id, desk}));
    EXPECT_EQ(windows().at({250, 250}), a);            // both hold it; a is in front now
    EXPECT_EQ(windows().at({10, 10}), std::nullopt);   // the panel
    EXPECT_EQ(windows().at({700, 50}), std::nullopt);  // the desktop alone
    EXPECT_EQ(windows().at({100, 600}), low.id);

    world().minimize(a);
    EXPECT_EQ(windows().at({250, 250}), b);
    world().moveToWorkspace(b, 1);
    EXPECT_EQ(windows().at({250, 250}), std::nullopt);  // the desktop, once b is elsewhere
    EXPECT_EQ(frontToBack(), (std::vector<WindowId>{high.id, low.id}));
    world().switchWorkspace(1);
    EXPECT_EQ(frontToBack(), (std::vector<WindowId>{b}));
    EXPECT_EQ(windows().focused(), b);  // the focus went along
}

TEST_F(SimWorldTest, FrontToBackLeavesOutWhatIsNotAnApplicationsShownWindow) {
    addPrimaryScreen();
    const WindowId back = openWindow(10, {0, 0, 800, 600}).id;
    const WindowId dialog = openWindow(10, {0, 0, 300, 200}, WindowKind::dialog).id;
    openWindow(world().ownPid, {0, 0, 300, 200});  // the program's own settings window
    openWindow(11, {0, 0, 300, 200}).unreadable = true;
    world().minimize(openWindow(12, {0, 0, 300, 200}).id);
    const WindowId front = openWindow(13, {0, 0, 300, 200}).id;
    EXPECT_EQ(frontToBack(), (std::vector<WindowId>{front, dialog, back}));

    // A visitor that stops early is handed no more.
    const int before = desktop->windows.listed;
    windows().frontToBack([](const WindowFacts&) { return false; });
    EXPECT_EQ(desktop->windows.listed - before, 1);

    desktop->windows.noList = true;
    EXPECT_FALSE(windows().frontToBack([](const WindowFacts&) { return true; }));
}

TEST_F(SimWorldTest, UsableAreasAreTheScreensLessTheStrutsOfTheDocksOnThem) {
    struct Dock {
        Rect frame;
        StrutSide side;
    };
    struct Case {
        const char* what;
        std::vector<Dock> docks;
        Rect left, right;  // the usable areas of the two screens
    };
    const Rect leftFrame{0, 0, 1440, 900}, rightFrame{1440, 0, 1280, 1024};
    const Case cases[] = {
        {"no docks", {}, leftFrame, rightFrame},
        {"a top panel", {{{0, 0, 1440, 25}, StrutSide::top}}, {0, 25, 1440, 875}, rightFrame},
        {"a bottom panel", {{{0, 860, 1440, 40}, StrutSide::bottom}}, {0, 0, 1440, 860}, rightFrame},
        {"a left dock shorter than the screen", {{{0, 300, 48, 300}, StrutSide::left}}, {48, 0, 1392, 900}, rightFrame},
        {"a right dock on the second screen",
         {{{2672, 0, 48, 1024}, StrutSide::right}},
         leftFrame,
         {1440, 0, 1232, 1024}},
        {"a top panel and a left dock",
         {{{0, 0, 1440, 25}, StrutSide::top}, {{0, 25, 48, 875}, StrutSide::left}},
         {48, 25, 1392, 875},
         rightFrame},
        {"a panel across both", {{{0, 0, 2720, 30}, StrutSide::top}}, {0, 30, 1440, 870}, {1440, 30, 1280, 994}},
        {"docks that meet leave nothing",
         {{{0, 0, 800, 900}, StrutSide::left}, {{700, 0, 740, 900}, StrutSide::right}},
         {800, 0, 0, 900},
         rightFrame},
    };
    for (const Case& c : cases) {
        sim::SimDesktop d;
        d.world.addScreen(leftFrame);
        d.world.addScreen(rightFrame);
        for (const Dock& k : c.docks) d.world.addDock(k.frame, k.side);
        const auto s = d.screens.screens();
        ASSERT_EQ(s.size(), 2u);
        EXPECT_EQ(s[0].usable, c.left) << c.what;
        EXPECT_EQ(s[1].usable, c.right) << c.what;
    }
}

TEST_F(SimWorldTest, StrutsFollowTheirDocksAndAnAreaSetDirectlyWins) {
    const Screen primary = addPrimaryScreen();
    EXPECT_EQ(primary.usable, (Rect{0, 25, 1440, 875}));
    int changes = 0;
    desktop->screens.subscribe([&] { ++changes; });

    SimWindow& dock = addDock({0, 850, 1440, 50}, StrutSide::bottom);
    desktop->queue.runDue();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(world().screen(primary.id)->usable, (Rect{0, 25, 1440, 825}));
    moveByHand(dock, {0, 800, 1440, 100});
    EXPECT_EQ(world().screen(primary.id)->usable, (Rect{0, 25, 1440, 775}));
    closeWindow(dock);
    EXPECT_EQ(world().screen(primary.id)->usable, (Rect{0, 25, 1440, 875}));

    world().setUsable(primary.id, Rect{0, 0, 1440, 900});
    EXPECT_EQ(world().screen(primary.id)->usable, (Rect{0, 0, 1440, 900}));
    EXPECT_EQ(changes, 1);  // the rest wait on the main queue
    desktop->queue.runDue();
    EXPECT_EQ(changes, 4);
}

TEST_F(SimWorldTest, SetFrameAnswersAsTheWindowAndItsWindowManagerDo) {
    struct Case {
        const char* what;
        std::function<void(sim::SimDesktop&, SimWindow&)> setup;
        Rect asked;
        std::optional<Rect> answer;
        Rect after;
    };
    const Rect start{100, 100, 600, 400};
    const Case cases[] = {
        {"it takes the frame", [](auto&, auto&) {}, {0, 25, 720, 875}, Rect{0, 25, 720, 875}, {0, 25, 720, 875}},
        {"a terminal takes whole cells",
         [](auto&, SimWindow& w) {
             w.hints = {{}, {9, 17}, {4, 30}};
         },
         {0, 25, 720, 875},
         Rect{0, 25, 715, 863},
         {0, 25, 715, 863}},
        {"one that ignores moves keeps its place",
         [](auto&, SimWindow& w) { w.ignoresMove = true; },
         {0, 25, 720, 875},
         Rect{100, 100, 720, 875},
         {100, 100, 720, 875}},
        {"a refusing window manager leaves it",
         [](auto&, SimWindow& w) { w.refusesFrames = true; },
         {0, 25, 720, 875},
         start,
         start},
        {"without a window manager nothing is asked",
         [](sim::SimDesktop& d, auto&) { d.session.runs = false; },
         {0, 25, 720, 875},
         std::nullopt,
         start},
    };
    for (const Case& c : cases) {
        sim::SimDesktop d;
        SimWindow& w = d.world.openWindow(10, start);
        c.setup(d, w);
        EXPECT_EQ(d.windows.setFrame(w.id, c.asked), c.answer) << c.what;
        EXPECT_EQ(w.frame, c.after) << c.what;
        ASSERT_EQ(d.windows.requests.size(), 1u) << c.what;
        EXPECT_EQ(d.windows.requests[0].asked, c.asked) << c.what;
    }
}

TEST_F(SimWorldTest, AWindowCanGoAwayBetweenTwoCalls) {
    SimWindow& w = openWindow(10, {100, 100, 600, 400});
    const WindowId id = w.id;
    w.maximized = true;
    w.callsLeft = 1;
    std::vector<WindowNotice::Kind> heard;
    windows().subscribe([&](const WindowNotice& n) { heard.push_back(n.kind); });

    const auto facts = windows().facts(id);
    ASSERT_TRUE(facts);
    EXPECT_TRUE(facts->maximized);
    EXPECT_EQ(windows().setFrame(id, {0, 0, 10, 10}), std::nullopt);
    EXPECT_EQ(world().window(id), nullptr);
    EXPECT_FALSE(windows().activate(id));
    desktop->queue.runDue();
    EXPECT_EQ(heard, std::vector<WindowNotice::Kind>{WindowNotice::went});
    EXPECT_EQ(frameRequests(), 1);

    SimWindow& next = openWindow(10, {100, 100, 600, 400});
    next.maximized = true;
    ASSERT_TRUE(windows().setFrame(next.id, {0, 25, 720, 875}));
    EXPECT_FALSE(next.maximized);  // restored first
    EXPECT_EQ(windows().byUserId(next.userId), next.id);
    EXPECT_EQ(windows().byUserId(next.id), std::nullopt);  // a WindowId is no X id
}

TEST_F(SimWorldTest, WindowAndApplicationNoticesComeInTheirOrderOnTheMainQueue) {
    addApp(10, "Editor", "editor");
    addApp(11, "Viewer");
    std::vector<std::string> heard;
    windows().subscribe([&](const WindowNotice& n) {
        const char* kinds[] = {"came", "went", "focused"};
        heard.push_back(std::string(kinds[n.kind]) + " " + std::to_string(n.window));
    });
    desktop->apps.subscribe([&](const AppNotice& n) {
        const char* kinds[] = {"launched", "activated", "terminated"};
        heard.push_back(std::string(kinds[n.kind]) + " " + n.app.appClass);
    });

    const WindowId e1 = openFocusedWindow(10, {0, 0, 500, 400}).id;
    const WindowId e2 = openFocusedWindow(10, {0, 0, 500, 400}).id;  // the same process: no activation
    const WindowId v = openWindow(11, {0, 0, 500, 400}).id;
    EXPECT_TRUE(heard.empty());  // nothing from inside the test's own calls
    EXPECT_EQ(desktop->apps.app(10)->instance, "editor");
    world().closeWindow(e2);  // the focus goes to the viewer, in front of the first editor window
    world().terminate(11);
    desktop->queue.runDue();
    const auto id = [](WindowId w) { return std::to_string(w); };
    EXPECT_EQ(heard,
              (std::vector<std::string>{"launched Editor", "came " + id(e1), "focused " + id(e1), "activated Editor",
                                        "came " + id(e2), "focused " + id(e2), "launched Viewer", "came " + id(v),
                                        "went " + id(e2), "focused " + id(v), "activated Viewer", "went " + id(v),
                                        "focused " + id(e1), "activated Editor", "terminated Viewer"}));
    ASSERT_EQ(desktop->apps.running().size(), 1u);
    EXPECT_EQ(desktop->apps.running()[0].pid, 10);
    EXPECT_FALSE(desktop->apps.app(11));
}

TEST_F(SimWorldTest, ADragMovesTheWindowBeforeTheProgramHearsOfIt) {
    SimWindow& w = openWindow(10, {100, 100, 600, 400});
    std::vector<DragEvent> heard;
    std::vector<Rect> framesSeen;
    desktop->drags.setHandler([&](const DragEvent& e) {
        heard.push_back(e);
        framesSeen.push_back(*windows().frame(e.window));
    });
    const Modifiers shift = Modifier::shift;

    ASSERT_TRUE(desktop->drags.begin(w.id, {140, 110}, shift));
    desktop->drags.stepBy(30, 20);
    desktop->drags.keys({});
    desktop->drags.end();
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[0].phase, DragEvent::begin);
    EXPECT_EQ(heard[1].pointer, (Point{170, 130}));
    EXPECT_EQ(heard[1].mods, shift);
    EXPECT_EQ(framesSeen[1], (Rect{130, 120, 600, 400}));
    EXPECT_EQ(heard[2].phase, DragEvent::keys);
    EXPECT_TRUE(heard[2].mods.empty());
    EXPECT_EQ(heard[3].startFrame, (Rect{100, 100, 600, 400}));

    // A resize from the left edge: the right edge stays, the width in whole steps.
    heard.clear();
    w.hints = {{}, {10, 10}, {0, 0}};
    desktop->drags.showsModifiers = false;
    ASSERT_TRUE(desktop->drags.beginResize(w.id, Edges{.left = true}, {130, 300}, shift));
    desktop->drags.stepBy(-25, 0);
    desktop->drags.keys({});  // a desktop that shows no keys sends no keys event either
    desktop->drags.end();
    EXPECT_EQ(w.frame, (Rect{110, 120, 620, 400}));
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_TRUE(heard[1].mods.empty());

    int ran = 0;
    desktop->drags.afterMoveEnds(1.0, [&] { ++ran; });
    desktop->advance(desktop->drags.moveEndsAfter / 2);
    EXPECT_EQ(ran, 0);
    desktop->advance(desktop->drags.moveEndsAfter);
    EXPECT_EQ(ran, 1);
}

TEST_F(SimWorldTest, HotKeysAreHeldOnceAndRefusedForTheirReasons) {
    const Shortcut left{KEY_LEFT, Modifier::ctrl | Modifier::alt};
    const Shortcut taken{KEY_1, Modifier::ctrl | Modifier::alt};
    desktop->hotKeys.taken.push_back(taken);
    desktop->hotKeys.missingKeys.push_back(KEY_F24);
    std::vector<std::uint32_t> pressed;
    desktop->hotKeys.setHandler([&](std::uint32_t id) { pressed.push_back(id); });

    const HoldResult held = desktop->hotKeys.hold(left, 7);
    ASSERT_TRUE(held);
    EXPECT_TRUE(desktop->hotKeys.isFree(left));  // the program's own hold counts as free
    EXPECT_FALSE(desktop->hotKeys.hold(left, 8));
    EXPECT_EQ(desktop->hotKeys.hold(taken, 9).refusal, HoldRefusal::taken);
    EXPECT_EQ(desktop->hotKeys.hold({KEY_F24, Modifier::super}, 9).refusal, HoldRefusal::noSuchKey);
    EXPECT_FALSE(desktop->hotKeys.isFree(taken));
    EXPECT_FALSE(desktop->hotKeys.isFree({KEY_F24, Modifier::super}));

    EXPECT_TRUE(press(left));
    EXPECT_FALSE(press({KEY_LEFT, Modifier::ctrl}));
    desktop->hotKeys.release(*held.token);
    EXPECT_FALSE(press(left));
    EXPECT_EQ(pressed, std::vector<std::uint32_t>{7});
}

}  // namespace
}  // namespace mavelorn
