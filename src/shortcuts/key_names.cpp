// SPDX-License-Identifier: MIT
// Key and shortcut names in the user's language: the modifier words, character keys as the active
// layout prints them, symbols spelt out.
#include "shortcuts/key_names.h"

#include "base/l10n.h"
#include "seams/services.h"

namespace mavelorn {

namespace {

// A symbol alone reads as punctuation beside the "+" between the parts ("Ctrl+Alt+,"): such
// keys are spelt out, by the name of the symbol they print.
const std::map<std::string, std::string>& spelt() {
    static const std::map<std::string, std::string> words = {
        {",", MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Comma")},
        {".", MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Period")},
        {";", MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Semicolon")},
        {":", MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Colon")},
        {"'", MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Apostrophe")},
        {"\"", MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Quote")},
        {"`", MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Grave")},
        {"\u00b4", MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Acute")},
        {"^", MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Caret")},
        {"[", MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Left Bracket")},
        {"]", MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Right Bracket")},
        {"{", MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Left Brace")},
        {"}", MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Right Brace")},
        {"(", MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Left Parenthesis")},
        {")", MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Right Parenthesis")},
        {"<", MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Less Than")},
        {">", MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Greater Than")},
        {"/", MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Slash")},
        {"\\", MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Backslash")},
        {"|", MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Bar")},
        {"-", MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Minus")},
        {"=", MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Equal")},
        {"+", MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Plus")},
        {"#", MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Number Sign")},
        {"*", MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Asterisk")},
        {"_", MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Underscore")},
        {"~", MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Tilde")},
        {"!", MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Exclamation Mark")},
        {"?", MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Question Mark")},
        {"&", MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Ampersand")},
        {"$", MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Dollar")},
        {"%", MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Percent")},
        {"@", MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "At")},
    };
    return words;
}

std::string spelledOut(const std::string& label) {
    const auto it = spelt().find(label);
    return it == spelt().end() ? label : l10n::translate("mavelorn::KeyNames", it->second.c_str());
}

}  // namespace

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
    //: A key the program has no name for, by its number.
    if (!key) return l10n::arg(l10n::translate("mavelorn::KeyNames", "Key%1"), {std::to_string(code)});
    // A key is a place on the keyboard: what a character key prints depends on the layout.
    if (key->character)
        if (HotKeys* keyboard = services().hotKeys)
            if (auto label = keyboard->keyLabel(code); label && !label->empty()) return spelledOut(*label);
    return key->character ? spelledOut(key->name) : l10n::translate("mavelorn::KeyNames", key->name);
}

std::string KeyNames::modifier(Modifier m) {
    switch (m) {
        case Modifier::ctrl:
            return l10n::translate("mavelorn::KeyNames", "Ctrl");
        case Modifier::alt:
            return l10n::translate("mavelorn::KeyNames", "Alt");
        case Modifier::shift:
            return l10n::translate("mavelorn::KeyNames", "Shift");
        case Modifier::super:
            return l10n::translate("mavelorn::KeyNames", "Super");
    }
    return "";
}

std::string KeyNames::describe(const std::optional<Shortcut>& shortcut) {
    //: No shortcut.
    if (!shortcut) return l10n::translate("mavelorn::KeyNames", "None");
    std::string out;
    for (Modifier m : {Modifier::ctrl, Modifier::alt, Modifier::shift, Modifier::super})
        if (shortcut->mods.has(m)) out += modifier(m) + "+";
    return out + name(shortcut->key);
}

}  // namespace mavelorn
