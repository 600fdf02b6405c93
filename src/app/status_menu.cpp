// SPDX-License-Identifier: MIT
// The tray menu's rows: every window action with its shortcut, the layouts, pause, settings, quit.
#include "app/status_menu.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/l10n.h"
#include "model/config.h"
#include "model/current_layout.h"
#include "model/presets.h"
#include "model/store.h"
#include "placement/layout_switch.h"
#include "placement/window_access.h"
#include "seams/services.h"
#include "shortcuts/key_names.h"
#include "system/window_manager.h"

namespace mavelorn::StatusMenu {

namespace {

Item row(std::string title, Handler handler, int tag = 0) {
    Item i;
    i.title = std::move(title);
    i.handler = handler;
    i.tag = tag;
    return i;
}

// What every action row is made with: whether actions can run now, whether a window has the
// focus for those that act on it, and the refused shortcuts.
struct Rows {
    bool canAct = false;
    bool focus = false;
    const std::vector<ActionID>& taken;
    // Arranging takes the windows of a screen, not the focused one.
    bool enabled(ActionID action) const { return canAct && (focus || action == ActionID::arrangeAll); }
};

// An action does nothing while paused or while no window manager runs, and one on the focused
// window while no window has the focus, so it is greyed then.
Item actionRow(ActionID action, const Rows& rows) {
    Item i = row(action.title(), Handler::runMenuAction, action.position());
    i.shortcut = shortcutText(action, rows.taken);
    i.enabled = rows.enabled(action);
    return i;
}

Item layoutRow(const Layout& layout, bool saved, int tag, const std::optional<LayoutRef>& current) {
    Item i = row(saved ? layout.name : Presets::shownName(layout.name), Handler::applyLayout, tag);
    i.checked = current == LayoutRef{saved, layout.name};
    return i;
}

bool enabledIn(const std::vector<Zone>& zones, int index) {
    return static_cast<std::size_t>(index) < zones.size() && zones[static_cast<std::size_t>(index)].enabled;
}

// The actions beside the zones' rows rather than in a submenu: they act on the zones' windows.
constexpr ActionID zonesActions[] = {ActionID::arrangeAll, ActionID::nextInZone, ActionID::previousInZone};
bool topLevel(ActionID action) {
    return std::find(std::begin(zonesActions), std::end(zonesActions), action) != std::end(zonesActions);
}

Item moveWindowMenu(const Rows& rows) {
    Item menu = row(l10n::translate("mavelorn::StatusMenu", "Move window"), Handler::none);
    menu.enabled = rows.canAct && rows.focus;
    for (ActionID action : ActionID::allCases())
        if (!action.numberedZone() && !topLevel(action)) menu.submenu.push_back(actionRow(action, rows));
    return menu;
}

Item extendMenu(const std::vector<Zone>& zones, const Rows& rows) {
    Item menu = row(l10n::translate("mavelorn::StatusMenu", "Extend window"), Handler::none);
    menu.enabled = rows.canAct && rows.focus;
    for (ActionID action : ActionID::extendActions())
        if (enabledIn(zones, *action.extendIndex())) menu.submenu.push_back(actionRow(action, rows));
    return menu;
}

Item layoutsMenu(const AppSettings& settings, const std::optional<Screen>& on) {
    // One check mark: the layout current there by name, also where two have the same zones.
    const auto current = CurrentLayout::named(on ? on->name : std::string());
    // With several monitors the choice is for one of them, and the menu says which.
    const bool several = services().screens && services().screens->screens().size() > 1;
    std::string title = l10n::translate("mavelorn::StatusMenu", "Layouts");
    if (several && on && !on->name.empty())
        //: %1 is the monitor the layouts are chosen for.
        title = l10n::arg(l10n::translate("mavelorn::StatusMenu", "Layouts (%1)"), {on->name});
    Item menu = row(title, Handler::none);
    const auto& presets = Presets::all();
    for (std::size_t i = 0; i < presets.size(); ++i)
        menu.submenu.push_back(layoutRow(presets[i], false, static_cast<int>(i), current));
    if (!settings.userLayouts.empty()) {
        menu.submenu.push_back(Item::separatorItem());
        for (std::size_t i = 0; i < settings.userLayouts.size(); ++i)
            menu.submenu.push_back(
                layoutRow(settings.userLayouts[i], true, userLayoutTagBase + static_cast<int>(i), current));
    }
    return menu;
}

}  // namespace

std::optional<LayoutRef> layoutOfTag(int tag) {
    if (tag < 0) return std::nullopt;
    if (tag < userLayoutTagBase) {
        const auto& presets = Presets::all();
        if (static_cast<std::size_t>(tag) >= presets.size()) return std::nullopt;
        return LayoutRef{false, presets[static_cast<std::size_t>(tag)].name};
    }
    const auto& mine = Store::shared().settings.userLayouts;
    const auto index = static_cast<std::size_t>(tag - userLayoutTagBase);
    if (index >= mine.size()) return std::nullopt;
    return LayoutRef{true, mine[index].name};
}

namespace {

constexpr std::pair<Handler, const char*> handlerNames[] = {
    {Handler::runMenuAction, "runMenuAction"}, {Handler::applyLayout, "applyLayout"},
    {Handler::togglePause, "togglePause"},     {Handler::openSettings, "openSettings"},
    {Handler::checkUpdates, "checkUpdates"},   {Handler::quit, "quit"},
};

}  // namespace

std::string rowId(const Item& item) {
    for (const auto& [h, name] : handlerNames)
        if (h == item.handler) return std::string(name) + ":" + std::to_string(item.tag);
    return "";
}

std::optional<std::pair<Handler, int>> parseRowId(const std::string& id) {
    const auto colon = id.find(':');
    if (colon == std::string::npos || colon + 1 >= id.size() || id.size() - colon > 10) return std::nullopt;
    int tag = 0;
    for (std::size_t i = colon + 1; i < id.size(); ++i) {
        if (id[i] < '0' || id[i] > '9') return std::nullopt;
        tag = tag * 10 + (id[i] - '0');
    }
    for (const auto& [h, name] : handlerNames)
        if (id.compare(0, colon, name) == 0 && std::string_view(name).size() == colon) return std::pair{h, tag};
    return std::nullopt;
}

std::string shortcutText(ActionID action, const std::vector<ActionID>& taken) {
    const auto binding = Store::shared().binding(action);
    // A combination another program holds would not run the action: the menu offers none.
    const bool refused = std::find(taken.begin(), taken.end(), action) != taken.end();
    return binding && !refused ? KeyNames::describe(binding) : "";
}

std::vector<Item> contents(const std::optional<Screen>& on, const std::vector<ActionID>& taken,
                           const std::vector<int>& zoneCounts) {
    const AppSettings& settings = Store::shared().settings;
    const std::vector<Zone>& zones = on ? CurrentLayout::zones(*on) : settings.zones;
    const std::string app = Config::appName;
    std::vector<Item> items;

    Item header = row(app + " " + Config::version(), Handler::none);
    header.enabled = false;
    items.push_back(header);

    const bool runs = WindowManager::runs();
    if (!runs) {
        // Nothing to grant on this platform: the program starts once a window manager runs.
        items.push_back(Item::separatorItem());
        Item waiting =
            row(l10n::arg(l10n::translate("mavelorn::StatusMenu", "%1 is waiting for a window manager"), {app}),
                Handler::none);
        waiting.enabled = false;
        items.push_back(waiting);
    }
    items.push_back(Item::separatorItem());

    const Rows rows{runs && !Runtime::paused, runs && WindowAccess::focused().has_value(), taken};
    // The layout of the monitor the actions are for; a shorter list simply shows fewer rows.
    for (ActionID action : ActionID::zoneActions()) {
        const int index = *action.zoneIndex();
        if (!enabledIn(zones, index)) continue;
        Item zone = actionRow(action, rows);
        const auto i = static_cast<std::size_t>(index);
        if (const int held = i < zoneCounts.size() ? zoneCounts[i] : 0; held == 1) {
            //: %1 is the zone's row, such as "Snap to zone 1"
            zone.title = l10n::arg(l10n::translate("mavelorn::StatusMenu", "%1 (1 window)"), {zone.title});
        } else if (held > 1) {
            //: %1 is the zone's row, such as "Snap to zone 1"; %2 how many windows the zone holds (two or more)
            zone.title = l10n::arg(l10n::translate("mavelorn::StatusMenu", "%1 (%2 windows)"),
                                   {zone.title, std::to_string(held)});
        }
        items.push_back(zone);
    }
    for (ActionID action : zonesActions) items.push_back(actionRow(action, rows));
    items.push_back(moveWindowMenu(rows));
    // Without an enabled zone there is nothing to extend to: no row rather than an empty one.
    if (Item extend = extendMenu(zones, rows); !extend.submenu.empty()) items.push_back(extend);
    items.push_back(layoutsMenu(settings, on));
    items.push_back(Item::separatorItem());

    Item pause = row(l10n::arg(l10n::translate("mavelorn::StatusMenu", "Pause %1"), {app}), Handler::togglePause);
    pause.checked = Runtime::paused;
    items.push_back(pause);
    // Settings and Quit have window shortcuts of their own (Ctrl+, and Ctrl+Q), which a tray menu
    // does not hear: none stands beside them.
    items.push_back(row(l10n::translate("mavelorn::StatusMenu", "Settings..."), Handler::openSettings));
    if (Config::checksForUpdates())
        items.push_back(row(l10n::translate("mavelorn::StatusMenu", "Check for updates..."), Handler::checkUpdates));
    items.push_back(Item::separatorItem());
    items.push_back(row(l10n::arg(l10n::translate("mavelorn::StatusMenu", "Quit %1"), {app}), Handler::quit));
    return items;
}

}  // namespace mavelorn::StatusMenu
