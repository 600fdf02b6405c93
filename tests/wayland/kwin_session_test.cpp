// SPDX-License-Identifier: MIT
// The program in a headless KWin Wayland session, started as a session starts it: hot keys, the
// drag, the app memory, the tray icon and its bridge's life, on native Wayland and X windows.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "model/action_id.h"
#include "model/stored_json.h"
#include "support/kwin_program.h"

namespace mavelorn::wayland {

namespace {

bool bridgeGone() {
    return session->waitFor(
        [] { return !session->scriptLoaded(bridgePlugin) && session->shortcutNames(shortcutPrefix).isEmpty(); });
}

// One window of each kind, opened once for the scenarios that move them.
struct Windows {
    std::optional<desktop::Process> wayland, x11;
};

}  // namespace

class KWinSessionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Edge snapping on; the trigger stays Shift, which KWin never shows during a move.
        program_ = new Program(nlohmann::json{{"edgeSnap", true}});
        ASSERT_TRUE(program_->start()) << program_->log();
        windows_ = new Windows;
        windows_->wayland = session->openWaylandWindow("native window", "mavelorn-wayland-client");
        windows_->x11 = session->openX11Window("xwayland window", "MavelornXClient");
        ASSERT_TRUE(windows_->wayland && windows_->x11);
    }
    static void TearDownTestSuite() {
        delete windows_;
        windows_ = nullptr;
        if (program_) program_->stop();
        delete program_;
        program_ = nullptr;
    }

    static Program* program_;
    static Windows* windows_;
};

Program* KWinSessionTest::program_ = nullptr;
Windows* KWinSessionTest::windows_ = nullptr;

