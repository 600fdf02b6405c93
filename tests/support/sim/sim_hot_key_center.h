// SPDX-License-Identifier: MIT
// Simulated hot-key center: records registrations, refuses scripted combinations, delivers presses.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "seams/hot_key_center.h"

namespace mavelorn::sim {

struct SimHotKey {
    std::uint32_t keyCode = 0;
    std::uint32_t modifiers = 0;
    HotKeyID id;
    friend bool operator==(const SimHotKey&, const SimHotKey&) = default;
};

class SimHotKeyCenter : public HotKeyCenter {
public:
    bool installHandler(std::function<void(HotKeyID)> handler) override;
    std::optional<HotKeyRef> registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers, HotKeyID id) override;
    void unregisterHotKey(HotKeyRef ref) override;
    // Free unless another program took it; this program's own registrations count as free.
    bool canRegister(std::uint32_t keyCode, std::uint32_t modifiers) override;
    std::optional<std::string> keyLabel(std::int64_t keyCode) override;

    // What a user's key press does: the handlers hear the identifier of the registration that holds
    // the combination. False when none holds it (the press goes to the focused application).
    bool press(std::uint32_t keyCode, std::uint32_t modifiers);
    // A press reported with any identifier, as the platform could deliver it.
    void deliver(HotKeyID id);

    // The live registrations in the order they were made.
    std::vector<SimHotKey> registrations() const;
    std::optional<SimHotKey> registrationFor(std::uint32_t id) const;

    // Combinations taken by another program: registering them is refused.
    std::set<std::pair<std::uint32_t, std::uint32_t>> taken;
    bool failInstall = false;
    // What keys print on the simulated keyboard layout; a key without entry has no label.
    std::map<std::int64_t, std::string> labels;

    int installCalls = 0;
    int registerCalls = 0;
    int unregisterCalls = 0;
    int unknownUnregisters = 0;  // references that named no live registration

private:
    std::vector<std::function<void(HotKeyID)>> handlers_;
    std::map<HotKeyRef, SimHotKey> live_;
    HotKeyRef next_ = 1;
};

}  // namespace mavelorn::sim
