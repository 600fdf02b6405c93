// SPDX-License-Identifier: MIT
// Undo and redo for the Layouts tab: each change the tab makes is one step, kept as the parts of
// the settings it changed, before and after.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/layout_settings.h"
#include "model/zone.h"

namespace mavelorn {

class Store;

// Everything of the settings the Layouts tab changes.
struct LayoutsState {
    std::vector<Zone> zones;  // the one current layout
    std::vector<Layout> savedLayouts;
    std::map<std::string, std::vector<Zone>> monitorZones;
    std::map<std::string, LayoutRef> monitorLayouts;
    std::optional<LayoutRef> sharedLayout;
    std::vector<LayoutShortcut> layoutShortcuts;
    std::array<std::optional<Shortcut>, 9> zoneShortcuts;
    double gridStep = 0;

    static LayoutsState of(const Store& store);
    friend bool operator==(const LayoutsState&, const LayoutsState&) = default;
};

// Where a step was made, so that undoing it shows that place again.
struct LayoutsPlace {
    std::optional<std::string> monitor;  // the monitor the tab showed; none with one monitor
    int zone = 0;                        // the zone selected
    friend bool operator==(const LayoutsPlace&, const LayoutsPlace&) = default;
};

class LayoutsHistory {
public:
    // Steps kept; the oldest goes first.
    static constexpr std::size_t depth = 100;

    // The state the next step starts from, without a step: a change made elsewhere (the tray
    // menu, a layout shortcut, the Shortcuts tab) is not the tab's to undo.
    void rebase(const LayoutsState& now) { last_ = now; }
    // The tab changed the settings: one step from the last state to now, and the steps undone
    // before are gone. False when nothing changed.
    bool record(const LayoutsState& now, const LayoutsPlace& where);

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    // Puts back into the store what the last step changed, as it was before the step (each
    // monitor's zones, each zone's shortcut on their own, so that what other places changed
    // since stays), and gives the step's place; absent with nothing to undo. The store is
    // neither saved nor announced.
    std::optional<LayoutsPlace> undo(Store& store);
    // The step undone last, again.
    std::optional<LayoutsPlace> redo(Store& store);

private:
    struct Step {
        LayoutsState before, after;
        LayoutsPlace where;
    };
    std::optional<LayoutsPlace> apply(Store& store, std::deque<Step>& from, std::deque<Step>& to, bool back);

    std::optional<LayoutsState> last_;
    std::deque<Step> undo_, redo_;
};

}  // namespace mavelorn
