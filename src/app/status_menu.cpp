// SPDX-License-Identifier: MIT
// The tray menu's rows: every window action with its shortcut, the layouts, pause, settings, quit.
#include "app/status_menu.h"

#include <cstddef>

#include "model/config.h"
#include "model/presets.h"
#include "model/store.h"
#include "shortcuts/key_names.h"
#include "system/permissions.h"

namespace mavelorn::StatusMenu {

namespace {

Item row(std::string title, Handler handler, int tag = 0) {
    Item i;
    i.title = std::move(title);
    i.handler = handler;
    i.tag = tag;
    return i;
}

// A window action does nothing while paused or while no window manager runs, so it is greyed then.
Item actionRow(ActionID action, bool canAct) {
    Item i = row(action.title(), Handler::runMenuAction, action.position());
    i.shortcut = shortcutText(action);
    i.enabled = canAct;
    return i;
}

Item layoutRow(const Layout& layout, int tag, const std::vector<Zone>& current) {
    Item i = row(layout.name, Handler::applyLayout, tag);
    i.checked = Presets::pad(layout.zones) == current;
    return i;
}

Item moveWindowMenu(bool canAct) {
    Item menu = row("Move window", Handler::none);
    menu.enabled = canAct;
    for (ActionID action : ActionID::allCases())
        if (!action.zoneIndex() && action != ActionID::arrangeAll) menu.submenu.push_back(actionRow(action, canAct));
    return menu;
}

Item layoutsMenu(const AppSettings& settings) {
    Item menu = row("Layouts", Handler::none);
    const auto& presets = Presets::all();
    for (std::size_t i = 0; i < presets.size(); ++i)
        menu.submenu.push_back(layoutRow(presets[i], static_cast<int>(i), settings.zones));
    if (!settings.userLayouts.empty()) {
        menu.submenu.push_back(Item::separatorItem());
        for (std::size_t i = 0; i < settings.userLayouts.size(); ++i)
            menu.submenu.push_back(
                layoutRow(settings.userLayouts[i], userLayoutTagBase + static_cast<int>(i), settings.zones));
    }
    return menu;
}

}  // namespace

std::string shortcutText(ActionID action) {
    const auto binding = Store::shared().binding(action);
    return binding ? KeyNames::describe(binding) : "";
}

std::vector<Item> contents() {
    const AppSettings& settings = Store::shared().settings;
    const std::string app = Config::appName;
    std::vector<Item> items;

    Item header = row(app + " " + Config::version(), Handler::none);
    header.enabled = false;
    items.push_back(header);

    const bool trusted = Permissions::isTrusted();
    if (!trusted) {
        // Nothing to grant on this platform: the program starts once a window manager runs.
        items.push_back(Item::separatorItem());
        Item waiting = row(app + " is waiting for a window manager", Handler::none);
        waiting.enabled = false;
        items.push_back(waiting);
    }
    items.push_back(Item::separatorItem());

    const bool canAct = trusted && !Runtime::paused;
    for (ActionID action : ActionID::zoneActions()) {
        const auto index = static_cast<std::size_t>(*action.zoneIndex());
        // The settings always hold nine zones; a shorter list simply shows fewer rows.
        if (index < settings.zones.size() && settings.zones[index].enabled) items.push_back(actionRow(action, canAct));
    }
    items.push_back(actionRow(ActionID::arrangeAll, canAct));
    items.push_back(moveWindowMenu(canAct));
    items.push_back(layoutsMenu(settings));
    items.push_back(Item::separatorItem());

    Item pause = row("Pause " + app, Handler::togglePause);
    pause.checked = Runtime::paused;
    items.push_back(pause);
    // Settings and Quit have window shortcuts of their own (Ctrl+, and Ctrl+Q), which a tray menu
    // does not hear: none stands beside them.
    items.push_back(row("Settings...", Handler::openSettings));
    if (Config::checksForUpdates()) items.push_back(row("Check for updates...", Handler::checkUpdates));
    items.push_back(Item::separatorItem());
    items.push_back(row("Quit " + app, Handler::quit));
    return items;
}

}  // namespace mavelorn::StatusMenu
