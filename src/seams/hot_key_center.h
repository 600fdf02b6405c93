// SPDX-License-Identifier: MIT
// Seam: system-wide hot keys registered by macOS virtual key code and Carbon modifier mask.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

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

    // Whether registering the combination now would be granted, this program's own
    // registrations counting as free. By default it is tried, so a combination this program
    // holds reads as taken where a backend does not say better.
    virtual bool canRegister(std::uint32_t keyCode, std::uint32_t modifiers) {
        const auto ref = registerHotKey(keyCode, modifiers, HotKeyID{});
        if (ref) unregisterHotKey(*ref);
        return ref.has_value();
    }
    // What the key of keyCode prints on the active keyboard layout; absent where the platform
    // cannot tell, and the key's fixed name is shown.
    virtual std::optional<std::string> keyLabel(std::int64_t keyCode) {
        (void)keyCode;
        return std::nullopt;
    }
};

}  // namespace mavelorn
