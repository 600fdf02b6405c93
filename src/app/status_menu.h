// SPDX-License-Identifier: MIT
// What the tray menu holds when it opens: rows computed from the settings, the pause flag and trust.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/action_id.h"
#include "platform/screens.h"

namespace mavelorn::StatusMenu {

// The delegate operation a row runs when chosen.
enum class Handler { none, grantAccess, runMenuAction, applyLayout, togglePause, openSettings, checkUpdates, quit };

struct Item {
    bool separator = false;
    std::string title;
    Handler handler = Handler::none;
    // The action's position for window actions, the layout's tag for layouts, 0 otherwise.
    int tag = 0;
    // A key pressed with the primary modifier while the menu is open; empty for none.
    std::string keyEquivalent;
    bool enabled = true;
    bool checked = false;
    std::vector<Item> submenu;

    static Item separatorItem() {
        Item i;
        i.separator = true;
        return i;
    }
    friend bool operator==(const Item&, const Item&) = default;
};

// Layout tags: presets by their index, the user's own from here on.
inline constexpr int userLayoutTagBase = 1000;

// Three blanks and the shortcut in parentheses when the action has one, otherwise nothing.
std::string shortcutSuffix(ActionID action);
// Every row, in the order the menu shows them, read afresh from the store and the platform; the
// zones and layouts are those of the monitor on (the focused window's when not given).
std::vector<Item> contents();
std::vector<Item> contents(const std::optional<Screen>& on);

}  // namespace mavelorn::StatusMenu
