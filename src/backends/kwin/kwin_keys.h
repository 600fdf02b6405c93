// SPDX-License-Identifier: MIT
// Shortcuts (a key of the key table and modifiers) as the key combinations KWin's global shortcuts take.
#pragma once

#include <optional>

#include "base/keys.h"

namespace mavelorn::kwin {

// The Qt key combination (Qt's key code with its modifier bits) of a shortcut; absent for a key
// the table does not have or that has no Qt key.
std::optional<int> qtKeyFor(const Shortcut& shortcut);

}  // namespace mavelorn::kwin
