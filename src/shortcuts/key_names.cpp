// SPDX-License-Identifier: MIT
// Key and shortcut names: Linux modifier words, and character keys as the active layout prints them.
#include "shortcuts/key_names.h"

#include "base/key_map.h"
#include "seams/event_monitors.h"
#include "seams/services.h"

namespace mavelorn {

const std::map<std::int64_t, std::string>& KeyNames::names() {
    static const std::map<std::int64_t, std::string> table = [] {
        std::map<std::int64_t, std::string> m;
        for (const Key& k : Keys::all()) m.emplace(k.code, k.name);
        return m;
    }();
    return table;
}

std::string KeyNames::name(std::int64_t keyCode) {
    const Key* key = Keys::byCode(keyCode);
    if (!key) return "Key" + std::to_string(keyCode);
    // A stored code is a place on the keyboard: what that key prints depends on the layout.
    if (key->character)
        if (HotKeyCenter* keyboard = services().hotKeys)
            if (auto label = keyboard->keyLabel(keyCode); label && !label->empty()) return *label;
    return key->name;
}

std::string KeyNames::describe(const std::optional<Binding>& binding) {
    if (!binding) return "None";
    std::string out;
    const auto word = [&](std::int64_t bit, const char* w) {
        if (binding->mods & bit) out += std::string(w) + "+";
    };
    word(CarbonMod::control, "Ctrl");
    word(CarbonMod::option, "Alt");
    word(CarbonMod::shift, "Shift");
    word(CarbonMod::command, "Super");
    return out + name(binding->keyCode);
}

std::int64_t carbonMods(std::uint64_t flags) {
    std::int64_t m = 0;
    if (flags & ModifierFlag::control) m |= CarbonMod::control;
    if (flags & ModifierFlag::option) m |= CarbonMod::option;
    if (flags & ModifierFlag::shift) m |= CarbonMod::shift;
    if (flags & ModifierFlag::command) m |= CarbonMod::command;
    return m;
}

}  // namespace mavelorn
