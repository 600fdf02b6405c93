// SPDX-License-Identifier: MIT
// Display names of keys and shortcuts.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "base/keys.h"

namespace mavelorn {

namespace KeyNames {
// The fixed name of every key of the key table, by its code.
const std::map<KeyCode, std::string>& names();
// A character key as the active layout prints it (its fixed name where the desktop cannot
// tell), a symbol spelt out ("Comma", "Left Bracket"), a named key by its name, any other code
// as "Key" and the number.
std::string name(KeyCode key);
// "Ctrl", "Alt", "Shift", "Super" in that order, then the key, joined by "+"; "None" for none.
std::string describe(const std::optional<Shortcut>& shortcut);
}  // namespace KeyNames

}  // namespace mavelorn