// Each hot key on each kind of window, from wherever the window was.
struct KeyCase {
    const char* name;
    unsigned key;
    std::function<Frame()> expected;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class HotKeyTest : public KWinSessionTest, public ::testing::WithParamInterface<std::tuple<KeyCase, const char*>> {};

TEST_P(HotKeyTest, PutsTheActiveWindowInPlace) {
    const auto& [c, title] = GetParam();
    ASSERT_TRUE(session->activate(title));
    session->input().chord(with(ctrlAlt, c.key));
    EXPECT_TRUE(session->waitForFrame(title, c.expected())) << c.name << ": " << session->windowTitled(title)->frame;
}

const KeyCase keyCases[] = {
    {"leftHalf", Key::left,
     [] {
         return Frame{0, 0, 720, 900};
     }},
    {"zone1", Key::digit1, [] { return zoneFrame(0); }},
    {"rightHalf", Key::right,
     [] {
         return Frame{720, 0, 720, 900};
     }},
    {"maximize", Key::enter,
     [] {
         return Frame{0, 0, 1440, 900};
     }},
    {"zone5", Key::digit1 + 4, [] { return zoneFrame(4); }},
};

TEST_F(KWinSessionTest, CentreKeepsTheSizeAndRestoreUndoesEverySnap) {
    for (const char* title : {"native window", "xwayland window"}) {
        SCOPED_TRACE(title);
        ASSERT_TRUE(session->activate(title));
        const Frame before = session->windowTitled(title)->frame;
        session->input().chord(with(ctrlAlt, Key::left));
        ASSERT_TRUE(session->waitForFrame(title, {0, 0, 720, 900}));
        session->input().chord(with(ctrlAlt, Key::c));
        const Frame centred{(1440 - 720) / 2, 0, 720, 900};
        EXPECT_TRUE(session->waitForFrame(title, centred)) << session->windowTitled(title)->frame;
        session->input().chord(with(ctrlAlt, Key::backspace));
        EXPECT_TRUE(session->waitForFrame(title, before)) << session->windowTitled(title)->frame << " not " << before;
    }
}

TEST_F(KWinSessionTest, ArrangeFillsTheZonesFrontToBack) {
    ASSERT_TRUE(session->activate("xwayland window"));
    ASSERT_TRUE(session->activate("native window"));
    session->input().chord(with(ctrlAlt, Key::a));
    EXPECT_TRUE(session->waitForFrame("native window", zoneFrame(0))) << session->windowTitled("native window")->frame;
    EXPECT_TRUE(session->waitForFrame("xwayland window", zoneFrame(1)))
        << session->windowTitled("xwayland window")->frame;
}

TEST_F(KWinSessionTest, DraggingToTheLeftEdgeGivesTheLeftHalf) {
    for (const char* title : {"native window", "xwayland window"}) {
        SCOPED_TRACE(title);
        ASSERT_TRUE(session->activate(title));
        // Away from the edge first: centred.
        const Frame f = session->windowTitled(title)->frame;
        session->input().chord(with(ctrlAlt, Key::c));
        ASSERT_TRUE(session->waitForFrame(title, {(1440 - f.w) / 2, (900 - f.h) / 2, f.w, f.h}))
            << session->windowTitled(title)->frame << " from " << f << "; native window at "
            << session->windowTitled("native window")->frame << "\n"
            << program_->log();
        // A few points in from the edge: KWin's own tiling waits for the edge itself.
        session->dragTitleBar(title, 3, 450);
        EXPECT_TRUE(session->waitForFrame(title, {0, 0, 720, 900})) << session->windowTitled(title)->frame;
    }
}

TEST_F(KWinSessionTest, NewWindowsOfARememberedApplicationOpenInItsZone) {
    auto first = session->openWaylandWindow("remembered one", "mavelorn-remembered");
    ASSERT_TRUE(first);
    ASSERT_TRUE(session->activate("remembered one"));
    session->input().chord(with(ctrlAlt, Key::digit1 + 2));
    ASSERT_TRUE(session->waitForFrame("remembered one", zoneFrame(2)));
    auto second = session->openWaylandWindow("remembered two", "mavelorn-remembered");
    ASSERT_TRUE(second);
    EXPECT_TRUE(session->waitForFrame("remembered two", zoneFrame(2)))
        << session->windowTitled("remembered two")->frame;

    auto x1 = session->openX11Window("remembered x one", "MavelornRememberedX");
    ASSERT_TRUE(x1);
    ASSERT_TRUE(session->activate("remembered x one"));
    session->input().chord(with(ctrlAlt, Key::digit1 + 3));
    ASSERT_TRUE(session->waitForFrame("remembered x one", zoneFrame(3)));
    auto x2 = session->openX11Window("remembered x two", "MavelornRememberedX");
    ASSERT_TRUE(x2);
    EXPECT_TRUE(session->waitForFrame("remembered x two", zoneFrame(3)))
        << session->windowTitled("remembered x two")->frame;
    for (auto* p : {&*first, &*second, &*x1, &*x2}) p->stop();
    ASSERT_TRUE(session->waitFor([] { return !session->windowTitled("remembered x two"); }));
}

// The command interface: the executable's commands over the socket and the calls on the bus.
TEST_F(KWinSessionTest, CommandsMoveBothKindsOfWindow) {
    ASSERT_TRUE(session->activate("native window"));
    EXPECT_EQ(program_->command({"action", "leftHalf"}), 0);
    EXPECT_TRUE(session->waitForFrame("native window", {0, 0, 720, 900}));
    // An Xwayland window by its X id, as scripts name windows; the focus stays where it is.
    const std::uint64_t xid = session->windowTitled("xwayland window")->xid;
    ASSERT_NE(xid, 0u);
    EXPECT_EQ(program_->command({"snap", "2", "--window", std::to_string(xid)}), 0);
    EXPECT_TRUE(session->waitForFrame("xwayland window", zoneFrame(1)));
    EXPECT_TRUE(session->windowTitled("native window")->active);
    // The same over the bus.
    EXPECT_TRUE(session->callProgram("Snap", {3, QVariant::fromValue<qulonglong>(0)}));
    EXPECT_TRUE(session->waitForFrame("native window", zoneFrame(2)));
    const auto status = program_->commandOutput({"status", "--json"});
    ASSERT_TRUE(status);
    EXPECT_EQ(nlohmann::json::parse(*status).value("windowManager", ""), "KWin") << *status;
}

// A panel on Xwayland along the top that grows: its room leaves the zones, under KWin 6 too,
// where KWin tells scripts of no change of the usable areas.
TEST_F(KWinSessionTest, APanelThatGrowsTakesItsRoomFromTheZones) {
    auto panel = session->openX11Panel("growing panel", 30);
    ASSERT_TRUE(panel);
    if (!session->waitFor([] { return session->usableTop() == 30; }, 3)) {
        panel->stop();
        GTEST_SKIP() << "this KWin keeps no room for a panel on Xwayland (KWin 6.7 does so for Wayland panels alone)";
    }
    ASSERT_TRUE(session->activate("native window"));
    session->input().chord(with(ctrlAlt, Key::left));
    EXPECT_TRUE(session->waitForFrame("native window", {0, 30, 720, 870}))
        << session->windowTitled("native window")->frame;
    // As a panel grows: it reserves more room, and KWin gives it its new size.
    ASSERT_TRUE(session->growPanel("growing panel", 60));
    session->input().chord(with(ctrlAlt, Key::right));
    EXPECT_TRUE(session->waitForFrame("native window", {720, 60, 720, 840}))
        << session->windowTitled("native window")->frame;
    panel->stop();
    ASSERT_TRUE(session->waitFor([] { return !session->windowTitled("growing panel"); }));
    session->input().chord(with(ctrlAlt, Key::left));
    EXPECT_TRUE(session->waitForFrame("native window", {0, 0, 720, 900}))
        << session->windowTitled("native window")->frame;
}

INSTANTIATE_TEST_SUITE_P(KWin, HotKeyTest,
                         ::testing::Combine(::testing::ValuesIn(keyCases),
                                            ::testing::Values("native window", "xwayland window")),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::string(std::get<1>(info.param)) == "native window" ? "_Wayland" : "_X11");
                         });

