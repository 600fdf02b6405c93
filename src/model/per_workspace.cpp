// SPDX-License-Identifier: MIT
// Swapping the layouts in use when another workspace shows.
#include "model/per_workspace.h"

#include "model/store.h"
#include "seams/services.h"

namespace mavelorn::PerWorkspace {

namespace {

std::optional<int> shownNow() {
    Workspaces* w = services().workspaces;
    return w ? w->current() : std::nullopt;
}

}  // namespace

void setOn(bool on) {
    Store& store = Store::shared();
    LayoutSettings& l = store.layouts;
    if (l.layoutPerWorkspace == on) return;
    l.layoutPerWorkspace = on;
    l.otherWorkspaces.clear();
    l.shownWorkspace = on ? shownNow() : std::nullopt;
    store.save();
}

bool sync() {
    Store& store = Store::shared();
    LayoutSettings& l = store.layouts;
    if (!l.layoutPerWorkspace) return false;
    const auto now = shownNow();
    if (!now || now == l.shownWorkspace) return false;
    if (l.shownWorkspace)
        l.otherWorkspaces[*l.shownWorkspace] = {store.settings.zones, l.monitorZones, l.monitorLayouts, l.sharedLayout};
    // A workspace seen for the first time starts from the layouts of the one before.
    if (auto it = l.otherWorkspaces.find(*now); it != l.otherWorkspaces.end()) {
        store.settings.zones = std::move(it->second.zones);
        l.monitorZones = std::move(it->second.monitorZones);
        l.monitorLayouts = std::move(it->second.monitorLayouts);
        l.sharedLayout = std::move(it->second.sharedLayout);
        l.otherWorkspaces.erase(it);
    }
    l.shownWorkspace = now;
    store.saveAndNotify();
    return true;
}

void follow(std::function<void()> then) {
    Workspaces* w = services().workspaces;
    if (!w) return;
    if (sync() && then) then();
    w->subscribe([then] {
        if (sync() && then) then();
    });
}

}  // namespace mavelorn::PerWorkspace
