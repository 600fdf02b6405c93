// SPDX-License-Identifier: MIT
// Simulated HotKeys and OwnKeys: held combinations, ones another program took, and a user's presses.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "seams/keys.h"

namespace mavelorn::sim {

class SimHotKeys : public HotKeys {
public:
    void setHandler(std::function<void(std::uint32_t id)> handler) override { handler_ = std::move(handler); }
    // Refused when another program holds the combination, when the keyboard lacks the key, and
    // when this program holds it already (one grab cannot serve two holds).
    HoldResult hold(const Shortcut& shortcut, std::uint32_t id) override;
    void release(std::uint64_t token) override;
    // Not for a key the keyboard lacks.
    bool isFree(const Shortcut& shortcut) override;
    std::optional<std::string> keyLabel(KeyCode key) override;

    // A user presses the combination: the handler hears the id it is held for. False when this
    // program holds none (the press goes to the focused window).
    bool press(const Shortcut& shortcut);

    struct Hold {
        std::uint64_t token = 0;
        Shortcut shortcut;
        std::uint32_t id = 0;
    };
    // The live holds, in the order they were made.
    std::vector<Hold> holds() const;
    std::optional<Shortcut> heldFor(std::uint32_t id) const;

    std::vector<Shortcut> taken;            // held by another program, or a layout switch's modifiers
    std::vector<KeyCode> missingKeys;       // keys this keyboard does not have
    std::map<KeyCode, std::string> labels;  // what keys print on the layout; none: no label

    int holdCalls = 0;
    int releaseCalls = 0;
    int unknownReleases = 0;  // tokens that named no live hold

private:
    std::function<void(std::uint32_t)> handler_;
    std::map<std::uint64_t, Hold> live_;
    std::uint64_t next_ = 1;
};

class SimOwnKeys : public OwnKeys {
public:
    std::optional<std::uint64_t> watch(std::function<bool(const KeyPress&)> handler) override;
    void unwatch(std::uint64_t token) override { watchers_.erase(token); }

    // A key pressed in one of the program's windows: the newest watcher first, each may swallow
    // it. True when it reaches the window.
    bool press(const KeyPress& press);
    bool press(KeyCode key, Modifiers mods = {}) { return press(KeyPress{key, mods}); }
    std::size_t watchers() const { return watchers_.size(); }

    bool refuse = false;  // watch is refused

private:
    std::map<std::uint64_t, std::function<bool(const KeyPress&)>> watchers_;
    std::uint64_t next_ = 1;
};

}  // namespace mavelorn::sim
