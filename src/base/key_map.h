// SPDX-License-Identifier: MIT
// The one table of keys a shortcut can name, and Carbon modifier masks against X masks.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace mavelorn {

// A physical key. Bindings store `code`: the macOS virtual key code of the key at that place
// on the keyboard (the codes are positions, named after the US layout), so a stored shortcut
// stays on its key whatever layout is active. Keys macOS has no code for take 256 plus their
// Linux input code, above every macOS code.
struct Key {
    std::int64_t code;
    const char* xkbName;     // the XKB key name of that place ("AE01" is the key left of "2")
    std::uint16_t evdev;     // the Linux input event code (an X keycode less 8 on most servers)
    std::uint32_t usKeysym;  // what the key types unshifted on the US layout (0: nothing useful)
    const char* name;        // shown for the key; for a character key, the US keycap
    bool character;          // a key that types a character, shown as the active layout prints it
};

namespace Keys {
// Every key, in no particular order.
std::span<const Key> all();
const Key* byCode(std::int64_t code);
const Key* byXkbName(std::string_view name);
const Key* byEvdev(std::uint32_t evdev);
// The key that types keysym on the US layout, upper-case letters included; for the toolkits
// that report a symbol and no key.
const Key* byUsKeysym(std::uint32_t keysym);
}  // namespace Keys

}  // namespace mavelorn

namespace mavelorn::x11 {

// X modifier mask bits.
namespace XMod {
inline constexpr std::uint16_t shift = 1;
inline constexpr std::uint16_t lock = 2;
inline constexpr std::uint16_t control = 4;
inline constexpr std::uint16_t mod1 = 8;   // Alt
inline constexpr std::uint16_t mod2 = 16;  // usually NumLock
inline constexpr std::uint16_t mod4 = 64;  // Super
}  // namespace XMod

// Carbon mask to X mask: Control, Option (Alt), Command (Super), Shift; other bits are
// ignored. Absent for a mask that is negative or beyond 32 bits.
std::optional<std::uint16_t> xModsForCarbon(std::int64_t carbonMask);
// X event state to the ModifierFlag bits of an event.
std::uint64_t modifierFlagsForXState(std::uint16_t state);

}  // namespace mavelorn::x11
