// SPDX-License-Identifier: MIT
// HotKeys over the HotKeyCenter seam: the skipping rules, the identifiers and the press handler.
#include "shortcuts/hot_keys.h"

#include <limits>

#include "model/action_id.h"
#include "model/current_layout.h"
#include "model/store.h"
#include "placement/action_runner.h"
#include "placement/layout_switch.h"
#include "platform/services.h"

namespace mavelorn::HotKeys {

namespace {

// The platform takes key code and mask as unsigned 32-bit values; other stored values (only a
// hand-edited record holds them) name no key, so such a binding registers nothing.
bool fitsRegistration(std::int64_t v) { return v >= 0 && v <= std::numeric_limits<std::uint32_t>::max(); }

// The signature is not compared: only this program's hot keys reach the handler.
void onPress(HotKeyID id) { handle(id.id); }

}  // namespace

void registerAll() {
    HotKeyCenter* center = services().hotKeys;
    if (!installed) {
        installed = true;
        // A failure is not reported: the registrations below are made all the same.
        if (center && center->installHandler(onPress)) handlerRef = center;
    }
    if (center)
        for (HotKeyRef ref : refs) center->unregisterHotKey(ref);
    refs.clear();
    refused.clear();
    if (!center) return;

    const Store& store = Store::shared();
    // False when the platform refused the combination; one that cannot name a key is skipped.
    auto add = [&](const Binding& binding, std::uint32_t id) {
        if (!fitsRegistration(binding.keyCode) || !fitsRegistration(binding.mods)) return true;
        auto ref = center->registerHotKey(static_cast<std::uint32_t>(binding.keyCode),
                                          static_cast<std::uint32_t>(binding.mods), HotKeyID{signature, id});
        if (ref) refs.push_back(*ref);
        return ref.has_value();
    };
    const std::uint32_t enabledZones = CurrentLayout::enabledAnywhere();
    for (ActionID action : ActionID::allCases()) {
        // A zone disabled in every monitor's layout keeps its binding but gets no hot key until it
        // is enabled; the layout of the window's monitor decides at the press.
        if (auto zi = action.numberedZone(); zi && !(enabledZones >> *zi & 1u)) continue;
        if (const auto binding = store.binding(action))
            if (!add(*binding, static_cast<std::uint32_t>(action.position()))) refused.push_back(action);
    }
    const auto& shortcuts = store.layouts.layoutShortcuts;
    for (std::size_t i = 0; i < shortcuts.size(); ++i)
        add(shortcuts[i].binding, LayoutSwitch::shortcutIdBase + static_cast<std::uint32_t>(i));
}

void handle(std::uint32_t id) {
    if (id >= LayoutSwitch::shortcutIdBase) {
        // Layout shortcuts are silenced by the pause like the actions.
        if (!Runtime::paused) LayoutSwitch::applyShortcut(id - LayoutSwitch::shortcutIdBase);
        return;
    }
    if (id >= static_cast<std::uint32_t>(ActionID::count)) return;
    ActionRunner::run(ActionID::allCases()[id]);
}

void reset() {
    installed = false;
    handlerRef = nullptr;
    refs.clear();
    refused.clear();
}

}  // namespace mavelorn::HotKeys
