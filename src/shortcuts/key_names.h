// SPDX-License-Identifier: MIT
// Display names of keys and shortcuts, and event flags turned into Carbon masks.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "model/zone.h"

namespace mavelorn {

namespace KeyNames {
// The 68 named macOS virtual key codes.
const std::map<std::int64_t, std::string>& names();
std::string name(std::int64_t keyCode);
std::string describe(const std::optional<Binding>& binding);
}  // namespace KeyNames

// Modifier flags of a key event (ModifierFlag bits) to a Binding's Carbon mask.
std::int64_t carbonMods(std::uint64_t modifierFlags);

}  // namespace mavelorn