// Drags with the zones shown on every move, the trigger that works where KWin shows no keys.
class KWinDragTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        program_ = new Program(nlohmann::json{{"dragTrigger", "always"}});
        ASSERT_TRUE(program_->start()) << program_->log();
    }
    static void TearDownTestSuite() {
        program_->stop();
        delete program_;
        program_ = nullptr;
    }
    static Program* program_;
};
Program* KWinDragTest::program_ = nullptr;

TEST_F(KWinDragTest, ATitleBarDragDropsIntoZoneFiveUnderTheOverlay) {
    auto wayland = session->openWaylandWindow("dragged native", "mavelorn-dragged");
    auto x11 = session->openX11Window("dragged x", "MavelornDragged");
    ASSERT_TRUE(wayland && x11);
    const Frame zone = zoneFrame(4);
    for (const char* title : {"dragged native", "dragged x"}) {
        SCOPED_TRACE(title);
        ASSERT_TRUE(session->activate(title));
        session->dragTitleBar(title, zone.x + zone.w / 2.0, zone.y + zone.h / 2.0, true);
        // The overlay covers the output, above every window, and never takes the focus.
        ASSERT_TRUE(session->waitFor([] {
            const auto o = session->windowTitled("Mavelorn overlay");
            return o && o->keepAbove && o->frame == Frame{0, 0, 1440, 900};
        })) << (session->windowTitled("Mavelorn overlay") ? "misplaced" : "no overlay");
        EXPECT_FALSE(session->windowTitled("Mavelorn overlay")->active);
        EXPECT_TRUE(session->windowTitled(title)->active);
        session->input().button(false);
        EXPECT_TRUE(session->waitForFrame(title, zone)) << session->windowTitled(title)->frame;
    }
}

