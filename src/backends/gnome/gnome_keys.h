// SPDX-License-Identifier: MIT
// Shortcuts (a key of the key table and modifiers) in the accelerator form mutter grabs.
#pragma once

#include <optional>
#include <string>

#include "base/keys.h"

namespace mavelorn::gnome {

// "<Control><Alt>1", "<Super>Left": the key by the keysym it types on the US layout, as GTK
// names keysyms; absent for a key the table does not have or that types nothing useful.
std::optional<std::string> acceleratorFor(const Shortcut& shortcut);

}  // namespace mavelorn::gnome
