// SPDX-License-Identifier: MIT
// The GNOME backend's plain parts: the mirror of what the extension tells, the questions the
// seams ask of it, the ids a user gives, the accelerators, the drags' kinds, the set-up's words.
#include "backends/gnome/gnome_mirror.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "backends/gnome/gnome_drags.h"
#include "backends/gnome/gnome_keys.h"
#include "backends/gnome/gnome_setup.h"

namespace mavelorn::gnome {
namespace {

constexpr Pid own = 99;

ShellWindow window(std::uint64_t id, Pid pid, Rect frame, std::string cls = "org.sample.App") {
    ShellWindow w;
    w.id = id;
    w.pid = pid;
    w.frame = frame;
    w.wmClass = std::move(cls);
    w.title = "window " + std::to_string(id);
    return w;
}

TEST(GnomeMirror, WindowsComeAndGoWithIdsOfTheirOwnThatAreNeverUsedAgain) {
    Mirror m;
    const auto first = m.replaceWindows({window(7, 1, {0, 0, 100, 100}), window(8, 1, {0, 0, 50, 50})});
    ASSERT_EQ(first.size(), 2u);
    const WindowId seven = *m.idOf(7);
    EXPECT_EQ(m.upsert(window(7, 1, {5, 5, 100, 100})), std::nullopt);  // known: no news
    EXPECT_EQ(m.byShellId(7)->facts.frame, (Rect{5, 5, 100, 100}));
    // The list at a new start drops what it no longer names.
    const auto second = m.replaceWindows({window(8, 1, {0, 0, 50, 50})});
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].kind, Change::went);
    EXPECT_EQ(second[0].window, seven);
    // The shell after a restart may hand the same id out again: it is a new window here.
    const auto again = m.upsert(window(7, 2, {0, 0, 10, 10}));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->kind, Change::came);
    EXPECT_NE(again->window, seven);
    EXPECT_EQ(m.window(seven), nullptr);
}

TEST(GnomeMirror, FocusIsToldOnceItChangesAndOnceItsWindowIsKnown) {
    Mirror m;
    (void)m.replaceWindows({window(1, 1, {0, 0, 10, 10})});
    const auto f = m.setFocus(1);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->window, *m.idOf(1));
    EXPECT_EQ(m.setFocus(1), std::nullopt);
    // Focus on a window whose record is still on the way: nobody has the focus yet...
    const auto none = m.setFocus(2);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->window, 0u);
    // ...until it comes.
    (void)m.upsert(window(2, 1, {0, 0, 10, 10}));
    const auto now = m.setFocus(2);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->window, *m.idOf(2));
}

TEST(GnomeMirror, TheWindowAtAPointIsTheFrontmostShownOneOfAnotherProgram) {
    Mirror m;
    ShellWindow minimized = window(1, 1, {0, 0, 400, 400});
    minimized.minimized = true;
    ShellWindow elsewhere = window(2, 1, {0, 0, 400, 400});
    elsewhere.workspace = 1;
    ShellWindow panel = window(3, 1, {0, 300, 400, 100});
    panel.kind = "dock";
    (void)m.replaceWindows({minimized, elsewhere, panel, window(4, 1, {0, 0, 300, 300}),
                            window(5, own, {200, 0, 200, 200}), window(6, 1, {0, 0, 400, 400})});
    m.setStacking({1, 3, 5, 4, 6});
    const WindowView v{m, own};
    EXPECT_EQ(v.at({10, 10}), m.idOf(4));
    EXPECT_EQ(v.at({350, 250}), m.idOf(6));
    EXPECT_EQ(v.at({250, 50}), std::nullopt) << "the program's own window covers it";
    EXPECT_EQ(v.at({10, 350}), std::nullopt) << "a panel covers it";
    // The window being moved is under the pointer, whatever the stacking says.
    m.setMoving(6);
    EXPECT_EQ(v.at({10, 10}), m.idOf(6));
    // Front to back: shown application windows of this workspace, the program's own left out.
    std::vector<std::uint64_t> order;
    for (const WindowRecord* w : v.shownFrontToBack()) order.push_back(w->shell.id);
    EXPECT_EQ(order, (std::vector<std::uint64_t>{4, 6}));
    // Its windows on every workspace belong to a process.
    EXPECT_EQ(v.windowsOf(1).size(), 5u);
    EXPECT_TRUE(v.windowsOf(own).empty());
}

