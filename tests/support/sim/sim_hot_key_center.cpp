// SPDX-License-Identifier: MIT
// Registrations and presses of the simulated hot-key center.
#include "support/sim/sim_hot_key_center.h"

namespace mavelorn::sim {

bool SimHotKeyCenter::installHandler(std::function<void(HotKeyID)> handler) {
    ++installCalls;
    if (failInstall || !handler) return false;
    handlers_.push_back(std::move(handler));
    return true;
}

std::optional<HotKeyRef> SimHotKeyCenter::registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers, HotKeyID id) {
    ++registerCalls;
    if (taken.contains({keyCode, modifiers})) return std::nullopt;
    // Like the real platforms, one combination can be held only once, also by the same program.
    for (const auto& [ref, k] : live_)
        if (k.keyCode == keyCode && k.modifiers == modifiers) return std::nullopt;
    const HotKeyRef ref = next_++;
    live_[ref] = SimHotKey{keyCode, modifiers, id};
    return ref;
}

void SimHotKeyCenter::unregisterHotKey(HotKeyRef ref) {
    ++unregisterCalls;
    if (!live_.erase(ref)) ++unknownUnregisters;
}

bool SimHotKeyCenter::canRegister(std::uint32_t keyCode, std::uint32_t modifiers) {
    return !taken.contains({keyCode, modifiers});
}

std::optional<std::string> SimHotKeyCenter::keyLabel(std::int64_t keyCode) {
    if (auto it = labels.find(keyCode); it != labels.end()) return it->second;
    return std::nullopt;
}

bool SimHotKeyCenter::press(std::uint32_t keyCode, std::uint32_t modifiers) {
    for (const auto& [ref, k] : live_) {
        if (k.keyCode != keyCode || k.modifiers != modifiers) continue;
        deliver(k.id);
        return true;
    }
    return false;
}

void SimHotKeyCenter::deliver(HotKeyID id) {
    // A copy: a handler may register again while it runs.
    const auto handlers = handlers_;
    for (const auto& h : handlers) h(id);
}

std::vector<SimHotKey> SimHotKeyCenter::registrations() const {
    std::vector<SimHotKey> out;
    for (const auto& [ref, k] : live_) out.push_back(k);
    return out;
}

std::optional<SimHotKey> SimHotKeyCenter::registrationFor(std::uint32_t id) const {
    for (const auto& [ref, k] : live_)
        if (k.id.id == id) return k;
    return std::nullopt;
}

}  // namespace mavelorn::sim
