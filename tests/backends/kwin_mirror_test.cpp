// SPDX-License-Identifier: MIT
// The plain parts of the KWin backend: the mirror of the bridge's reports (what each report changes,
// which notices it gives, what a malformed or early report leaves alone), the seams' questions of
// it, and shortcuts as KWin keys.
#include "backends/kwin/kwin_mirror.h"

#include <gtest/gtest.h>

#include "backends/kwin/kwin_drags.h"
#include "backends/kwin/kwin_keys.h"
#include "backends/kwin/kwin_views.h"

namespace mavelorn::kwin {
namespace {

using json = nlohmann::json;

json window(const std::string& id, int pid, int x = 0, std::string kind = "normal") {
    return {{"id", id},    {"pid", pid}, {"cls", "app" + std::to_string(pid)},
            {"title", id}, {"x", x},     {"y", 0},
            {"w", 400},    {"h", 300},   {"kind", kind}};
}

json hello(std::vector<json> windows, std::vector<std::string> stack = {}, std::string active = "") {
    return {{"k", "hello"},
            {"api", 5},
            {"token", "t"},
            {"windows", windows},
            {"outputs", json::array({{{"name", "A"},
                                      {"x", 0},
                                      {"y", 0},
                                      {"w", 1440},
                                      {"h", 900},
                                      {"ux", 0},
                                      {"uy", 30},
                                      {"uw", 1440},
                                      {"uh", 870}}})},
            {"stack", stack},
            {"active", active}};
}

std::vector<Notice::Kind> kinds(const std::vector<Notice>& ns) {
    std::vector<Notice::Kind> out;
    for (const Notice& n : ns) out.push_back(n.kind);
    return out;
}

WindowId idOf(const Mirror& m, const std::string& kwinId) { return m.windowByKWinId(kwinId)->facts.id; }

TEST(KWinMirror, HelloGivesWindowsOutputsStackingAndFocus) {
    Mirror m;
    const auto n = m.apply(hello({window("a", 10), window("b", 11)}, {"b", "a"}, "a"));
    EXPECT_EQ(kinds(n), (std::vector{Notice::hello, Notice::windowAdded, Notice::windowAdded}));
    ASSERT_TRUE(m.live());
    ASSERT_EQ(m.outputs().size(), 1u);
    EXPECT_EQ(m.outputs()[0].usable.y, 30);
    const auto top = m.topFirst();
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0]->id, "a");  // the stack comes bottom first
    EXPECT_EQ(m.activeWindow(), idOf(m, "a"));
}

TEST(KWinMirror, ARecordGivesTheWindowsFacts) {
    Mirror m;
    m.apply(hello({}));
    json w = window("a", 10, 20);
    w.update({{"name", "inst"},
              {"kind", "dialog"},
              {"transient", true},
              {"minimized", true},
              {"fullScreen", true},
              {"maximized", true},
              {"keepAbove", true},
              {"opacity", 0.5},
              {"minW", 100},
              {"minH", 80},
              {"incW", 6},
              {"incH", 13},
              {"baseW", 4},
              {"baseH", 2},
              {"xid", 0x400001},
              {"frameXid", 0x200004}});
    m.apply({{"k", "win"}, {"w", w}});
    const WindowRecord* r = m.windowByKWinId("a");
    ASSERT_NE(r, nullptr);
    const WindowFacts& f = r->facts;
    EXPECT_EQ(f.pid, 10);
    EXPECT_EQ(f.appClass, "app10");
    EXPECT_EQ(f.instance, "inst");
    EXPECT_EQ(f.title, "a");
    EXPECT_EQ(f.kind, WindowKind::dialog);
    EXPECT_TRUE(f.transient && f.minimized && f.fullscreen && f.maximized && f.above);
    EXPECT_FALSE(f.below);
    EXPECT_EQ(f.opacity, 0.5);
    EXPECT_EQ(f.frame, (Rect{20, 0, 400, 300}));
    EXPECT_EQ(f.hints, (SizeHints{{100, 80}, {6, 13}, {4, 2}}));
    EXPECT_EQ(r->xid, 0x400001u);
    EXPECT_EQ(r->frameXid, 0x200004u);
}