TEST(GnomeMirror, AUserNamesAnXwaylandWindowByItsXIdAndAnotherAboveEveryXId) {
    Mirror m;
    ShellWindow x = window(0xc57ce0f4, 1, {0, 0, 10, 10});
    x.xid = 0x600003;
    x.x11 = true;
    ShellWindow native = window(0x600003, 1, {0, 0, 10, 10});    // a shell id equal to that X id
    ShellWindow large = window(0x1c0000005, 1, {0, 0, 10, 10});  // an id above 32 bits
    (void)m.replaceWindows({x, native, large});
    const WindowView v{m, own};
    EXPECT_EQ(userIdOf(*m.byShellId(x.id)), 0x600003u);
    EXPECT_EQ(userIdOf(*m.byShellId(native.id)), 0x600003u + (1ull << 32));
    EXPECT_EQ(userIdOf(*m.byShellId(large.id)), 0x1c0000005u);
    for (const ShellWindow* w : {&x, &native, &large})
        EXPECT_EQ(v.byUserId(userIdOf(*m.byShellId(w->id))), m.idOf(w->id)) << w->id;
    // An Xwayland window is not named by the shell's id.
    EXPECT_EQ(v.byUserId(0xc57ce0f4ull + (1ull << 32)), std::nullopt);
    EXPECT_EQ(v.byUserId(0), std::nullopt);
    EXPECT_EQ(v.byUserId(0x7fff), std::nullopt);
}

TEST(GnomeMirror, ScreensPutThePrimaryFirstAndFindTheirMonitorAgain) {
    Mirror m;
    m.setMonitors({{0, "DP-1", {0, 0, 1440, 900}, {0, 32, 1440, 868}, false},
                   {1, "HDMI-1", {1440, 0, 1920, 1080}, {1440, 32, 1920, 1048}, true},
                   {2, "", {3360, 0, 800, 600}, {0, 0, 0, 0}, false}});
    const auto screens = screensOf(m);
    ASSERT_EQ(screens.size(), 3u);
    EXPECT_EQ(screens[0].name, "HDMI-1");
    EXPECT_EQ(screens[0].usable, (Rect{1440, 32, 1920, 1048}));
    // No work area reads as the whole monitor.
    EXPECT_EQ(screens[2].usable, screens[2].frame);
    for (const Screen& s : screens) EXPECT_TRUE(monitorIndexOf(m, s)) << s.name;
    EXPECT_EQ(monitorIndexOf(m, screens[0]), 1);
    // A connector names its monitor whatever its index becomes.
    const std::uint64_t hdmi = screens[0].id;
    m.setMonitors({{0, "HDMI-1", {0, 0, 1920, 1080}, {0, 32, 1920, 1048}, true}});
    EXPECT_EQ(screensOf(m)[0].id, hdmi);
    EXPECT_EQ(monitorIndexOf(m, screens[1]), std::nullopt);
}

TEST(GnomeMirror, KindsFollowTheShellsWords) {
    const std::pair<const char*, WindowKind> cases[] = {
        {"normal", WindowKind::normal},   {"modal-dialog", WindowKind::dialog},  {"toolbar", WindowKind::utility},
        {"popup-menu", WindowKind::menu}, {"splashscreen", WindowKind::splash},  {"dock", WindowKind::dock},
        {"desktop", WindowKind::desktop}, {"something-new", WindowKind::normal},
    };
    for (const auto& [word, kind] : cases) EXPECT_EQ(kindOf(word), kind) << word;
}

TEST(GnomeKeys, ShortcutsAreAcceleratorsOfTheKeysUSSymbol) {
    const std::pair<Shortcut, const char*> cases[] = {
        {{2, Modifier::ctrl | Modifier::alt}, "<Control><Alt>1"},
        {{105, Modifier::super}, "<Super>Left"},
        {{51, Modifier::ctrl | Modifier::alt}, "<Control><Alt>comma"},
        {{26, Modifier::shift | Modifier::ctrl}, "<Shift><Control>bracketleft"},
        {{30, Modifier::alt}, "<Alt>a"},
        {{59, {}}, "F1"},
        {{79, Modifier::ctrl}, "<Control>KP_1"},
    };
    for (const auto& [shortcut, accelerator] : cases) EXPECT_EQ(acceleratorFor(shortcut), accelerator) << accelerator;
    EXPECT_EQ(acceleratorFor({0, Modifier::ctrl}), std::nullopt);
}

