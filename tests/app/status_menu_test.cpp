// SPDX-License-Identifier: MIT
// The tray menu's rows: zones shown while enabled, shortcuts, the submenus, marks, pause and the window manager.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/status_menu.h"
#include "model/config.h"
#include "model/current_layout.h"
#include "model/presets.h"
#include "model/store.h"
#include "placement/layout_switch.h"
#include "support/sim_fixture.h"

namespace mavelorn {
namespace {

using StatusMenu::Handler;
using StatusMenu::Item;

// One row as a line: "---" for a separator, else the title, the shortcut column after a bar, and
// the marks that matter.
std::string line(const Item& i) {
    if (i.separator) return "---";
    std::string s = i.title;
    if (!i.shortcut.empty()) s += " | " + i.shortcut;
    if (i.checked) s += " [on]";
    if (!i.enabled) s += " [off]";
    if (!i.submenu.empty()) s += " >";
    return s;
}

std::vector<std::string> lines(const std::vector<Item>& items) {
    std::vector<std::string> out;
    for (const Item& i : items) out.push_back(line(i));
    return out;
}

// The title as a plain pointer: a temporary string argument would make GCC 14 take the row
// returned for a dangling reference to it.
const Item& find(const std::vector<Item>& items, const char* title) {
    for (const Item& i : items)
        if (i.title == title) return i;
    throw std::runtime_error(std::string("no row ") + title);
}

class StatusMenuTest : public test::SimTest {
protected:
    // A window has the focus, as when the user opens the menu over their work.
    StatusMenuTest() {
        addApp(10, "org.sample.editor");
        openFocusedWindow(10, {100, 100, 400, 300});
    }
    // The menu as it opens: for the focused window's monitor, with the refused shortcuts.
    std::vector<Item> menu(const std::vector<ActionID>& taken = {}) {
        return StatusMenu::contents(LayoutSwitch::targetScreen(), taken);
    }
};

TEST_F(StatusMenuTest, FreshSettingsShowEveryRowInOrder) {
    const auto items = menu();
    EXPECT_EQ(lines(items), (std::vector<std::string>{
                                "Mavelorn " + Config::version() + " [off]",
                                "---",
                                "Snap to zone 1 | Ctrl+Alt+1",
                                "Snap to zone 2 | Ctrl+Alt+2",
                                "Snap to zone 3 | Ctrl+Alt+3",
                                "Snap to zone 4 | Ctrl+Alt+4",
                                "Snap to zone 5 | Ctrl+Alt+5",
                                "Arrange windows into zones | Ctrl+Alt+A",
                                "Next window in this zone | Ctrl+Alt+Page Down",
                                "Previous window in this zone | Ctrl+Alt+Page Up",
                                "Move window >",
                                "Extend window >",
                                "Layouts >",
                                "---",
                                "Pause Mavelorn",
                                "Settings...",
                                "---",
                                "Quit Mavelorn",
                            }))
        << "a build without an update host offers no update check";
    // Handlers and tags of the rows that run something.
    EXPECT_EQ(items[2].handler, Handler::runMenuAction);
    EXPECT_EQ(items[2].tag, 0);
    EXPECT_EQ(items[6].tag, 4);
    const Item& arrange = find(items, "Arrange windows into zones");
    EXPECT_EQ(arrange.handler, Handler::runMenuAction);
    EXPECT_EQ(arrange.tag, 18);
    EXPECT_EQ(find(items, "Pause Mavelorn").handler, Handler::togglePause);
    EXPECT_EQ(find(items, "Settings...").handler, Handler::openSettings);
    EXPECT_EQ(find(items, "Quit Mavelorn").handler, Handler::quit);
    for (const Item& i : items) {
        if (i.handler != Handler::runMenuAction) {
            EXPECT_EQ(i.tag, 0) << i.title;
            EXPECT_EQ(i.shortcut, "") << i.title << ": the window shortcuts do nothing in a tray menu";
        }
    }
}

TEST_F(StatusMenuTest, AShortcutAnotherProgramHoldsIsNotShown) {
    const auto items = menu({ActionID::leftHalf});
    const Item& move = find(items, "Move window");
    EXPECT_EQ(move.submenu.at(0).title, "Left half");
    EXPECT_EQ(move.submenu.at(0).shortcut, "");
    EXPECT_EQ(move.submenu.at(1).shortcut, "Ctrl+Alt+Right");
}

TEST_F(StatusMenuTest, ABuildWithAnUpdateHostOffersTheCheck) {
    Config::addresses().updateHost = "downloads.example.org";  // the fixture puts the build's back
    const auto items = menu();
    const auto rows = lines(items);
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(rows.end() - 4, rows.end()),
              (std::vector<std::string>{"Settings...", "Check for updates...", "---", "Quit Mavelorn"}));
    EXPECT_EQ(find(items, "Check for updates...").handler, Handler::checkUpdates);
}

// A state of the settings, the pause flag or the window manager, and the top rows that follow from it.
struct TopRowsCase {
    std::string name;
    std::function<void(sim::SimDesktop&, AppSettings&)> setUp;
    std::vector<std::string> firstRows;  // from the second row on
};

void PrintTo(const TopRowsCase& c, std::ostream* os) { *os << c.name; }

class StatusMenuTopRows : public StatusMenuTest, public ::testing::WithParamInterface<TopRowsCase> {};

TEST_P(StatusMenuTopRows, RowsFollowTheState) {
    GetParam().setUp(*desktop, settings());
    auto all = lines(menu());
    all.erase(all.begin());
    all.resize(GetParam().firstRows.size());
    EXPECT_EQ(all, GetParam().firstRows);
}

std::vector<TopRowsCase> topRowsCases() {
    return {
        {"AllZonesDisabled",
         [](sim::SimDesktop&, AppSettings& s) {
             for (Zone& z : s.zones) z.enabled = false;
         },
         // Arrange shows its shortcut like every other action; nothing to extend to: no "Extend
         // window" row either.
         {"---", "Arrange windows into zones | Ctrl+Alt+A", "Next window in this zone | Ctrl+Alt+Page Down",
          "Previous window in this zone | Ctrl+Alt+Page Up", "Move window >", "Layouts >"}},
        {"OnlySomeZonesEnabled",
         [](sim::SimDesktop&, AppSettings& s) {
             s.zones = Presets::pad({Presets::z(0, 0, 50, 100)});
             s.zones[7] = Presets::z(50, 0, 50, 100);
         },
         {"---", "Snap to zone 1 | Ctrl+Alt+1", "Snap to zone 8 | Ctrl+Alt+8",
          "Arrange windows into zones | Ctrl+Alt+A"}},
        {"ZoneWithoutShortcutShowsItsBareTitle",
         [](sim::SimDesktop&, AppSettings&) { Store::shared().setBinding(std::nullopt, ActionID::zone2); },
         {"---", "Snap to zone 1 | Ctrl+Alt+1", "Snap to zone 2", "Snap to zone 3 | Ctrl+Alt+3"}},
        {"PausedGreysTheWindowActionsButNotTheRest",
         [](sim::SimDesktop&, AppSettings& s) {
             s.zones = Presets::pad({Presets::z(0, 0, 50, 100)});
             Runtime::paused = true;
         },
         {"---", "Snap to zone 1 | Ctrl+Alt+1 [off]", "Arrange windows into zones | Ctrl+Alt+A [off]",
          "Next window in this zone | Ctrl+Alt+Page Down [off]",
          "Previous window in this zone | Ctrl+Alt+Page Up [off]", "Move window [off] >", "Extend window [off] >",
          "Layouts >", "---", "Pause Mavelorn [on]", "Settings..."}},
        {"WithoutAWindowManagerOneGreyRowSaysItWaits",
         [](sim::SimDesktop& d, AppSettings& s) {
             d.session.runs = false;
             for (Zone& z : s.zones) z.enabled = false;
         },
         {"---", "Mavelorn is waiting for a window manager [off]", "---",
          "Arrange windows into zones | Ctrl+Alt+A [off]"}},
    };
}

INSTANTIATE_TEST_SUITE_P(States, StatusMenuTopRows, ::testing::ValuesIn(topRowsCases()),
                         [](const auto& info) { return info.param.name; });

TEST_F(StatusMenuTest, TheWaitingRowRunsNothingAndGoesOnceAWindowManagerRuns) {
    desktop->session.runs = false;
    EXPECT_EQ(menu()[2].handler, Handler::none);
    desktop->session.runs = true;
    EXPECT_EQ(lines(menu())[1], "---");
    EXPECT_NE(lines(menu())[2], "---");
}

TEST_F(StatusMenuTest, PausedGreysEveryRowOfTheMoveWindowMenu) {
    Runtime::paused = true;
    const auto paused = menu();
    for (const Item& i : find(paused, "Move window").submenu) EXPECT_FALSE(i.enabled) << i.title;
    Runtime::paused = false;
    const auto running = menu();
    for (const Item& i : find(running, "Move window").submenu) EXPECT_TRUE(i.enabled) << i.title;
}

// With no window focused there is nothing for a window action to act on: those rows are greyed,
// arranging (which takes a screen's windows) and the rest of the menu are not.
TEST_F(StatusMenuTest, WithoutAFocusedWindowTheWindowActionsAreGreyed) {
    world().unfocus();
    const auto items = menu();
    EXPECT_FALSE(find(items, "Snap to zone 1").enabled);
    EXPECT_FALSE(find(items, "Move window").enabled);
    EXPECT_FALSE(find(items, "Extend window").enabled);
    for (const Item& i : find(items, "Move window").submenu) EXPECT_FALSE(i.enabled) << i.title;
    EXPECT_TRUE(find(items, "Arrange windows into zones").enabled);
    EXPECT_TRUE(find(items, "Layouts").enabled);
    EXPECT_TRUE(find(items, "Settings...").enabled);
    world().focus(world().windowsOf(10).front());
    EXPECT_TRUE(find(menu(), "Snap to zone 1").enabled);
}

// Submenu rows as "title | shortcut" with their tags.
std::vector<std::pair<std::string, int>> rowsOf(const Item& menu) {
    std::vector<std::pair<std::string, int>> rows;
    for (const Item& i : menu.submenu) rows.emplace_back(i.title + " | " + i.shortcut, i.tag);
    return rows;
}

TEST_F(StatusMenuTest, MoveWindowEndsWithTheNeighbourMovesAndExtendHoldsTheEnabledZones) {
    const auto items = menu();
    const auto move = rowsOf(find(items, "Move window"));
    ASSERT_EQ(move.size(), 13u);
    EXPECT_EQ(std::vector(move.end() - 4, move.end()), (std::vector<std::pair<std::string, int>>{
                                                           {"Move to the zone on the left | Ctrl+Alt+Super+H", 28},
                                                           {"Move to the zone on the right | Ctrl+Alt+Super+L", 29},
                                                           {"Move to the zone above | Ctrl+Alt+Super+K", 30},
                                                           {"Move to the zone below | Ctrl+Alt+Super+J", 31},
                                                       }));
    EXPECT_EQ(rowsOf(find(items, "Extend window")), (std::vector<std::pair<std::string, int>>{
                                                        {"Extend to zone 1 | Ctrl+Alt+Super+1", 19},
                                                        {"Extend to zone 2 | Ctrl+Alt+Super+2", 20},
                                                        {"Extend to zone 3 | Ctrl+Alt+Super+3", 21},
                                                        {"Extend to zone 4 | Ctrl+Alt+Super+4", 22},
                                                        {"Extend to zone 5 | Ctrl+Alt+Super+5", 23},
                                                    }));
}

TEST_F(StatusMenuTest, ZoneRowsSayHowManyWindowsTheirZonesHold) {
    const auto rows = lines(StatusMenu::contents(LayoutSwitch::targetScreen(), {}, {2, 0, 1}));
    EXPECT_EQ(std::vector(rows.begin() + 2, rows.begin() + 5),
              (std::vector<std::string>{"Snap to zone 1 (2 windows) | Ctrl+Alt+1", "Snap to zone 2 | Ctrl+Alt+2",
                                        "Snap to zone 3 (1 window) | Ctrl+Alt+3"}));
}

TEST_F(StatusMenuTest, PauseRowIsCheckedExactlyWhilePaused) {
    Runtime::paused = true;
    EXPECT_TRUE(find(menu(), "Pause Mavelorn").checked);
    Runtime::paused = false;
    EXPECT_FALSE(find(menu(), "Pause Mavelorn").checked);
}

TEST_F(StatusMenuTest, LayoutsWithoutUserLayoutsAreThePresetsAlone) {
    const auto items = menu();
    const Item& layouts = find(items, "Layouts");
    ASSERT_EQ(layouts.submenu.size(), Presets::all().size());
    for (std::size_t i = 0; i < layouts.submenu.size(); ++i) {
        const Item& row = layouts.submenu[i];
        EXPECT_FALSE(row.separator);
        EXPECT_EQ(row.title, Presets::all()[i].name);
        EXPECT_EQ(row.tag, static_cast<int>(i));
        EXPECT_EQ(row.handler, Handler::applyLayout);
        // The fresh zones are the first preset's.
        EXPECT_EQ(row.checked, i == 0) << row.title;
    }
}

TEST_F(StatusMenuTest, UserLayoutsFollowASeparatorAndOneLayoutCarriesTheMark) {
    const Layout& halves = Presets::all()[1];
    // Stored unpadded, it still equals the preset once padded.
    settings().userLayouts = {Layout{"Desk", {Presets::z(0, 0, 100, 100)}},
                              Layout{"My halves", {halves.zones[0], halves.zones[1]}}};
    settings().zones = halves.zones;
    const auto sub = find(menu(), "Layouts").submenu;
    ASSERT_EQ(sub.size(), Presets::all().size() + 3);
    EXPECT_TRUE(sub[Presets::all().size()].separator);
    const Item& desk = sub[Presets::all().size() + 1];
    const Item& mine = sub[Presets::all().size() + 2];
    EXPECT_EQ(desk.title, "Desk");
    EXPECT_EQ(desk.tag, 1000);
    EXPECT_EQ(mine.tag, 1001);
    auto marked = [this] {
        std::vector<std::string> out;
        const auto items = menu();  // the range below must not outlive the menu
        for (const Item& i : find(items, "Layouts").submenu)
            if (i.checked) out.push_back(i.title);
        return out;
    };
    // Chosen by none: the first with the zones. Chosen by name: that one, of two with equal zones.
    EXPECT_EQ(marked(), (std::vector<std::string>{"Halves"}));
    ASSERT_TRUE(CurrentLayout::choose(std::nullopt, {true, "My halves"}));
    EXPECT_EQ(marked(), (std::vector<std::string>{"My halves"}));
}

TEST_F(StatusMenuTest, ZonesThatDifferInOneValueCarryNoMark) {
    const auto marked = [this] {
        int n = 0;
        const auto items = menu();
        for (const Item& i : find(items, "Layouts").submenu) n += i.checked;
        return n;
    };
    settings().zones[4].h -= 0.5;
    EXPECT_EQ(marked(), 0);
    settings().zones = Presets::all()[0].zones;
    settings().zones[8].enabled = true;  // a padding zone switched on is a different layout
    EXPECT_EQ(marked(), 0);
}

}  // namespace
}  // namespace mavelorn