// KWin's window types as the bridge names them; a name it does not know is an ordinary window.
TEST(KWinMirror, KindsByName) {
    const std::pair<const char*, WindowKind> rows[] = {
        {"normal", WindowKind::normal},
        {"dialog", WindowKind::dialog},
        {"utility", WindowKind::utility},
        {"menu", WindowKind::menu},
        {"splash", WindowKind::splash},
        {"dock", WindowKind::dock},
        {"notification", WindowKind::notification},
        {"desktop", WindowKind::desktop},
        {"sideways", WindowKind::normal},
    };
    for (const auto& [name, kind] : rows) {
        Mirror m;
        m.apply(hello({window("a", 10, 0, name)}));
        EXPECT_EQ(m.windowByKWinId("a")->facts.kind, kind) << name;
    }
}

// Numbers out of their range are read as absent, never as a huge or negative value.
TEST(KWinMirror, NumbersOutOfRangeAreNotTaken) {
    Mirror m;
    json w = window("a", -5);
    w.update({{"w", -10}, {"opacity", 7}, {"xid", -1}, {"incW", -6}});
    m.apply(hello({w}));
    const WindowRecord* r = m.windowByKWinId("a");
    EXPECT_FALSE(r->facts.pid);
    EXPECT_EQ(r->facts.frame.width, 0);
    EXPECT_EQ(r->facts.opacity, 1);
    EXPECT_EQ(r->xid, 0u);
    EXPECT_EQ(r->facts.hints.increment.width, 0);
}

TEST(KWinMirror, ANewHelloEndsTheWindowsItNoLongerLists) {
    Mirror m;
    m.apply(hello({window("a", 10), window("b", 11)}));
    const WindowId a = idOf(m, "a");
    const auto n = m.apply(hello({window("b", 11), window("c", 12)}));
    EXPECT_EQ(kinds(n), (std::vector{Notice::hello, Notice::windowAdded, Notice::windowGone}));
    EXPECT_EQ(m.window(a), nullptr);
    EXPECT_EQ(m.windowByKWinId("a"), nullptr);
}

TEST(KWinMirror, IdsAreNeverHandedOutTwice) {
    Mirror m;
    m.apply(hello({window("a", 10)}));
    const WindowId first = idOf(m, "a");
    m.apply({{"k", "gone"}, {"id", "a"}});
    m.apply({{"k", "win"}, {"w", window("a", 10)}});  // KWin reuses nothing, but an id must not come back
    EXPECT_NE(idOf(m, "a"), first);
    m.clear();
    m.apply(hello({window("a", 10)}));
    EXPECT_NE(idOf(m, "a"), first);
}

TEST(KWinMirror, TheActiveWindowMayBeNamedBeforeItIsReported) {
    Mirror m;
    m.apply(hello({}));
    m.apply({{"k", "active"}, {"id", "late"}});
    EXPECT_EQ(m.activeWindow(), 0u);
    m.apply({{"k", "win"}, {"w", window("late", 10)}});
    EXPECT_EQ(m.activeWindow(), idOf(m, "late"));
}

