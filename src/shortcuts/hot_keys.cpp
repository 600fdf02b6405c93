// SPDX-License-Identifier: MIT
// HotKeyRegistry over the HotKeys seam: the skipping rules, the identifiers and the press handler.
#include "shortcuts/hot_keys.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "base/l10n.h"
#include "model/current_layout.h"
#include "model/store.h"
#include "placement/layout_switch.h"
#include "seams/services.h"
#include "shortcuts/key_names.h"

namespace mavelorn {

HotKeyRegistry::~HotKeyRegistry() {
    releaseAll();
    if (handlerSet_)
        if (HotKeys* keys = services().hotKeys) keys->setHandler(nullptr);
}

bool HotKeyRegistry::isTaken(ActionID action) const {
    return std::find(refused_.begin(), refused_.end(), action) != refused_.end();
}

void HotKeyRegistry::releaseAll() {
    if (HotKeys* keys = services().hotKeys)
        for (std::uint64_t token : tokens_) keys->release(token);
    tokens_.clear();
}

void HotKeyRegistry::registerAll() {
    HotKeys* keys = services().hotKeys;
    if (keys && !handlerSet_) {
        handlerSet_ = true;
        keys->setHandler([this](std::uint32_t id) { handle(id); });
    }
    releaseAll();
    std::vector<std::pair<ActionID, std::optional<Shortcut>>> before;
    for (ActionID action : refused_) before.emplace_back(action, refusedAs_[action.rawValue()]);
    refused_.clear();
    refusedAs_.clear();
    if (!keys) return;

    const Store& store = Store::shared();
    // False when the desktop refused the combination.
    auto add = [&](const Shortcut& shortcut, std::uint32_t id) {
        const HoldResult held = keys->hold(shortcut, id);
        if (held) tokens_.push_back(*held.token);
        return held.token.has_value();
    };
    const std::uint32_t enabledZones = CurrentLayout::enabledAnywhere();
    for (ActionID action : ActionID::allCases()) {
        // A zone disabled in every monitor's layout keeps its shortcut but is not held until it
        // is enabled; the layout of the window's monitor decides at the press.
        if (auto zi = action.numberedZone(); zi && !(enabledZones >> *zi & 1u)) continue;
        if (const auto shortcut = store.binding(action))
            if (!add(*shortcut, static_cast<std::uint32_t>(action.position()))) {
                refused_.push_back(action);
                refusedAs_[action.rawValue()] = shortcut;
            }
    }
    const auto& shortcuts = store.layouts.layoutShortcuts;
    for (std::size_t i = 0; i < shortcuts.size(); ++i)
        add(shortcuts[i].shortcut, LayoutSwitch::shortcutIdBase + static_cast<std::uint32_t>(i));

    // Standard error names each combination once when it becomes refused, not at every later
    // registration that finds it still taken.
    for (ActionID action : refused_) {
        const auto shortcut = store.binding(action);
        if (std::find(before.begin(), before.end(), std::pair{action, shortcut}) != before.end()) continue;
        //: %1 is a shortcut, %2 the action it runs.
        const std::string text =
            l10n::arg(l10n::translate("mavelorn::HotKeyRegistry",
                                      "%1 (%2) is taken by another program; that shortcut does nothing"),
                      {KeyNames::describe(shortcut), action.title()});
        std::fprintf(stderr, "mavelorn: %s\n", text.c_str());
    }
    std::fflush(stderr);
}

void HotKeyRegistry::handle(std::uint32_t id) {
    if (id >= LayoutSwitch::shortcutIdBase) {
        // Layout shortcuts are silenced by the pause like the actions.
        if (Runtime::paused) return;
        if (LayoutSwitch::applyShortcut(id - LayoutSwitch::shortcutIdBase) && afterLayoutShortcut)
            afterLayoutShortcut();
        return;
    }
    if (id >= static_cast<std::uint32_t>(ActionID::count)) return;
    runner_.run(ActionID::allCases()[id]);
}

}  // namespace mavelorn
