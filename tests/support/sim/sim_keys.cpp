// SPDX-License-Identifier: MIT
// Holds and presses of the simulated keyboard.
#include "support/sim/sim_keys.h"

#include <algorithm>

namespace mavelorn::sim {

HoldResult SimHotKeys::hold(const Shortcut& shortcut, std::uint32_t id) {
    ++holdCalls;
    if (std::find(missingKeys.begin(), missingKeys.end(), shortcut.key) != missingKeys.end())
        return {std::nullopt, HoldRefusal::noSuchKey};
    if (std::find(taken.begin(), taken.end(), shortcut) != taken.end()) return {std::nullopt, HoldRefusal::taken};
    for (const auto& [token, h] : live_)
        if (h.shortcut == shortcut) return {std::nullopt, HoldRefusal::taken};
    const std::uint64_t token = next_++;
    live_[token] = Hold{token, shortcut, id};
    return {token, HoldRefusal::taken};
}

void SimHotKeys::release(std::uint64_t token) {
    ++releaseCalls;
    if (!live_.erase(token)) ++unknownReleases;
}

bool SimHotKeys::isFree(const Shortcut& shortcut) {
    return std::find(missingKeys.begin(), missingKeys.end(), shortcut.key) == missingKeys.end() &&
           std::find(taken.begin(), taken.end(), shortcut) == taken.end();
}

std::optional<std::string> SimHotKeys::keyLabel(KeyCode key) {
    if (auto it = labels.find(key); it != labels.end()) return it->second;
    return std::nullopt;
}

bool SimHotKeys::press(const Shortcut& shortcut) {
    for (const auto& [token, h] : live_) {
        if (h.shortcut != shortcut) continue;
        // A copy: the handler may release and hold again while it runs.
        if (auto handler = handler_) handler(h.id);
        return true;
    }
    return false;
}

std::vector<SimHotKeys::Hold> SimHotKeys::holds() const {
    std::vector<Hold> out;
    for (const auto& [token, h] : live_) out.push_back(h);
    return out;
}

std::optional<Shortcut> SimHotKeys::heldFor(std::uint32_t id) const {
    for (const auto& [token, h] : live_)
        if (h.id == id) return h.shortcut;
    return std::nullopt;
}

std::optional<std::uint64_t> SimOwnKeys::watch(std::function<bool(const KeyPress&)> handler) {
    if (refuse) return std::nullopt;
    const std::uint64_t token = next_++;
    watchers_[token] = std::move(handler);
    return token;
}

bool SimOwnKeys::press(const KeyPress& press) {
    // A watcher may unwatch itself or others: walk over the tokens as they are now.
    std::vector<std::uint64_t> order;
    for (auto it = watchers_.rbegin(); it != watchers_.rend(); ++it) order.push_back(it->first);
    for (std::uint64_t t : order) {
        auto it = watchers_.find(t);
        if (it == watchers_.end()) continue;
        auto handler = it->second;
        if (!handler(press)) return false;
    }
    return true;
}

}  // namespace mavelorn::sim
