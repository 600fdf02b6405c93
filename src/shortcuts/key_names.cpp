// SPDX-License-Identifier: MIT
// Key and shortcut names: Linux modifier words, and character keys as the active layout prints them.
#include "shortcuts/key_names.h"

#include "seams/services.h"

namespace mavelorn {

const std::map<KeyCode, std::string>& KeyNames::names() {
    static const std::map<KeyCode, std::string> table = [] {
        std::map<KeyCode, std::string> m;
        for (const Key& k : Keys::all()) m.emplace(k.code, k.name);
        return m;
    }();
    return table;
}

std::string KeyNames::name(KeyCode code) {
    const Key* key = Keys::byCode(code);
    if (!key) return "Key" + std::to_string(code);
    // A key is a place on the keyboard: what a character key prints depends on the layout.
    if (key->character)
        if (HotKeys* keyboard = services().hotKeys)
            if (auto label = keyboard->keyLabel(code); label && !label->empty()) return *label;
    return key->name;
}

std::string KeyNames::describe(const std::optional<Shortcut>& shortcut) {
    if (!shortcut) return "None";
    std::string out;
    const auto word = [&](Modifier m, const char* w) {
        if (shortcut->mods.has(m)) out += std::string(w) + "+";
    };
    word(Modifier::ctrl, "Ctrl");
    word(Modifier::alt, "Alt");
    word(Modifier::shift, "Shift");
    word(Modifier::super, "Super");
    return out + name(shortcut->key);
}

}  // namespace mavelorn
