// SPDX-License-Identifier: MIT
// HotKeys over the HotKeyCenter seam: the skipping rules, the identifiers and the press handler.
#include "shortcuts/hot_keys.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <utility>

#include "model/action_id.h"
#include "model/current_layout.h"
#include "model/store.h"
#include "placement/action_runner.h"
#include "placement/layout_switch.h"
#include "seams/services.h"
#include "shortcuts/key_names.h"

namespace mavelorn::HotKeys {

namespace {

// The platform takes key code and mask as unsigned 32-bit values; other stored values (only a
// hand-edited record holds them) name no key, so such a binding registers nothing.
bool fitsRegistration(std::int64_t v) { return v >= 0 && v <= std::numeric_limits<std::uint32_t>::max(); }

// The signature is not compared: only this program's hot keys reach the handler.
void onPress(HotKeyID id) { handle(id.id); }

// What each refused action was refused with, to tell a new refusal from one still standing.
std::map<std::string, std::optional<Binding>> refusedAs;

// Standard error names each combination once when it becomes refused, not at every later
// registration that finds it still taken.
void report(const std::vector<std::pair<ActionID, std::optional<Binding>>>& before) {
    for (ActionID action : refused) {
        const auto binding = Store::shared().binding(action);
        if (std::find(before.begin(), before.end(), std::pair{action, binding}) != before.end()) continue;
        std::fprintf(stderr, "mavelorn: %s (%s) is taken by another program; that shortcut does nothing\n",
                     KeyNames::describe(binding).c_str(), action.title().c_str());
    }
    std::fflush(stderr);
}

}  // namespace

bool isTaken(ActionID action) { return std::find(refused.begin(), refused.end(), action) != refused.end(); }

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
    std::vector<std::pair<ActionID, std::optional<Binding>>> before;
    for (ActionID action : refused) before.emplace_back(action, refusedAs[action.rawValue()]);
    refused.clear();
    refusedAs.clear();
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
            if (!add(*binding, static_cast<std::uint32_t>(action.position()))) {
                refused.push_back(action);
                refusedAs[action.rawValue()] = binding;
            }
    }
    const auto& shortcuts = store.layouts.layoutShortcuts;
    for (std::size_t i = 0; i < shortcuts.size(); ++i)
        add(shortcuts[i].binding, LayoutSwitch::shortcutIdBase + static_cast<std::uint32_t>(i));
    report(before);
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
    refusedAs.clear();
}

}  // namespace mavelorn::HotKeys
