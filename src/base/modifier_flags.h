// SPDX-License-Identifier: MIT
// The modifier flag bits of mouse and key events, shared by the seams and the key table.
#pragma once

#include <cstdint>

namespace mavelorn {

// Modifier flag bits of events, as the callers test them.
namespace ModifierFlag {
inline constexpr std::uint64_t capsLock = 1ull << 16;
inline constexpr std::uint64_t shift = 1ull << 17;    // 0x20000
inline constexpr std::uint64_t control = 1ull << 18;  // 0x40000
inline constexpr std::uint64_t option = 1ull << 19;   // 0x80000
inline constexpr std::uint64_t command = 1ull << 20;  // 0x100000
inline constexpr std::uint64_t numericPad = 1ull << 21;
}  // namespace ModifierFlag

}  // namespace mavelorn
