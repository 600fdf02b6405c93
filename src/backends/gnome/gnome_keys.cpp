// SPDX-License-Identifier: MIT
// Keysym names come from libxkbcommon, whose names are the ones mutter's accelerator parser reads.
#include "backends/gnome/gnome_keys.h"

#include <xkbcommon/xkbcommon.h>

namespace mavelorn::gnome {

std::optional<std::string> acceleratorFor(const Shortcut& shortcut) {
    const Key* key = Keys::byCode(shortcut.key);
    if (!key || !key->usKeysym) return std::nullopt;
    char name[64];
    const int n = xkb_keysym_get_name(key->usKeysym, name, sizeof name);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof name) return std::nullopt;
    std::string out;
    if (shortcut.mods.has(Modifier::shift)) out += "<Shift>";
    if (shortcut.mods.has(Modifier::ctrl)) out += "<Control>";
    if (shortcut.mods.has(Modifier::alt)) out += "<Alt>";
    if (shortcut.mods.has(Modifier::super)) out += "<Super>";
    return out + name;
}

}  // namespace mavelorn::gnome