// Zones that work together: resizes with their neighbours and onto zone edges, and the windows
// of a zone in turn. KWin shows no keys, so the zones are on for every resize, as for every move.
class KWinZonesTest : public KWinDragTest {
protected:
    static int right(const Frame& f) { return f.x + f.w; }
    // A window the program put into zone index by its key.
    static bool snapped(const std::string& title, int index) {
        return session->activate(title) && (session->input().chord(with(ctrlAlt, Key::digit1 + unsigned(index))),
                                            session->waitForFrame(title, zoneFrame(index)));
    }
    // Grabs the window as KWin resizes it by the mouse (Super and the right button, in its right
    // third, half way down), and moves the pointer right a few pixels a time, each step once
    // KWin has resized the window (or has had a moment to), until its right edge is at least
    // at edge. The button stays down.
    static bool resizeRightTo(const std::string& title, int edge) {
        const auto w = session->windowTitled(title);
        if (!w) return false;
        double px = w->frame.x + w->frame.w * 0.85, py = w->frame.y + w->frame.h / 2.0;
        session->input().pointerTo(px, py);
        session->input().keyDown(Key::super);
        session->input().button(true, Key::buttonRight);
        for (int i = 0; i < 200; ++i) {
            const Frame before = session->windowTitled(title)->frame;
            if (right(before) >= edge) return true;
            px += std::clamp(edge - right(before), 1, 8);
            session->input().pointerTo(px, py);
            session->waitFor([&] { return session->windowTitled(title)->frame != before; }, 0.5);
        }
        return false;
    }
    static void letGo() {
        session->input().button(false, Key::buttonRight);
        session->input().keyUp(Key::super);
    }
};

TEST_F(KWinZonesTest, TheSharedEdgeOfTwoSnappedWindowsMovesBothAndAThirdStays) {
    auto a = session->openWaylandWindow("left of the edge", "mavelorn-edge-left");
    auto b = session->openX11Window("right of the edge", "MavelornEdgeRight");
    auto c = session->openWaylandWindow("never snapped", "mavelorn-never-snapped");
    ASSERT_TRUE(a && b && c);
    ASSERT_TRUE(snapped("left of the edge", 3));
    ASSERT_TRUE(snapped("right of the edge", 4));
    // In front of the right one with its left edge on the boundary, placed by KWin's own hand.
    ASSERT_TRUE(
        session->evaluate("var list = v6 ? workspace.windowList() : workspace.clientList();\n"
                          "for (var i = 0; i < list.length; i++) if (list[i].caption === \"never snapped\")\n"
                          "    list[i].frameGeometry = {x: 720, y: 500, width: 300, height: 200};\n"
                          "done(true);"));
    ASSERT_TRUE(session->waitForFrame("never snapped", {720, 500, 300, 200}));

    EXPECT_TRUE(resizeRightTo("left of the edge", 810));
    // The neighbour follows while the edge moves.
    EXPECT_TRUE(session->waitFor([] {
        return session->windowTitled("right of the edge")->frame.x >= 780 &&
               right(session->windowTitled("right of the edge")->frame) == 1440;
    })) << session->windowTitled("right of the edge")->frame;
    letGo();
    EXPECT_TRUE(session->waitFor([] {
        const Frame l = session->windowTitled("left of the edge")->frame;
        const Frame r = session->windowTitled("right of the edge")->frame;
        return right(l) >= 810 && r.x == right(l) && right(r) == 1440;
    })) << session->windowTitled("left of the edge")->frame
        << " and " << session->windowTitled("right of the edge")->frame;
    EXPECT_EQ(session->windowTitled("never snapped")->frame, (Frame{720, 500, 300, 200}));
    for (auto* p : {&*a, &*b, &*c}) p->stop();
}

TEST_F(KWinZonesTest, AResizeEndsOnAZoneEdge) {
    auto w = session->openWaylandWindow("resized onto an edge", "mavelorn-resized");
    ASSERT_TRUE(w);
    ASSERT_TRUE(session->activate("resized onto an edge"));
    ASSERT_TRUE(
        session->evaluate("var list = v6 ? workspace.windowList() : workspace.clientList();\n"
                          "for (var i = 0; i < list.length; i++) if (list[i].caption === \"resized onto an edge\")\n"
                          "    list[i].frameGeometry = {x: 100, y: 100, width: 500, height: 300};\n"
                          "done(true);"));
    ASSERT_TRUE(session->waitForFrame("resized onto an edge", {100, 100, 500, 300}));
    // Short of the right edge of zone 2, at 960.
    EXPECT_TRUE(resizeRightTo("resized onto an edge", 945));
    letGo();
    EXPECT_TRUE(session->waitFor([] { return right(session->windowTitled("resized onto an edge")->frame) == 960; }))
        << session->windowTitled("resized onto an edge")->frame;
    w->stop();
}