TEST(GnomeDrags, GrabOperationsAreMovesOrResizesWithTheirEdges) {
    EXPECT_EQ(grabKindOf("move")->op, GrabOp::move);
    const auto ne = grabKindOf("resize-ne");
    ASSERT_TRUE(ne);
    EXPECT_EQ(ne->op, GrabOp::resize);
    EXPECT_EQ(ne->edges, (Edges{false, true, true, false}));
    EXPECT_EQ(grabKindOf("resize-sw")->edges, (Edges{true, false, false, true}));
    // The keyboard moves no pointer: none of them is a drag.
    for (const char* op : {"keyboard-move", "keyboard-resize", "keyboard-resize-n", "resize-", "resize-x", ""})
        EXPECT_EQ(grabKindOf(op), std::nullopt) << op;
}

TEST(GnomeSetup, EachStateOfTheExtensionIsNamedWithWhatToDo) {
    EXPECT_EQ(extensionStateOf(1, true), ExtensionState::active);
    EXPECT_EQ(extensionStateOf(2, true), ExtensionState::inactive);
    EXPECT_EQ(extensionStateOf(6, true), ExtensionState::inactive);
    EXPECT_EQ(extensionStateOf(3, true), ExtensionState::error);
    EXPECT_EQ(extensionStateOf(4, true), ExtensionState::outOfDate);
    EXPECT_EQ(extensionStateOf(99, true), ExtensionState::unknown);
    EXPECT_EQ(extensionStateOf(0, false), ExtensionState::unknown);

    const std::string uuid = "mavelorn@mavelorn.org";
    EXPECT_EQ(noticeFor(ExtensionState::active, uuid, "", "", false), std::nullopt);
    const auto unseen = noticeFor(ExtensionState::unknown, uuid, "", "", false);
    ASSERT_TRUE(unseen);
    EXPECT_NE(unseen->text.find("Log out and log in again"), std::string::npos);
    const auto off = noticeFor(ExtensionState::inactive, uuid, "", "", false);
    ASSERT_TRUE(off);
    EXPECT_TRUE(off->offerSwitchOn);
    EXPECT_NE(off->text.find("gnome-extensions enable " + uuid), std::string::npos);
    const auto failed = noticeFor(ExtensionState::error, uuid, "TypeError: x is undefined", "", false);
    ASSERT_TRUE(failed);
    EXPECT_NE(failed->text.find("TypeError: x is undefined"), std::string::npos);
    const auto old = noticeFor(ExtensionState::outOfDate, uuid, "", "52.1", false);
    ASSERT_TRUE(old);
    EXPECT_NE(old->text.find("52.1"), std::string::npos);
    EXPECT_NE(outdatedNotice(2, 1).text.find("log out"), std::string::npos);
}

TEST(GnomeSetup, ABuildTreesExtensionIsLinkedOnlyWhereNothingOfTheUsersStands) {
    const std::string top = ::testing::TempDir() + "gnome-link-" + std::to_string(::getpid());
    std::filesystem::remove_all(top);
    const std::string build = top + "/build/ext", other = top + "/other/ext", user = top + "/user";
    std::filesystem::create_directories(build);
    std::filesystem::create_directories(other);
    bool linked = false;
    ASSERT_TRUE(linkBuildTreeExtension(build, user, "u@x", &linked));
    EXPECT_TRUE(linked);
    EXPECT_EQ(std::filesystem::read_symlink(user + "/u@x"), build);
    ASSERT_TRUE(linkBuildTreeExtension(build, user, "u@x", &linked));
    EXPECT_FALSE(linked) << "already there";
    // Another build tree's link points at this one now.
    ASSERT_TRUE(linkBuildTreeExtension(other, user, "u@x", &linked));
    EXPECT_EQ(std::filesystem::read_symlink(user + "/u@x"), other);
    // A copy of the user's own stays.
    std::filesystem::create_directories(user + "/v@x");
    EXPECT_FALSE(linkBuildTreeExtension(build, user, "v@x", &linked));
    EXPECT_FALSE(std::filesystem::is_symlink(user + "/v@x"));
    std::filesystem::remove_all(top);
}

}  // namespace
}  // namespace mavelorn::gnome