TEST(KWinMirror, MovesCarryTheCursorAndTheFrame) {
    Mirror m;
    m.apply(hello({window("a", 10)}));
    const WindowId a = idOf(m, "a");
    auto n = m.apply({{"k", "move"}, {"phase", "start"}, {"id", "a"}, {"cx", 50}, {"cy", 10}});
    ASSERT_EQ(kinds(n), std::vector{Notice::moveStart});
    EXPECT_EQ(m.movingWindow(), a);
    EXPECT_EQ(m.moveStartFrame(), (Rect{0, 0, 400, 300}));
    n = m.apply({{"k", "move"},
                 {"phase", "step"},
                 {"id", "a"},
                 {"cx", 90},
                 {"cy", 40},
                 {"x", 40},
                 {"y", 30},
                 {"w", 400},
                 {"h", 300}});
    ASSERT_EQ(kinds(n), std::vector{Notice::moveStep});
    EXPECT_EQ(n[0].cursor, (Point{90, 40}));
    EXPECT_EQ(n[0].frame, (Rect{40, 30, 400, 300}));
    EXPECT_EQ(m.window(a)->facts.frame.x, 40);
    EXPECT_EQ(m.moveStartFrame().x, 0);
    n = m.apply({{"k", "move"}, {"phase", "end"}, {"id", "a"}, {"cx", 90}, {"cy", 40}});
    EXPECT_EQ(kinds(n), std::vector{Notice::moveEnd});
    EXPECT_FALSE(m.movingWindow());
}

TEST(KWinMirror, AResizeIsToldAtItsStart) {
    Mirror m;
    m.apply(hello({window("a", 10)}));
    auto n = m.apply({{"k", "move"}, {"phase", "start"}, {"op", "resize"}, {"id", "a"}, {"cx", 399}, {"cy", 10}});
    ASSERT_EQ(kinds(n), std::vector{Notice::moveStart});
    EXPECT_TRUE(n[0].resize);
    n = m.apply({{"k", "move"}, {"phase", "start"}, {"op", "move"}, {"id", "a"}, {"cx", 50}, {"cy", 10}});
    EXPECT_FALSE(n[0].resize);
}

// The sides of a resize KWin does not name: where the pointer began, then the frames.
struct SidesCase {
    const char* name;
    Point pointer;
    Rect now;
    Edges expected;
};
void PrintTo(const SidesCase& c, std::ostream* os) { *os << c.name; }

class ResizeSides : public ::testing::TestWithParam<SidesCase> {};

