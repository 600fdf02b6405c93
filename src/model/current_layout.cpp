// SPDX-License-Identifier: MIT
// Per-monitor layouts over the two records of the store.
#include "model/current_layout.h"

#include "model/presets.h"
#include "model/store.h"
#include "seams/services.h"

namespace mavelorn::CurrentLayout {

namespace {

std::vector<Screen> screenList() {
    const Screens* s = services().screens;
    return s ? s->screens() : std::vector<Screen>{};
}

bool enabled(const std::vector<Zone>& zones, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < zones.size() &&
           zones[static_cast<std::size_t>(index)].enabled;
}

}  // namespace

const std::vector<Zone>& zones(const std::string& monitor) {
    Store& store = Store::shared();
    if (!monitor.empty()) {
        auto it = store.layouts.monitorZones.find(monitor);
        if (it != store.layouts.monitorZones.end()) return it->second;
    }
    return store.settings.zones;
}

const std::vector<Zone>& zones(const Screen& on) { return zones(on.name); }

bool hasOwn(const std::string& monitor) { return Store::shared().layouts.monitorZones.contains(monitor); }

std::vector<Zone>& editable(const Screen& on) {
    Store& store = Store::shared();
    auto& own = store.layouts.monitorZones;
    if (auto it = own.find(on.name); it != own.end()) return it->second;
    const auto list = screenList();
    const bool primary = list.empty() || list.front() == on || list.size() == 1;
    // A platform that names no monitors cannot tell them apart later: they share the layout.
    if (primary || on.name.empty()) return store.settings.zones;
    return own[on.name] = store.settings.zones;
}

void set(const Screen& on, const std::vector<Zone>& zones) { editable(on) = Presets::pad(zones); }

void useShared(const std::string& monitor) { Store::shared().layouts.monitorZones.erase(monitor); }

bool enabledAnywhere(int index) { return index >= 0 && index < 32 && (enabledAnywhere() >> index & 1u) != 0; }

std::uint32_t enabledAnywhere() {
    std::uint32_t mask = 0;
    auto add = [&](const std::vector<Zone>& list) {
        for (int i = 0; i < static_cast<int>(list.size()) && i < 32; ++i)
            if (enabled(list, i)) mask |= 1u << i;
    };
    const auto list = screenList();
    if (list.empty()) add(Store::shared().settings.zones);
    for (const Screen& s : list) add(zones(s));
    return mask;
}

}  // namespace mavelorn::CurrentLayout
