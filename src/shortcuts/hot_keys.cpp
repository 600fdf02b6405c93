// SPDX-License-Identifier: MIT
// HotKeys over the HotKeyCenter seam: the skipping rules, the identifiers and the press handler.
#include "shortcuts/hot_keys.h"

#include <limits>

#include "model/action_id.h"
#include "model/store.h"
#include "placement/action_runner.h"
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
    const auto& zones = store.settings.zones;
    for (ActionID action : ActionID::allCases()) {
        if (auto zi = action.zoneIndex()) {
            // A disabled zone keeps its binding but gets no hot key until it is enabled.
            if (*zi < 0 || static_cast<std::size_t>(*zi) >= zones.size()) continue;
            if (!zones[static_cast<std::size_t>(*zi)].enabled) continue;
        }
        const auto binding = store.binding(action);
        if (!binding) continue;
        if (!fitsRegistration(binding->keyCode) || !fitsRegistration(binding->mods)) continue;
        const HotKeyID id{signature, static_cast<std::uint32_t>(action.position())};
        if (auto ref = center->registerHotKey(static_cast<std::uint32_t>(binding->keyCode),
                                              static_cast<std::uint32_t>(binding->mods), id))
            refs.push_back(*ref);
        else
            refused.push_back(action);
    }
}

void handle(std::uint32_t id) {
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
