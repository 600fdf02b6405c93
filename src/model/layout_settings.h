// SPDX-License-Identifier: MIT
// The second settings record: what the first one's fourteen keys have no room for (each
// monitor's own layout, which layout each list of zones was made from, layout shortcuts, later
// switches), and its stored JSON form.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/zone.h"
#include "seams/overlay.h"

namespace mavelorn {

// A built-in layout or one of the user's saved layouts, by name.
struct LayoutRef {
    bool saved = false;
    std::string name;
    friend bool operator==(const LayoutRef&, const LayoutRef&) = default;
};

struct LayoutShortcut {
    LayoutRef layout;
    Shortcut shortcut;
    friend bool operator==(const LayoutShortcut&, const LayoutShortcut&) = default;
};

// One workspace's layouts while another workspace shows.
struct WorkspaceLayouts {
    std::vector<Zone> zones;                                // the one current layout
    std::map<std::string, std::vector<Zone>> monitorZones;  // the monitors' own
    // The layouts they were chosen from, as LayoutSettings keeps those of the workspace shown.
    std::map<std::string, LayoutRef> monitorLayouts;
    std::optional<LayoutRef> sharedLayout;
    friend bool operator==(const WorkspaceLayouts&, const WorkspaceLayouts&) = default;
};

struct LayoutSettings {
    // The zones of each monitor the user gave a layout of its own, by monitor name; the others
    // use the one current layout of the first record.
    std::map<std::string, std::vector<Zone>> monitorZones;
    // In the order they were recorded; a layout has at most one.
    std::vector<LayoutShortcut> layoutShortcuts;
    // Names of the actions added after the first nineteen whose factory shortcut was given
    // once; an action the user later cleared stays cleared.
    std::vector<std::string> offeredActions;
    // How the drag's zones look, and whether every monitor shows its zones during a drag.
    OverlayStyle overlay;
    bool overlayOnEveryMonitor = false;
    // With a layout per workspace, the layouts in use (the first record's zones and monitorZones)
    // are those of the workspace shownWorkspace; the other workspaces' wait here.
    bool layoutPerWorkspace = false;
    std::optional<int> shownWorkspace;
    std::map<int, WorkspaceLayouts> otherWorkspaces;
    // The layout last chosen for a monitor's own zones (by monitor name), and for the one
    // current layout of the first record: which one is current is told by name, since two
    // layouts may have the same zones. An entry stays when the zones are edited; it counts only
    // while the zones are still that layout's.
    std::map<std::string, LayoutRef> monitorLayouts;
    std::optional<LayoutRef> sharedLayout;
    // Windows the program placed side by side follow an edge they share that the user drags.
    bool resizeTogether = true;

    friend bool operator==(const LayoutSettings&, const LayoutSettings&) = default;
};

// The shortcut of a layout, if it has one.
std::optional<Shortcut> layoutShortcut(const LayoutSettings& settings, const LayoutRef& layout);
// Gives the layout that shortcut (replacing its old one), or takes its shortcut away.
void setLayoutShortcut(LayoutSettings& settings, const LayoutRef& layout, std::optional<Shortcut> shortcut);

// Reads a stored record; absent when any present field cannot be read as its type. Missing
// keys keep their fresh values, unknown keys are ignored.
std::optional<LayoutSettings> readLayoutSettings(const std::string& json);
// Compact JSON with all its keys; absent when the record cannot be written. The names of the
// chosen layouts stand beside the zones they were chosen for ("layout" and "saved" in a
// monitor's entry, "sharedLayout" at the top), where a reader that does not know them passes
// them by.
std::optional<std::string> writeLayoutSettings(const LayoutSettings& settings);
// The record with what JSON cannot carry made so that it can, as writable() does the first.
LayoutSettings writable(const LayoutSettings& settings);

}  // namespace mavelorn
