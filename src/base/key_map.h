// SPDX-License-Identifier: MIT
// macOS virtual key codes and Carbon masks, as stored in bindings, against X keysyms and masks.
#pragma once

#include <cstdint>
#include <optional>

namespace mavelorn::x11 {

// The X keysym of a named key (the unshifted symbol), absent for a code without X equivalent.
std::optional<std::uint32_t> keysymForKeyCode(std::int64_t macKeyCode);
// The key code of a keysym; upper-case letters and the shifted symbols of the US layout
// give the code of their key, so Shift+1 (exclam) is the "1" key.
std::optional<std::int64_t> keyCodeForKeysym(std::uint32_t keysym);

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
