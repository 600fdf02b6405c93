// SPDX-License-Identifier: MIT
// Display names of keys and shortcuts, and event flags turned into the stored modifier masks.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "model/zone.h"

namespace mavelorn {

namespace KeyNames {
// The fixed name of every key of the key table, by stored code.
const std::map<std::int64_t, std::string>& names();
// A character key as the active layout prints it (its fixed name where the platform cannot
// tell), a named key by its name, any other code as "Key" and the number.
std::string name(std::int64_t keyCode);
// "Ctrl", "Alt", "Shift", "Super" in that order, then the key, joined by "+".
std::string describe(const std::optional<Binding>& binding);
}  // namespace KeyNames

// Modifier flags of a key event (ModifierFlag bits) to a Binding's Carbon mask.
std::int64_t carbonMods(std::uint64_t modifierFlags);

}  // namespace mavelorn