TEST_F(KWinZonesTest, TheNextWindowKeyFocusesEachWindowOfZoneOneInTurn) {
    std::vector<desktop::Process> windows;
    const std::vector<std::string> titles = {"zone one first", "zone one second", "zone one third"};
    for (const std::string& t : titles) {
        auto p = session->openWaylandWindow(t, "mavelorn-zone-one");
        ASSERT_TRUE(p);
        windows.push_back(std::move(*p));
        ASSERT_TRUE(snapped(t, 0));
    }
    // Whatever order the program keeps them in, each comes in turn and the first comes back.
    ASSERT_TRUE(session->activate(titles[0]));
    std::vector<std::string> seen;
    for (int turn = 0; turn < 3; ++turn) {
        const std::string before = seen.empty() ? titles[0] : seen.back();
        session->input().chord(with(ctrlAlt, Key::pageDown));
        std::string now;
        ASSERT_TRUE(session->waitFor([&] {
            for (const std::string& t : titles)
                if (t != before && session->windowTitled(t)->active) now = t;
            return !now.empty();
        })) << "turn "
            << turn;
        seen.push_back(now);
    }
    EXPECT_EQ(seen.back(), titles[0]);
    EXPECT_NE(seen[0], seen[1]);
    for (auto& p : windows) p.stop();
}

TEST(KWinTray, TheIconAppearsThroughStatusNotifierItem) {
    const QStringList before = session->trayItems();
    Program p;
    ASSERT_TRUE(p.start()) << p.log();
    QString item;
    ASSERT_TRUE(session->waitFor([&] {
        for (const QString& i : session->trayItems())
            if (!before.contains(i) && session->trayItemProperty(i, "Status").isValid()) item = i;
        return !item.isEmpty();
    })) << p.log();
    EXPECT_EQ(session->trayItemProperty(item, "Status").toString().toStdString(), "Active");
    // The menu the user opens from the icon is offered over D-Bus as well.
    EXPECT_TRUE(session->trayItemProperty(item, "Menu").isValid());
    p.stop();
}

// A key that one of KWin's own shortcuts holds stays KWin's: the program's binding is refused.
TEST(KWinShortcuts, AKeyKWinHoldsStaysKWins) {
    constexpr int altTab = 0x08000000 | 0x01000001;  // Qt's Alt and Tab
    ASSERT_TRUE(session->shortcutKeys("Walk Through Windows").contains(altTab));
    // Zone 1 on Alt+Tab, the others as they come, in the record's stored form.
    nlohmann::json bindings;
    for (ActionID a : ActionID::allCases()) bindings[a.rawValue()] = StoredJSON::shortcutJSON(a.factoryShortcut());
    bindings["zone1"] = StoredJSON::shortcutJSON({15, Modifier::alt});
    Program p(nlohmann::json{{"bindings", bindings}});
    ASSERT_TRUE(p.start()) << p.log();
    QString zone1;
    for (const QString& n : session->shortcutNames(shortcutPrefix))
        if (n.endsWith("-0")) zone1 = n;
    EXPECT_FALSE(session->shortcutKeys(zone1).contains(altTab));
    EXPECT_TRUE(session->shortcutKeys("Walk Through Windows").contains(altTab));
    // The status tells which.
    const auto status = p.commandOutput({"status", "--json"});
    ASSERT_TRUE(status);
    const auto taken = nlohmann::json::parse(*status).value("takenShortcuts", nlohmann::json::array());
    EXPECT_EQ(taken.size(), 1u) << *status;
    EXPECT_NE(status->find("zone1"), std::string::npos) << *status;
    // The others still have theirs.
    QString leftHalf;
    for (const QString& n : session->shortcutNames(shortcutPrefix))
        if (n.endsWith("-9")) leftHalf = n;
    EXPECT_TRUE(session->shortcutKeys(leftHalf).contains(0x04000000 | 0x08000000 | 0x01000012));
    p.stop();
}

