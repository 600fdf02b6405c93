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

void useShared(const std::string& monitor) {
    Store::shared().layouts.monitorZones.erase(monitor);
    Store::shared().layouts.monitorLayouts.erase(monitor);
}

std::optional<Layout> find(const LayoutRef& ref) {
    const auto& list = ref.saved ? Store::shared().settings.userLayouts : Presets::all();
    for (const Layout& l : list)
        if (l.name == ref.name) return l;
    return std::nullopt;
}

std::optional<LayoutRef> named(const std::string& monitor) {
    const LayoutSettings& layouts = Store::shared().layouts;
    const std::vector<Zone>& current = zones(monitor);
    std::optional<LayoutRef> chosen = layouts.sharedLayout;
    if (hasOwn(monitor)) {
        const auto it = layouts.monitorLayouts.find(monitor);
        chosen = it == layouts.monitorLayouts.end() ? std::nullopt : std::optional<LayoutRef>(it->second);
    }
    if (chosen)
        if (const auto layout = find(*chosen); layout && Presets::pad(layout->zones) == current) return chosen;
    for (const Layout& l : Presets::all())
        if (Presets::pad(l.zones) == current) return LayoutRef{false, l.name};
    for (const Layout& l : Store::shared().settings.userLayouts)
        if (Presets::pad(l.zones) == current) return LayoutRef{true, l.name};
    return std::nullopt;
}

void nameAs(const std::optional<Screen>& on, const LayoutRef& layout) {
    Store& store = Store::shared();
    if (on && hasOwn(on->name))
        store.layouts.monitorLayouts[on->name] = layout;
    else
        store.layouts.sharedLayout = layout;
}

bool choose(const std::optional<Screen>& on, const LayoutRef& layout) {
    const auto found = find(layout);
    if (!found) return false;
    if (on)
        set(*on, found->zones);
    else
        Store::shared().settings.zones = Presets::pad(found->zones);
    nameAs(on, layout);
    return true;
}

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