TEST_P(ResizeSides, AreThoseThePointerBeganOnAndThoseThatMoved) {
    const Rect start{100, 100, 400, 300};
    const SidesCase& c = GetParam();
    EXPECT_EQ(KWinDrags::grown(KWinDrags::edgesAt(c.pointer, start), start, c.now), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    KWinDrags, ResizeSides,
    ::testing::Values(SidesCase{"OutsideTheRightBorder", {503, 250}, {100, 100, 400, 300}, {false, true, false, false}},
                      SidesCase{"OnTheBottomLeftCorner", {101, 399}, {100, 100, 400, 300}, {true, false, false, true}},
                      // Grabbed inside by a key and the mouse: nothing until the frame says.
                      SidesCase{"InsideBeforeAnyStep", {300, 250}, {100, 100, 400, 300}, {}},
                      SidesCase{"InsideOnceTheTopMoved", {300, 250}, {100, 80, 400, 320}, {false, false, true, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KWinMirror, AnAnswersRecordReplacesOnlyAKnownWindow) {
    Mirror m;
    m.apply(hello({window("a", 10)}));
    EXPECT_TRUE(m.update(window("a", 10, 700)));
    EXPECT_EQ(m.windowByKWinId("a")->facts.frame.x, 700);
    EXPECT_FALSE(m.update(window("stranger", 10)));
    EXPECT_EQ(m.windowByKWinId("stranger"), nullptr);
}

// Reports that cannot be read, or that come before the bridge said hello, change nothing.
struct Dropped {
    const char* name;
    json report;
};

class KWinMirrorDrops : public ::testing::TestWithParam<Dropped> {};

TEST_P(KWinMirrorDrops, LeavesTheMirrorAsItWas) {
    Mirror m;
    m.apply(hello({window("a", 10)}, {"a"}, "a"));
    const auto before = m.windowByKWinId("a")->facts;
    EXPECT_TRUE(m.apply(GetParam().report).empty());
    ASSERT_NE(m.windowByKWinId("a"), nullptr);
    EXPECT_EQ(m.windowByKWinId("a")->facts, before);
    EXPECT_FALSE(m.movingWindow());
    EXPECT_EQ(m.outputs().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, KWinMirrorDrops,
    ::testing::Values(Dropped{"NotAnObject", json::array({1, 2})}, Dropped{"UnknownKind", {{"k", "flood"}}},
                      Dropped{"WindowWithoutId", {{"k", "win"}, {"w", {{"pid", 3}}}}},
                      Dropped{"GoneOfAStranger", {{"k", "gone"}, {"id", "zzz"}}},
                      Dropped{"MoveOfAStranger", {{"k", "move"}, {"phase", "start"}, {"id", "zzz"}}},
                      Dropped{"MoveOfUnknownPhase",
                              {{"k", "move"}, {"phase", "sideways"}, {"id", "a"}, {"x", 9}, {"w", 9}}},
                      Dropped{"StackNotAList", {{"k", "stack"}, {"ids", "a"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KWinMirror, TheWorkspaceShownFromHelloAndItsChanges) {
    Mirror m;
    json h = hello({});
    h["desk"] = 1;
    m.apply(h);
    EXPECT_EQ(m.desktop(), 1);
    EXPECT_EQ(kinds(m.apply({{"k", "desktop"}, {"n", 2}})), (std::vector{Notice::desktop}));
    EXPECT_EQ(m.desktop(), 2);
    EXPECT_TRUE(m.apply({{"k", "desktop"}, {"n", 2}}).empty()) << "the same again is no change";
    m.apply({{"k", "desktop"}, {"n", -1}});  // KWin found no such desktop in its list
    EXPECT_FALSE(m.desktop());
    EXPECT_FALSE(Mirror().desktop());
}

TEST(KWinMirror, ReportsBeforeHelloAreNotTaken) {
    Mirror m;
    EXPECT_TRUE(m.apply({{"k", "win"}, {"w", window("a", 10)}}).empty());
    EXPECT_EQ(m.windowByKWinId("a"), nullptr);
    EXPECT_FALSE(m.live());
}

TEST(KWinMirror, AnOutputWithoutAUsableAreaIsUsableWhole) {
    Mirror m;
    m.apply(hello({}));
    m.apply(
        {{"k", "outputs"}, {"outputs", json::array({{{"name", "B"}, {"x", 0}, {"y", 0}, {"w", 800}, {"h", 600}}})}});
    ASSERT_EQ(m.outputs().size(), 1u);
    EXPECT_EQ(m.outputs()[0].usable.width, 800);
}

// --- the seams' questions ---------------------------------------------------------------------

constexpr Pid own = 99;

// From the top: a panel along the top edge, this program's window, a dialog, a normal window,
// a minimised one, one on another desktop, and the desktop itself at the bottom.
Mirror desk() {
    json panel = window("panel", 20, 0, "dock");
    panel.update({{"w", 1440}, {"h", 30}});
    json mine = window("mine", own, 1000);
    json dialog = window("dialog", 11, 200, "dialog");
    json normal = window("normal", 10);
    json minimised = window("minimised", 12);
    minimised["minimized"] = true;
    json away = window("away", 13);
    away["desk"] = false;
    json background = window("background", 20, 0, "desktop");
    background.update({{"w", 1440}, {"h", 900}});
    Mirror m;
    m.apply(hello({panel, mine, dialog, normal, minimised, away, background},
                  {"background", "away", "minimised", "normal", "dialog", "mine", "panel"}, "dialog"));
    return m;
}

std::vector<std::string> ids(const std::vector<const WindowRecord*>& list) {
    std::vector<std::string> out;
    for (const WindowRecord* w : list) out.push_back(w->id);
    return out;
}

TEST(KWinWindowView, FrontToBackHoldsTheShownApplicationWindowsOfOthers) {
    const Mirror m = desk();
    EXPECT_EQ(ids(WindowView{m, own}.frontToBack()), (std::vector<std::string>{"dialog", "normal"}));
}

// What is under a point: the topmost shown window; a panel, the desktop or this program's own
// window covers what lies below.
TEST(KWinWindowView, TheWindowAtAPoint) {
    const Mirror m = desk();
    const WindowView v{m, own};
    struct Row {
        const char* name;
        Point p;
        const char* expected;  // null: none
    } rows[] = {
        {"DialogOverNormal", {300, 100}, "dialog"},    {"NormalBesideTheDialog", {100, 100}, "normal"},
        {"PanelCoversTheWindows", {100, 10}, nullptr}, {"OwnWindowCoversTheWindows", {1100, 100}, nullptr},
        {"OnlyTheDesktop", {700, 600}, nullptr},
    };
    for (const Row& r : rows) {
        const auto w = v.at(r.p);
        if (!r.expected)
            EXPECT_FALSE(w) << r.name;
        else
            EXPECT_EQ(w, idOf(m, r.expected)) << r.name;
    }
}

TEST(KWinWindowView, TheMovedWindowIsUnderThePointerWhateverTheStacking) {
    Mirror m = desk();
    m.apply({{"k", "move"}, {"phase", "start"}, {"id", "normal"}, {"cx", 300}, {"cy", 100}});
    EXPECT_EQ((WindowView{m, own}.at({300, 100})), idOf(m, "normal"));
}

TEST(KWinWindowView, ThisProgramsWindowsAreNoneOfTheSeams) {
    Mirror m = desk();
    const WindowView v{m, own};
    EXPECT_EQ(v.other(idOf(m, "mine")), nullptr);
    EXPECT_TRUE(v.windowsOf(own).empty());
    EXPECT_EQ(v.focused(), idOf(m, "dialog"));
    m.apply({{"k", "active"}, {"id", "mine"}});
    EXPECT_FALSE((WindowView{m, own}.focused()));
}

TEST(KWinWindowView, AnXwaylandWindowByItsXIds) {
    Mirror m;
    json x = window("x", 10);
    x.update({{"xid", 0x400001}, {"frameXid", 0x200004}});
    m.apply(hello({x, window("wayland", 11)}));
    const WindowView v{m, own};
    EXPECT_EQ(v.byXid(0x400001), idOf(m, "x"));
    EXPECT_EQ(v.byXid(0x200004), idOf(m, "x"));
    EXPECT_FALSE(v.byXid(0));
    EXPECT_FALSE(v.byXid(0x123));
}

// KWin 6 names no X ids: the window is the one Xwayland's owner, title and class point to.
TEST(KWinWindowView, AnXwaylandWindowByItsOwnerTitleAndClass) {
    json a = window("a", 10), b = window("b", 10), c = window("c", 11), named = window("named", 11);
    a.update({{"cls", "term"}, {"title", "one"}});
    b.update({{"cls", "term"}, {"title", "two <2>"}});
    c.update({{"cls", "solo"}, {"title", "x"}});
    named.update({{"cls", "solo"}, {"title", "x"}, {"xid", 0x400001}});
    Mirror m;
    m.apply(hello({a, b, c, named}, {"named", "c", "b", "a"}));
    const WindowView v{m, own};
    EXPECT_EQ(v.byXName(10, "one", "term"), idOf(m, "a"));
    EXPECT_FALSE(v.byXName(10, "two", "term"));                 // two of the class, neither titled so
    EXPECT_EQ(v.byXName(11, "renamed", "solo"), idOf(m, "c"));  // its only one of the class without an X id
    EXPECT_FALSE(v.byXName(12, "x", "solo"));
}

TEST(KWinViews, ScreensInKWinsOrderWithStableIds) {
    Mirror m;
    m.apply(hello({}));
    m.apply(
        {{"k", "outputs"},
         {"outputs",
          json::array(
              {{{"name", "B"}, {"x", 1440}, {"y", 0}, {"w", 800}, {"h", 600}},
               {{"name", "A"}, {"x", 0}, {"y", 0}, {"w", 1440}, {"h", 900}, {"uy", 30}, {"uw", 1440}, {"uh", 870}}})}});
    const auto first = screensOf(m);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].name, "B");
    EXPECT_EQ(first[0].frame, (Rect{1440, 0, 800, 600}));
    EXPECT_EQ(first[1].usable, (Rect{0, 30, 1440, 870}));
    m.apply(
        {{"k", "outputs"}, {"outputs", json::array({{{"name", "A"}, {"x", 0}, {"y", 0}, {"w", 1440}, {"h", 900}}})}});
    ASSERT_EQ(screensOf(m).size(), 1u);
    EXPECT_EQ(screensOf(m)[0].id, first[1].id);
}

// An application is named by its ordinary window; panels and the desktop are nobody's.
TEST(KWinViews, ApplicationsFromTheirWindows) {
    json splash = window("splash", 10, 0, "splash");
    splash["cls"] = "splashy";
    json main = window("main", 10);
    main.update({{"cls", "Editor"}, {"name", "editor"}});
    json dialog = window("dialog", 10, 0, "dialog");
    dialog["cls"] = "other";
    Mirror m;
    m.apply(hello({splash, dialog, main, window("panel", 20, 0, "dock")}, {"main", "dialog", "splash"}));
    const auto app = appOf(m, 10);
    ASSERT_TRUE(app);
    EXPECT_EQ(*app, (RunningApp{10, "Editor", "editor", "Editor"}));
    EXPECT_FALSE(appOf(m, 20));
    EXPECT_FALSE(appOf(m, 0));
    const auto all = appsOf(m);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], *app);
}

// --- keys -------------------------------------------------------------------------------------

// Shortcuts as KWin's shortcuts take them: Qt's modifier bits over Qt's key codes.
struct KeyRow {
    const char* name;
    KeyCode key;
    Modifiers mods;
    std::optional<int> qt;
};

class KWinKeys : public ::testing::TestWithParam<KeyRow> {};

TEST_P(KWinKeys, MapShortcutsToQtCombinations) {
    EXPECT_EQ(qtKeyFor({GetParam().key, GetParam().mods}), GetParam().qt);
}

constexpr int ctrl = 0x04000000, alt = 0x08000000, meta = 0x10000000, shift = 0x02000000, keypad = 0x20000000;
const Modifiers ctrlAlt = Modifier::ctrl | Modifier::alt;
INSTANTIATE_TEST_SUITE_P(
    Shortcuts, KWinKeys,
    ::testing::Values(KeyRow{"CtrlAltLeft", 105, ctrlAlt, ctrl | alt | 0x01000012},
                      KeyRow{"CtrlAltDigit", 2, ctrlAlt, ctrl | alt | '1'},
                      KeyRow{"CtrlAltSuperRight", 106, ctrlAlt | Modifier::super, ctrl | alt | meta | 0x01000014},
                      KeyRow{"ShiftLetterIsItsCapital", 30, Modifier::shift | Modifier::ctrl, shift | ctrl | 'A'},
                      KeyRow{"CtrlAltReturn", 28, ctrlAlt, ctrl | alt | 0x01000004},
                      KeyRow{"FunctionKey", 88, Modifier::super, meta | 0x0100003b},
                      KeyRow{"KeypadDigit", 79, ctrlAlt, ctrl | alt | keypad | '1'},
                      KeyRow{"VolumeUp", 115, {}, 0x01000072}, KeyRow{"WithoutModifiers", 105, {}, 0x01000012},
                      KeyRow{"KeyWithoutAQtKey", 86, ctrlAlt, std::nullopt},
                      KeyRow{"KeyNotInTheTable", 0, ctrlAlt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mavelorn::kwin