// The bridge's life: one per program, gone when the program quits or dies, replaced when a
// program finds one left behind.
TEST(KWinBridgeLife, QuittingLeavesNoBridgeAndNoShortcuts) {
    Program p;
    ASSERT_TRUE(p.start()) << p.log();
    EXPECT_EQ(p.stop(), 0) << p.log();
    EXPECT_TRUE(bridgeGone()) << session->shortcutNames(shortcutPrefix).join(",").toStdString();
}

TEST(KWinBridgeLife, ACrashedProgramsBridgeIsUnloaded) {
    Program p;
    ASSERT_TRUE(p.start()) << p.log();
    p.kill();
    EXPECT_TRUE(bridgeGone()) << session->shortcutNames(shortcutPrefix).join(",").toStdString();
}

TEST(KWinBridgeLife, AKWinThatDoesNotAnswerDoesNotHoldUpQuitting) {
    Program p;
    ASSERT_TRUE(p.start()) << p.log();
    session->freeze(true);
    // Ended by itself within the bound of the polite request, not by the kill after it.
    const int status = p.stop();
    session->freeze(false);
    EXPECT_EQ(status, 0) << p.log();
    // What it asked for on the way out reaches KWin when KWin wakes.
    EXPECT_TRUE(bridgeGone()) << session->shortcutNames(shortcutPrefix).join(",").toStdString();
}

TEST(KWinBridgeLife, AFrozenKWinHoldsUpCommandsOnceAndGetsTheKeysBack) {
    Program p;
    ASSERT_TRUE(p.start()) << p.log();
    session->freeze(true);
    // A layout change registers every hot key anew: against a KWin that does not answer, the
    // first wait runs out and the rest are not tried, so the command is answered in its bound.
    EXPECT_EQ(p.command({"layout", "Halves"}), 0) << p.log();
    EXPECT_EQ(p.command({"layout"}), 0);
    session->freeze(false);
    // Once KWin runs again the program hears from it and registers its keys again.
    QString leftHalf;
    EXPECT_TRUE(session->waitFor([&] {
        for (const QString& n : session->shortcutNames(shortcutPrefix))
            if (n.endsWith("-9") && session->shortcutKeys(n).contains(0x04000000 | 0x08000000 | 0x01000012))
                return true;
        return false;
    }));
    p.stop();
    EXPECT_TRUE(bridgeGone());
}

TEST(KWinBridgeLife, AStaleBridgeIsReplacedAndItsKeysFreed) {
    // What a copy that died without its keeper would leave: a script under the bridge's name
    // and a shortcut holding one of the program's keys.
    const std::string stale = session->folder() + "/stale-bridge.js";
    std::ofstream(stale) << "registerShortcut(\"mavelorn-stale\", \"stale\", \"Ctrl+Alt+Left\", function() {});\n";
    ASSERT_TRUE(session->loadScript(stale, bridgePlugin));
    ASSERT_TRUE(session->waitFor([] { return !session->shortcutNames(QStringLiteral("mavelorn-stale")).isEmpty(); }));

    Program p;
    ASSERT_TRUE(p.start()) << p.log();
    EXPECT_TRUE(session->shortcutNames(QStringLiteral("mavelorn-stale")).isEmpty());
    auto w = session->openWaylandWindow("after a stale bridge", "mavelorn-stale-test");
    ASSERT_TRUE(w);
    ASSERT_TRUE(session->activate("after a stale bridge"));
    session->input().chord(with(ctrlAlt, Key::left));
    EXPECT_TRUE(session->waitForFrame("after a stale bridge", {0, 0, 720, 900}));
    p.stop();
    EXPECT_TRUE(bridgeGone());
}

}  // namespace mavelorn::wayland

int main(int argc, char** argv) { return mavelorn::wayland::runKWinTests(argc, argv, 1); }
