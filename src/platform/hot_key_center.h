// SPDX-License-Identifier: MIT
// Seam: system-wide hot keys registered by macOS virtual key code and Carbon modifier mask.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace mavelorn {

struct HotKeyID {
    std::uint32_t signature = 0;
    std::uint32_t id = 0;
    friend bool operator==(const HotKeyID&, const HotKeyID&) = default;
};

using HotKeyRef = std::uint64_t;

class HotKeyCenter {
public:
    virtual ~HotKeyCenter() = default;
    // Presses only; the handler runs on the main thread. False when it could not be installed.
    virtual bool installHandler(std::function<void(HotKeyID)> handler) = 0;
    // Absent when the platform refuses the combination (taken elsewhere, or no such key).
    virtual std::optional<HotKeyRef> registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers, HotKeyID id) = 0;
    virtual void unregisterHotKey(HotKeyRef ref) = 0;
};

}  // namespace mavelorn
