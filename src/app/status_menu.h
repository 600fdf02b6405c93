// SPDX-License-Identifier: MIT
// What the tray menu holds when it opens: rows computed from the settings, the pause flag and the window manager.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/action_id.h"
#include "model/layout_settings.h"
#include "seams/screens.h"

namespace mavelorn::StatusMenu {

// The delegate operation a row runs when chosen.
enum class Handler { none, runMenuAction, applyLayout, togglePause, openSettings, checkUpdates, quit };

struct Item {
    bool separator = false;
    std::string title;
    Handler handler = Handler::none;
    // The action's position for window actions, the layout's tag for layouts, 0 otherwise.
    int tag = 0;
    // The action's global shortcut, shown in the menu's shortcut column; empty for none.
    std::string shortcut;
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
// The layout a tag names; absent for a tag beyond the lists.
std::optional<LayoutRef> layoutOfTag(int tag);

// A row's identity as a menu outside the program hands it back ("runMenuAction:5"): its handler
// and tag, so that a choice made in a menu built a moment ago still means the same row.
std::string rowId(const Item& item);
// The handler and tag a row's identity names; absent for text that names none.
std::optional<std::pair<Handler, int>> parseRowId(const std::string& id);

// The text of the action's shortcut; empty when it has none, or when another program holds the
// combination (it would not run the action).
std::string shortcutText(ActionID action, const std::vector<ActionID>& taken);
// Every row, in the order the menu shows them, read afresh from the store and the desktop; the
// zones and layouts are those of the monitor on (the one current layout without one). taken:
// the actions whose shortcut another program holds; zoneCounts: how many windows each zone
// holds, by zone index, said beside the zone's row.
std::vector<Item> contents(const std::optional<Screen>& on, const std::vector<ActionID>& taken = {},
                           const std::vector<int>& zoneCounts = {});

}  // namespace mavelorn::StatusMenu
