// SPDX-License-Identifier: MIT
// What every window manager of the matrix must give a user, each in its stock settings: the hot
// keys (its own taken ones replaced by the offered free ones), zone 5 by key and by drag, maximize
// with a margin, the display move and its wrap, Arrange's order, the edge drag, app memory, and
// the program itself with its tray icon and offers.
//   conformance_tests --wm NAME [--edge-off] [gtest options]
// Without --edge-off the edge-drag case is left out: it runs on a desktop of its own with the
// window manager's own edge behaviour off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>

#include "appplacer/app_placer.h"
#include "backends/x11/x_mods.h"
#include "base/keys.h"
#include "drag_snap_fixture.h"
#include "model/presets.h"
#include "model/store.h"
#include "placement/action_runner.h"
#include "placement/geo.h"
#include "placement/window_engine.h"
#include "shortcuts/free_shortcuts.h"
#include "shortcuts/hot_keys.h"
#include "shortcuts/key_names.h"
#include "support/program.h"
#include "support/tray_icons.h"

namespace mavelorn::desktop {
namespace {

// Root 3360 by 1080: MAIN (1440 by 900, primary) at the left, RIGHT (1920 by 1080) beside it;
// the panel runs along the top of both.
const Rect mainUsable{0, 25, 1440, 875};
const Rect rightUsable{1440, 25, 1920, 1055};
const Box zone5{720, 463, 720, 437};  // of the factory layout on MAIN
const Box leftHalf{0, 25, 720, 875};

// What the key types on the test desktop's US layout; absent for none.
std::optional<std::uint32_t> usKeysymOf(KeyCode code) {
    const Key* k = Keys::byCode(code);
    if (!k || !k->usKeysym) return std::nullopt;
    return k->usKeysym;
}

const WindowManager& wm() { return *currentDesktop().stockWindowManager(); }

class Conformance : public DragSnapDesktop {
protected:
    void SetUp() override {
        DragSnapDesktop::SetUp();
        if (HasFatalFailure()) return;
        hotKeys = std::make_unique<HotKeyRegistry>(runner);
        placer = std::make_unique<AppPlacer>(engine);
    }
    void TearDown() override {
        placer.reset();
        hotKeys.reset();  // before the backend whose keys it holds
        DragSnapDesktop::TearDown();
    }

    // The hot keys as a user ends up with them: the factory ones, and in place of those the
    // window manager takes, the free ones the program offers.
    void registerAcceptingTheOffer() {
        hotKeys->registerAll();
        for (const auto& [action, alt] : FreeShortcuts::offer(hotKeys->refused(), Store::shared().settings))
            Store::shared().setBinding(alt, action);
        hotKeys->registerAll();
    }
    // Presses the action's current shortcut as a user does.
    void press(ActionID action) {
        const auto b = Store::shared().binding(action);
        ASSERT_TRUE(b) << action.rawValue();
        const auto key = usKeysymOf(b->key);
        ASSERT_TRUE(key);
        std::vector<std::uint32_t> mods;
        if (b->mods.has(Modifier::ctrl)) mods.push_back(Keysym::control);
        if (b->mods.has(Modifier::alt)) mods.push_back(Keysym::alt);
        if (b->mods.has(Modifier::shift)) mods.push_back(Keysym::shift);
        if (b->mods.has(Modifier::super)) mods.push_back(Keysym::super);
        x().chord(mods, *key);
    }
    bool outerBecomes(const Client& c, const Box& wanted) {
        return waitFor([&] { return x().outerBox(c.window) == wanted; });
    }
    std::string at(const Client& c) { return ::testing::PrintToString(x().outerBox(c.window)); }
    Box zoneOnMain(const Zone& z) {
        const Rect r = Geo::zoneFrame(z, mainUsable);
        return {int(r.x), int(r.y), int(r.width), int(r.height)};
    }

    // A client the program put into zone index of MAIN.
    Client& inZone(int index, const Box& from, TestClientOptions options = {}) {
        options.geometry = from;
        Client& c = open(options);
        engine.snapFocusedToZone(index, idOf(c.window));
        EXPECT_TRUE(outerBecomes(c, zoneOnMain(Store::shared().settings.zones[std::size_t(index)]))) << "at " << at(c);
        return c;
    }

