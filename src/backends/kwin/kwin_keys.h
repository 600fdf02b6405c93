// SPDX-License-Identifier: MIT
// Bindings (macOS key code and Carbon mask) as the key combinations KWin's global shortcuts take.
#pragma once

#include <cstdint>
#include <optional>

namespace mavelorn::kwin {

// The Qt key combination (key with modifier bits) of a binding; absent for a key without one
// or a binding without a modifier.
std::optional<int> qtKeyForBinding(std::int64_t macKeyCode, std::int64_t carbonMask);

}  // namespace mavelorn::kwin
