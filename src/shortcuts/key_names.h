// SPDX-License-Identifier: MIT
// Display names of keys and shortcuts.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "base/keys.h"

namespace mavelorn {

namespace KeyNames {
// The fixed name of every key of the key table, by its code, in English.
const std::map<KeyCode, std::string>& names();
// A character key as the active layout prints it (its fixed name where the desktop cannot
// tell), a symbol spelt out ("Comma", "Left Bracket"), a named key by its name, any other code
// as "Key" and the number.
std::string name(KeyCode key);
// "Ctrl", "Alt", "Shift" or "Super", as the user's desktop calls it ("Strg", "Umschalt").
std::string modifier(Modifier m);
// The modifiers in the order Ctrl, Alt, Shift, Super, then the key, joined by "+"; "None" for
// none. Every word in the user's language.
std::string describe(const std::optional<Shortcut>& shortcut);
}  // namespace KeyNames

}  // namespace mavelorn
