// SPDX-License-Identifier: MIT
// Modifiers, shortcuts and the one table of the physical keys a shortcut can name.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace mavelorn {

// The modifiers a shortcut or a drag can hold. Left and right keys count the same.
enum class Modifier : std::uint8_t { shift = 1, ctrl = 2, alt = 4, super = 8 };

struct Modifiers {
    std::uint8_t bits = 0;

    constexpr Modifiers() = default;
    constexpr Modifiers(Modifier m) : bits(static_cast<std::uint8_t>(m)) {}  // NOLINT: a single modifier reads as a set
    static constexpr Modifiers fromBits(std::uint8_t b) {
        Modifiers m;
        m.bits = b & 15;
        return m;
    }

    constexpr bool has(Modifier m) const { return (bits & static_cast<std::uint8_t>(m)) != 0; }
    constexpr bool empty() const { return bits == 0; }
    friend constexpr Modifiers operator|(Modifiers a, Modifiers b) { return fromBits(a.bits | b.bits); }
    constexpr Modifiers without(Modifier m) const { return fromBits(bits & ~static_cast<std::uint8_t>(m)); }
    friend constexpr bool operator==(const Modifiers&, const Modifiers&) = default;
};
constexpr Modifiers operator|(Modifier a, Modifier b) { return Modifiers(a) | Modifiers(b); }

// A physical key, named by its Linux input event code (KEY_A is 30): the same key whatever
// layout is active, as X keycodes (less 8), Wayland and evdev all count it.
using KeyCode = std::uint16_t;

// One combination: a key of the table with its modifiers.
struct Shortcut {
    KeyCode key = 0;
    Modifiers mods;
    friend bool operator==(const Shortcut&, const Shortcut&) = default;
};

// A key of the table.
struct Key {
    KeyCode code;             // the Linux input event code
    const char* xkbName;      // the XKB key name of that place ("AE01" is the key left of "2")
    std::int64_t storedCode;  // the number the settings records store for it
    std::uint32_t usKeysym;   // what the key types unshifted on the US layout (0: nothing useful)
    const char* name;         // shown for the key; for a character key, the US keycap
    bool character;           // a key that types a character, shown as the active layout prints it
};

namespace Keys {
// Every key, in no particular order.
std::span<const Key> all();
const Key* byCode(KeyCode code);
const Key* byXkbName(std::string_view name);
// The key of a stored record's number; only the store's boundary asks.
const Key* byStoredCode(std::int64_t stored);
// The key that types keysym on the US layout, upper-case letters included; for the toolkits
// that report a symbol and no key.
const Key* byUsKeysym(std::uint32_t keysym);
}  // namespace Keys

}  // namespace mavelorn
