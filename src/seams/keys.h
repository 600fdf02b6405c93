// SPDX-License-Identifier: MIT
// Seams: global hot keys held by combination, and key presses in this program's own windows.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/keys.h"

namespace mavelorn {

// Why a combination could not be held.
enum class HoldRefusal {
    taken,     // another program holds it, or the keyboard's layout switch takes its modifiers
    noSuchKey  // the keyboard has no such key
};

struct HoldResult {
    std::optional<std::uint64_t> token;  // set when held
    HoldRefusal refusal = HoldRefusal::taken;
    explicit operator bool() const { return token.has_value(); }
};

class HotKeys {
public:
    virtual ~HotKeys() = default;
    // Presses of held combinations arrive here, on the main thread, with the id they were held for.
    virtual void setHandler(std::function<void(std::uint32_t id)> handler) = 0;
    [[nodiscard]] virtual HoldResult hold(const Shortcut& shortcut, std::uint32_t id) = 0;
    virtual void release(std::uint64_t token) = 0;
    // Whether holding the combination now would be granted, this program's own holds counting
    // as free.
    virtual bool isFree(const Shortcut& shortcut) = 0;
    // What the key prints on the active keyboard layout; absent where the desktop cannot tell,
    // and the key's fixed name is shown.
    virtual std::optional<std::string> keyLabel(KeyCode key) {
        (void)key;
        return std::nullopt;
    }
};

// A key pressed in one of this program's windows (the shortcut recorder listens to them).
struct KeyPress {
    std::optional<KeyCode> key;  // absent for a key the table does not have
    Modifiers mods;
    // Only the key's release arrived, with these modifiers held: something before the program
    // kept the press (the X server's own combinations, such as Ctrl+Alt with Num Plus, which
    // changes the video mode, or with F1, which switches to a text console).
    bool pressUnseen = false;
};

class OwnKeys {
public:
    virtual ~OwnKeys() = default;
    // The handler returns true to let the press through to the window. Absent when refused. A
    // key released whose press did not arrive since the first watch began comes as a press with
    // pressUnseen.
    virtual std::optional<std::uint64_t> watch(std::function<bool(const KeyPress&)> handler) = 0;
    virtual void unwatch(std::uint64_t token) = 0;
};

}  // namespace mavelorn
