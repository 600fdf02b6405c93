// SPDX-License-Identifier: MIT
// X modifier masks and the program's modifiers: Alt is Mod1 and Super is Mod4, as every stock
// keyboard map of the X server has them.
#pragma once

#include <cstdint>

#include "base/keys.h"

namespace mavelorn::x11 {

namespace XMod {
inline constexpr std::uint16_t shift = 1;
inline constexpr std::uint16_t lock = 2;
inline constexpr std::uint16_t control = 4;
inline constexpr std::uint16_t mod1 = 8;   // Alt
inline constexpr std::uint16_t mod2 = 16;  // usually NumLock
inline constexpr std::uint16_t mod4 = 64;  // Super
}  // namespace XMod

constexpr std::uint16_t xMask(Modifiers m) {
    std::uint16_t x = 0;
    if (m.has(Modifier::shift)) x |= XMod::shift;
    if (m.has(Modifier::ctrl)) x |= XMod::control;
    if (m.has(Modifier::alt)) x |= XMod::mod1;
    if (m.has(Modifier::super)) x |= XMod::mod4;
    return x;
}

// The modifiers an event's state (or a pointer query's mask) holds; locks and buttons do not count.
constexpr Modifiers modifiersOf(std::uint16_t state) {
    Modifiers m;
    if (state & XMod::shift) m = m | Modifier::shift;
    if (state & XMod::control) m = m | Modifier::ctrl;
    if (state & XMod::mod1) m = m | Modifier::alt;
    if (state & XMod::mod4) m = m | Modifier::super;
    return m;
}

}  // namespace mavelorn::x11