    ActionRunner runner{engine};
    std::unique_ptr<HotKeyRegistry> hotKeys;
    std::unique_ptr<AppPlacer> placer;
};

TEST_F(Conformance, EachMonitorsUsableAreaLeavesOutThePanelOnIt) {
    auto screens = services().screens->screens();
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[0].usable, mainUsable);
    EXPECT_EQ(screens[1].usable, rightUsable);
}

TEST_F(Conformance, TheFactoryKeysItTakesAreTheKnownOnesAndTheOffersAreFreeHere) {
    hotKeys->registerAll();
    // Of the actions it takes, those registered at all (zones of the factory layout that are on).
    std::vector<std::string> known, refused;
    for (ActionID a : ActionID::allCases()) {
        const auto& taken = wm().takesFactoryKeys;
        const bool on = !a.numberedZone() || Store::shared().settings.zones[std::size_t(*a.numberedZone())].enabled;
        if (on && std::find(taken.begin(), taken.end(), a) != taken.end()) known.push_back(a.rawValue());
    }
    for (ActionID a : hotKeys->refused()) refused.push_back(a.rawValue());
    EXPECT_EQ(refused, known);
    for (ActionID a : ActionID::allCases()) {
        const auto alt = FreeShortcuts::alternative(a);
        if (!alt) continue;
        const auto key = usKeysymOf(alt->key);
        ASSERT_TRUE(key);
        EXPECT_FALSE(x().combinationTaken(*key, x11::xMask(alt->mods)))
            << KeyNames::describe(alt) << " for " << a.rawValue();
    }
    registerAcceptingTheOffer();
    EXPECT_TRUE(hotKeys->refused().empty());
}

// One row per key action whose result is a fixed frame on MAIN.
struct KeyCase {
    const char* name;
    ActionID action;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class ByKey : public Conformance, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ByKey, PutsTheFocusedWindowWhereItBelongs) {
    const ActionID action = GetParam().action;
    registerAcceptingTheOffer();
    Client& c = focusedClient({300, 200, 400, 300});
    const Zone z =
        action.zoneIndex() ? Store::shared().settings.zones[std::size_t(*action.zoneIndex())] : *action.fixedZone();
    press(action);
    EXPECT_TRUE(outerBecomes(c, zoneOnMain(z))) << "at " << at(c);
}

INSTANTIATE_TEST_SUITE_P(Keys, ByKey,
                         ::testing::Values(KeyCase{"LeftHalf", ActionID::leftHalf},
                                           KeyCase{"RightHalf", ActionID::rightHalf},
                                           KeyCase{"TopHalf", ActionID::topHalf},
                                           KeyCase{"BottomHalf", ActionID::bottomHalf},
                                           KeyCase{"Zone5", ActionID::zone5}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Conformance, MaximizeLeavesTheMargin) {
    Store::shared().settings.gap = 10;
    Store::shared().settings.margin = 8;
    registerAcceptingTheOffer();
    Client& c = focusedClient({300, 200, 400, 300});
    const auto before = x().outerBox(c.window);
    ASSERT_TRUE(before);
    press(ActionID::maximize);
    EXPECT_TRUE(outerBecomes(c, {8, 33, 1424, 859})) << "at " << at(c);
    press(ActionID::restore);
    EXPECT_TRUE(outerBecomes(c, *before)) << "at " << at(c);
}

TEST_F(Conformance, TheDisplayMoveKeepsTheRelativePlaceAndWrapsAround) {
    if (!wm().seesMonitorsWithoutOutputs) GTEST_SKIP() << wm().name << " keeps windows on the first monitor here";
    registerAcceptingTheOffer();
    Client& c = focusedClient({500, 300, 400, 300});
    (void)services().windows->setFrame(idOf(c.window), {360, 200, 720, 350});
    ASSERT_TRUE(outerBecomes(c, {360, 200, 720, 350})) << "at " << at(c);
    // A quarter across and a fifth down, half as wide and two fifths as high.
    press(ActionID::nextDisplay);
    EXPECT_TRUE(outerBecomes(c, {1920, 236, 960, 422})) << "at " << at(c);
    press(ActionID::nextDisplay);  // from the last display to the first
    EXPECT_TRUE(outerBecomes(c, {360, 200, 720, 350})) << "at " << at(c);
}

TEST_F(Conformance, ArrangeFillsTheZonesFrontToBack) {
    registerAcceptingTheOffer();
    Client& back = focusedClient({100, 150, 400, 300});
    Client& middle = focusedClient({300, 250, 400, 300});
    Client& front = focusedClient({500, 350, 400, 300});
    // The order the server shows, whatever the window manager writes in its lists.
    ASSERT_TRUE(waitFor([&] {
        const auto order = x().topLevelOrderOf({back.window, middle.window, front.window});
        return order == std::vector<xcb_window_t>{front.window, middle.window, back.window};
    }));
    press(ActionID::arrangeAll);
    const auto& zones = Store::shared().settings.zones;
    EXPECT_TRUE(outerBecomes(front, zoneOnMain(zones[0]))) << "front at " << at(front);
    EXPECT_TRUE(outerBecomes(middle, zoneOnMain(zones[1]))) << "middle at " << at(middle);
    EXPECT_TRUE(outerBecomes(back, zoneOnMain(zones[2]))) << "back at " << at(back);
}

// The trigger held before the press on the title bar, as the welcome teaches, or pressed once
// the move is under way.
enum class TriggerHeld { first, during };
void PrintTo(TriggerHeld t, std::ostream* os) { *os << (t == TriggerHeld::first ? "first" : "during"); }

class ByTrigger : public Conformance, public ::testing::WithParamInterface<TriggerHeld> {};

TEST_P(ByTrigger, ADragWithTheTriggerDropsIntoZoneFive) {
    // Where the window manager tiles Shift-drags itself, the user took the offered Ctrl.
    const bool ctrl = wm().shiftDragTiles;
    Store::shared().settings.dragTrigger = ctrl ? Modifier::ctrl : Modifier::shift;
    const std::uint32_t trigger = ctrl ? Keysym::control : Keysym::shift;
    // Each case presses somewhere else: two presses at one place in quick succession are a
    // double click to a window manager.
    const int shift = GetParam() == TriggerHeld::first ? 0 : 40;
    Client& c = open(clientAt(200 + shift, 150 + shift, 400, 300));
    if (GetParam() == TriggerHeld::first) {
        ASSERT_TRUE(grab(c.window, {trigger})) << "the window did not move; at " << at(c);
        // The zones show as soon as the window has gone a little way.
        const auto p = pointer();
        ASSERT_TRUE(p);
        x().pointerTo(p->x + 20, p->y + 10);
        ASSERT_TRUE(whileDragging([&] { return overlayShown() && tracker.tracking(); })) << "at " << at(c);
    } else {
        ASSERT_TRUE(grab(c.window)) << "at " << at(c);
        // The program asks for the keys once it has seen the move begin (the window gone a little
        // way): the key comes after.
        const auto p = pointer();
        ASSERT_TRUE(p);
        x().pointerTo(p->x + 20, p->y + 10);
        ASSERT_TRUE(whileDragging([&] { return parts().drags->hearsKeys(); })) << "at " << at(c);
        programCaughtUp();
        x().keyDown(trigger);
    }
    // The target follows the pointer; where the window manager lets the window lag or snap
    // to edges on the way does not matter.
    for (int i = 1; i <= 8; ++i) x().pointerTo(260 + (1000 - 260) * i / 8, 158 + (700 - 158) * i / 8);
    ASSERT_TRUE(whileDragging([&] { return targetIndex() == 4; })) << "at " << at(c);
    release();
    if (GetParam() == TriggerHeld::during) x().keyUp(trigger);
    EXPECT_TRUE(outerBecomes(c, zone5)) << "at " << at(c);
}

INSTANTIATE_TEST_SUITE_P(Trigger, ByTrigger, ::testing::Values(TriggerHeld::first, TriggerHeld::during),
                         [](const auto& i) { return std::string(i.param == TriggerHeld::first ? "First" : "During"); });

// Programs that draw their own title bar and, where a compositor shows it, a shadow they name in
// _GTK_FRAME_EXTENTS: GTK 3 names it once its window is shown, GTK 4 before. What the user sees of
// the window meets the zone's edges, against the screen's edges and inside the screen alike.
struct ToolkitCase {
    const char* name;
    std::vector<std::string> argv;
};
void PrintTo(const ToolkitCase& c, std::ostream* os) { *os << c.name; }

class ByToolkit : public Conformance, public ::testing::WithParamInterface<ToolkitCase> {};

TEST_P(ByToolkit, ASelfDecoratedWindowFillsItsZone) {
    registerAcceptingTheOffer();
    Client& app = launch(GetParam().argv);
    ASSERT_NE(app.window, xcb_window_t(XCB_WINDOW_NONE));
    // On the main monitor, wherever the window manager opened it.
    (void)services().windows->setFrame(idOf(app.window), {200, 150, 600, 500});
    ASSERT_TRUE(waitFor([&] {
        const auto seen = x().visibleBox(app.window);
        return seen && seen->x + seen->w <= mainUsable.width;
    })) << "at "
        << ::testing::PrintToString(x().visibleBox(app.window));
    x().activate(app.window);
    ASSERT_TRUE(waitFor([&] { return services().windows->focused() == idOf(app.window); }));
    const auto& zones = Store::shared().settings.zones;
    for (const auto& [action, zone] :
         {std::pair{ActionID(ActionID::zone1), zones[0]}, std::pair{ActionID(ActionID::zone5), zones[4]}}) {
        const Box wanted = zoneOnMain(zone);
        press(action);
        const auto within = [&] {
            const auto seen = x().visibleBox(app.window);
            return seen && std::abs(seen->x - wanted.x) <= 1 && std::abs(seen->y - wanted.y) <= 1 &&
                   std::abs(seen->x + seen->w - wanted.x - wanted.w) <= 1 &&
                   std::abs(seen->y + seen->h - wanted.y - wanted.h) <= 1;
        };
        EXPECT_TRUE(waitFor(within)) << action.rawValue() << ": wanted " << wanted << ", seen "
                                     << ::testing::PrintToString(x().visibleBox(app.window)) << " (shadow "
                                     << ::testing::PrintToString(x().cardinals(app.window, "_GTK_FRAME_EXTENTS"))
                                     << ")";
    }
}

// The Cairo renderer draws the same windows as GL, at a cost a loaded machine bears.
INSTANTIATE_TEST_SUITE_P(Toolkits, ByToolkit,
                         ::testing::Values(ToolkitCase{"Gtk3", {"env", "GSK_RENDERER=cairo", "gtk3-demo"}},
                                           ToolkitCase{"Gtk4", {"env", "GSK_RENDERER=cairo", "gtk4-demo"}}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Conformance, EdgeDragGivesTheLeftHalf) {
    Store::shared().settings.edgeSnap = true;
    Client& c = open(clientAt(500, 300, 400, 300));
    ASSERT_TRUE(grab(c.window));
    // The window may stop at the edge (resistance) while the pointer goes on: the pointer decides.
    for (int px : {400, 200, 60, 2}) x().pointerTo(px, 450);
    ASSERT_TRUE(whileDragging([&] { return target() == Rect(0, 25, 720, 875); }))
        << "dragging " << bool(tracker.tracking()) << ", target " << ::testing::PrintToString(target())
        << ", window at " << at(c);
    release();
    EXPECT_TRUE(outerBecomes(c, leftHalf)) << "at " << at(c);
}

TEST_F(Conformance, AnApplicationsNewWindowOpensInItsLastZone) {
    registerAcceptingTheOffer();
    placer->start();
    Client& first = focusedClient({300, 200, 400, 300});
    press(ActionID::zone2);
    const Box zone2 = zoneOnMain(Store::shared().settings.zones[1]);
    ASSERT_TRUE(outerBecomes(first, zone2)) << "at " << at(first);
    EXPECT_EQ(Store::shared().settings.appZones.at("MavelornTestClient"), 1);
    Client& second = open(clientAt(600, 500, 300, 200));
    EXPECT_TRUE(outerBecomes(second, zone2)) << "at " << at(second);
}

// ---- zones that work together ----------------------------------------------------------------

class Together : public Conformance {
protected:
    void SetUp() override {
        Conformance::SetUp();
        if (!HasFatalFailure() && wm().resizesByOutline) GTEST_SKIP() << wm().name << " resizes by an outline";
    }
    // Grabs the window's right side by the client's own grip there (as self-decorating programs
    // offer one), then moves right until the window manager resizes the window, past the few
    // pixels an edge may stick to a neighbour's (openbox's resistance). Where the pointer is
    // then, or none.
    std::optional<Box> grabRightSide(const Client& c) {
        const auto inner = x().clientBox(c.window);
        const auto start = x().outerBox(c.window);
        if (!inner || !start) return std::nullopt;
        const int px = inner->x + inner->w - 3, py = inner->y + inner->h / 2;
        // Focused first, as a window is that the user is about to resize: a press on a window
        // without the focus may go to the window manager alone.
        // A window manager busy on a loaded machine may drop the request: it is asked again.
        bool active = false;
        for (int attempt = 0; attempt < 4 && !active; ++attempt) {
            x().activate(c.window);
            active = waitFor([&] { return x().activeWindow() == c.window; }, 3.0);
        }
        if (!active) {
            ADD_FAILURE() << "never active";
            return std::nullopt;
        }
        x().pointerTo(px, py);
        // A hand moves on only after the press has done its work: the program has looked where
        // the pointer was, and the client has asked the window manager to resize it. A window
        // manager busy with the focus may keep a press from the client (marco on a loaded
        // machine): the hand lets go and presses again.
        for (int attempt = 0; attempt < 3; ++attempt) {
            const auto presses = parts().drags->presses();
            const int asked = x().messagesAbout(c.window, "_NET_WM_MOVERESIZE");
            x().button(1, true);
            if (waitFor(
                    [&] {
                        return parts().drags->presses() > presses &&
                               x().messagesAbout(c.window, "_NET_WM_MOVERESIZE") > asked;
                    },
                    3.0)) {
                for (int dx = 4; dx <= 40; dx += 4) {
                    x().pointerTo(px + dx, py);
                    if (waitFor([&] { return x().outerBox(c.window) != start; }, 1.0)) return Box{px + dx, py, 0, 0};
                }
                ADD_FAILURE() << "the window manager never resized it";
                x().button(1, false);
                return std::nullopt;
            }
            x().button(1, false);
            if (attempt == 2)
                ADD_FAILURE() << "pressed at " << px << "," << py << " three times: the program saw the last "
                              << parts().drags->presses() - presses << " times, the client asked "
                              << x().messagesAbout(c.window, "_NET_WM_MOVERESIZE") - asked << " times";
        }
        return std::nullopt;
    }
    // Moves the grabbed right side on, a few pixels a time as a hand does, each step once the
    // window has followed (or has had a moment to), until its right edge is at least at edge.
    bool dragRightSideTo(const Client& c, Box& pointer, int edge) {
        for (int i = 0; i < 200; ++i) {
            const auto before = x().outerBox(c.window);
            if (right(before) >= edge) return true;
            pointer.x += std::clamp(edge - right(before), 1, 8);
            x().pointerTo(pointer.x, pointer.y);
            waitFor([&] { return x().outerBox(c.window) != before; }, 0.5);
        }
        return false;
    }
    static int right(const std::optional<Box>& b) { return b ? b->x + b->w : -1; }
};

TEST_F(Together, TheSharedEdgeOfTwoSnappedWindowsMovesBothAndAThirdStays) {
    Client& a = inZone(3, {100, 550, 300, 200}, TestClientOptions().withGrips());  // the bottom left
    Client& b = inZone(4, {900, 550, 300, 200});                                   // the bottom right
    // In front of the right one with its left edge on the boundary, but never put there by the
    // program: a pager moved it.
    Client& c = open(clientAt(800, 600, 300, 150));
    ASSERT_TRUE(waitFor([&] { return x().outerBox(c.window).has_value(); }));
    (void)services().windows->setFrame(idOf(c.window), {720, 600, 300, 150});
    ASSERT_TRUE(outerBecomes(c, {720, 600, 300, 150})) << "at " << at(c);
    const auto third = x().outerBox(c.window);

    auto grabbed = grabRightSide(a);
    ASSERT_TRUE(grabbed) << "at " << at(a) << ", b at " << at(b);
    ASSERT_TRUE(dragRightSideTo(a, *grabbed, 810)) << "at " << at(a) << ", b at " << at(b);
    // The neighbour follows while the edge moves (a step or so behind, where the window manager
    // drops a request among many), unless the window manager holds its requests back meanwhile.
    if (wm().placesWhileResizing) {
        EXPECT_TRUE(waitFor([&] {
            const auto bb = x().outerBox(b.window);
            return bb && bb->x >= 780 && right(bb) == 1440;
        })) << "a at "
            << at(a) << ", b at " << at(b);
    }
    x().button(1, false);
    EXPECT_TRUE(waitFor([&] {
        const auto ab = x().outerBox(a.window), bb = x().outerBox(b.window);
        return !tracker.resizes().tracking() && bb && bb->x == right(ab) && right(bb) == 1440 && right(ab) >= 810;
    })) << "a at "
        << at(a) << ", b at " << at(b);
    EXPECT_EQ(x().outerBox(c.window), third) << "at " << at(c);
}

TEST_F(Together, AResizeWithTheTriggerHeldEndsOnAZoneEdge) {
    // Where the window manager does something of its own with Shift, the user took Ctrl.
    const bool ctrl = wm().shiftDragTiles || wm().shiftSticksToEdges;
    Store::shared().settings.dragTrigger = ctrl ? Modifier::ctrl : Modifier::shift;
    const std::uint32_t trigger = ctrl ? Keysym::control : Keysym::shift;
    Client& c = open(clientAt(100, 200, 500, 300).withGrips());
    ASSERT_TRUE(waitFor([&] { return x().outerBox(c.window).has_value(); }));
    x().keyDown(trigger);
    auto grabbed = grabRightSide(c);
    ASSERT_TRUE(grabbed) << "at " << at(c);
    // Short of the right edge of zone 2 of the factory layout, at 960.
    const bool there = dragRightSideTo(c, *grabbed, 945);
    const bool snapping = there && waitFor([&] {
                              const auto& t = tracker.resizes().tracking();
                              return t && t->snap && t->snap->snapped.right && t->snap->frame.maxX() == 960;
                          });
    x().button(1, false);
    x().keyUp(trigger);
    ASSERT_TRUE(snapping) << "at " << at(c);
    EXPECT_TRUE(waitFor([&] { return right(x().outerBox(c.window)) == 960; })) << "at " << at(c);
    // The overlay goes once the program has heard the release, which may come after the frame.
    EXPECT_TRUE(waitFor([&] { return !overlayShown(); }));
}

TEST_F(Conformance, TheNextWindowKeyFocusesEachWindowOfZoneOneInTurn) {
    // Not steady there yet on a loaded machine: now and then a turn's key is not acted on, or the
    // window manager does not take the activation; the cause is not known yet.
    if (wm().name == "mutter" || wm().name == "kwin")
        GTEST_SKIP() << wm().name << ": the turns do not hold on a loaded machine yet";
    registerAcceptingTheOffer();
    std::vector<const Client*> clients;
    for (int i = 0; i < 3; ++i) {
        const Client& c = focusedClient({200 + 60 * i, 300, 300, 200});
        const Box zone = zoneOnMain(Store::shared().settings.zones[0]);
        engine.snapFocusedToZone(0);
        // On a loaded machine mutter and KWin may still be placing a window this new and keep
        // its size while taking the corner; snapped again, it takes the zone. (The keys are
        // what this test is about.)
        if (!waitFor([&] { return x().outerBox(c.window) == zone; }, 3.0)) engine.snapFocusedToZone(0);
        ASSERT_TRUE(outerBecomes(c, zone)) << "at " << at(c);
        clients.push_back(&c);
    }
    // In the order the program takes them, from the one with the focus now (the last one).
    std::sort(clients.begin(), clients.end(),
              [&](const Client* p, const Client* q) { return idOf(p->window) < idOf(q->window); });
    const auto focused = services().windows->focused();
    const auto first =
        std::find_if(clients.begin(), clients.end(), [&](const Client* c) { return focused == idOf(c->window); });
    ASSERT_NE(first, clients.end());
    for (int turn = 1; turn <= 3; ++turn) {
        press(ActionID::nextInZone);
        const Client& next = *clients[std::size_t((first - clients.begin() + turn) % 3)];
        EXPECT_TRUE(waitFor([&] { return x().activeWindow() == next.window; }))
            << "turn " << turn << ": " << x().activeWindow() << " active; asked for "
            << x().messagesAbout(next.window, "_NET_ACTIVE_WINDOW") << " times";
        // Raised as well, and the program knows it has the focus, before the next press.
        ASSERT_TRUE(waitFor([&] {
            return services().windows->focused() == idOf(next.window) &&
                   x().topLevelOrderOf({clients[0]->window, clients[1]->window, clients[2]->window}).front() ==
                       next.window;
        }));
    }
}

// The program as a user starts it the first time: the one welcome with the offers this window
// manager calls for (ticked, accepted with Return), its icon in the tray, and the left half by its
// shortcut.
TEST_F(Conformance, TheProgramDocksInTheTrayAndAfterItsOffersEveryShortcutWorks) {
    // Some window managers let go of their keys for a moment now and then and take them again
    // (openbox); whoever asks in between (an earlier test's program) gets a key for good, and the
    // window manager takes it back only when told to reload. The program starts once the window
    // manager holds them, as a login finds it.
    auto held = [&] {
        return std::all_of(wm().takesFactoryKeys.begin(), wm().takesFactoryKeys.end(),
                           [&](ActionID a) { return x().factoryKeyTaken(a); });
    };
    if (!x().waitLooking(held, 2)) desktop().reloadWindowManager();
    for (ActionID a : wm().takesFactoryKeys)
        ASSERT_TRUE(x().waitLooking([&] { return x().factoryKeyTaken(a); }))
            << wm().name << " let go of the key of " << a.rawValue();
    Program program(desktop(), desktop().folder() + "/program");
    std::optional<Process> running = program.start();
    ASSERT_TRUE(running);
    auto answer = [&](const std::string& title) {
        std::vector<xcb_window_t> shown;
        EXPECT_TRUE(waitFor([&] { return (shown = shownWindows(x(), "Mavelorn", "Mavelorn")).size() == 1; }, 15))
            << title << "\n"
            << program.log();
        if (shown.size() != 1) return;
        x().activate(shown[0]);
        ASSERT_TRUE(waitFor([&] { return x().activeWindow() == shown[0]; })) << title;
        x().tapKeycode(x().keycode(0xff0d));  // Return: the default, first button
        EXPECT_TRUE(waitFor([&] { return shownWindows(x(), "Mavelorn", "Mavelorn").empty(); })) << title;
    };
    answer("welcome");
    EXPECT_TRUE(waitFor([&] { return trayIcons(x(), "Mavelorn").size() == 1; }, 15)) << program.log();

    // What it stored, once the last answer is saved, is what it now uses.
    std::optional<AppSettings> stored;
    auto asAnswered = [&] {
        stored = readSettings(program.settingsRecord());
        if (!stored || !stored->hasOnboarded) return false;
        if (stored->dragTrigger != (wm().shiftDragTiles ? Modifier::ctrl : Modifier::shift)) return false;
        Store::shared().settings = *stored;
        // Zones of the factory layout that are off get no hot key, so nothing was offered for them.
        return std::all_of(wm().takesFactoryKeys.begin(), wm().takesFactoryKeys.end(), [](ActionID a) {
            const bool on = !a.numberedZone() || Store::shared().settings.zones[std::size_t(*a.numberedZone())].enabled;
            return !on || Store::shared().binding(a) == FreeShortcuts::alternative(a);
        });
    };
    EXPECT_TRUE(x().waitLooking(asAnswered, 5)) << program.settingsRecord();

    // Saved first, then grabbed: the press waits until the program holds the combination.
    const auto b = Store::shared().binding(ActionID::leftHalf);
    ASSERT_TRUE(b);
    const auto key = usKeysymOf(b->key);
    ASSERT_TRUE(key);
    EXPECT_TRUE(x().waitLooking([&] { return x().combinationTaken(*key, x11::xMask(b->mods)); }, 10)) << program.log();
    Client& c = open(clientAt(200, 200, 600, 400));
    x().activate(c.window);
    ASSERT_TRUE(waitFor([&] { return x().activeWindow() == c.window; }));
    press(ActionID::leftHalf);
    EXPECT_TRUE(outerBecomes(c, leftHalf)) << "at " << at(c) << "\n" << program.log();
    running->stop();
}

}  // namespace
}  // namespace mavelorn::desktop

int main(int argc, char** argv) {
    using namespace mavelorn::desktop;
    DesktopOptions o;
    o.width = 3360;
    o.height = 1080;
    o.monitors = {{"MAIN", 0, 0, 1440, 900, true}, {"RIGHT", 1440, 0, 1920, 1080, false}};
    std::vector<char*> rest = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--wm") == 0 && i + 1 < argc && windowManager(argv[i + 1])) {
            o.stockWindowManager = argv[++i];
        } else if (std::strcmp(argv[i], "--edge-off") == 0) {
            o.edgeOff = true;
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (o.stockWindowManager.empty()) {
        std::fprintf(stderr, "usage: %s --wm NAME [--edge-off] [gtest options]; NAME one of %s\n", argv[0],
                     windowManagerNames().c_str());
        return 2;
    }
    // The edge case needs the window manager's own edge behaviour off, the others its stock one.
    static std::string filter = o.edgeOff ? "--gtest_filter=*EdgeDrag*" : "--gtest_filter=-*EdgeDrag*";
    rest.insert(rest.begin() + 1, filter.data());
    int n = static_cast<int>(rest.size());
    return runDesktopTests(n, rest.data(), o);
}
