// SPDX-License-Identifier: MIT
// Global hot keys: one hold per action with a shortcut and per layout shortcut, and presses back
// to actions.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/action_id.h"
#include "placement/action_runner.h"

namespace mavelorn {

class HotKeyRegistry {
public:
    explicit HotKeyRegistry(ActionRunner& runner) : runner_(runner) {}
    HotKeyRegistry(const HotKeyRegistry&) = delete;
    HotKeyRegistry& operator=(const HotKeyRegistry&) = delete;
    // Lets go of every hold it made.
    ~HotKeyRegistry();

    // Drops every earlier hold and holds the current shortcuts of the fixed actions, of the zones
    // enabled on some monitor, and of the layouts. Combinations refused are skipped and named on
    // standard error when they become refused.
    void registerAll();
    // Lets go of every hold.
    void releaseAll();
    // Runs the action at position id of the action order, or from LayoutSwitch::shortcutIdBase on
    // the layout shortcut at id less that base; nothing for other identifiers.
    void handle(std::uint32_t id);

    // The actions whose shortcut was refused at the last registerAll: another program holds the
    // combination, or the keyboard has no such key.
    const std::vector<ActionID>& refused() const { return refused_; }
    bool isTaken(ActionID action) const;
    // How many combinations are held now.
    std::size_t held() const { return tokens_.size(); }

    // Called after a layout shortcut changed a layout; the program refreshes its settings window.
    std::function<void()> afterLayoutShortcut;

private:
    ActionRunner& runner_;
    bool handlerSet_ = false;
    std::vector<std::uint64_t> tokens_;
    std::vector<ActionID> refused_;
    // What each refused action was refused with, to tell a new refusal from one still standing.
    std::map<std::string, std::optional<Shortcut>> refusedAs_;
};

}  // namespace mavelorn
