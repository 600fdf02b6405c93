// SPDX-License-Identifier: MIT
// Key and shortcut names: Linux modifier words, character keys as the active layout prints them,
// symbols spelt out.
#include "shortcuts/key_names.h"

#include "seams/services.h"

namespace mavelorn {

namespace {

// A symbol alone reads as punctuation beside the "+" between the parts ("Ctrl+Alt+,"): such
// keys are spelt out, by the name of the symbol they print.
const std::map<std::string, std::string>& spelt() {
    static const std::map<std::string, std::string> words = {
        {",", "Comma"},
        {".", "Period"},
        {";", "Semicolon"},
        {":", "Colon"},
        {"'", "Apostrophe"},
        {"\"", "Quote"},
        {"`", "Grave"},
        {"\u00b4", "Acute"},
        {"^", "Caret"},
        {"[", "Left Bracket"},
        {"]", "Right Bracket"},
        {"{", "Left Brace"},
        {"}", "Right Brace"},
        {"(", "Left Parenthesis"},
        {")", "Right Parenthesis"},
        {"<", "Less Than"},
        {">", "Greater Than"},
        {"/", "Slash"},
        {"\\", "Backslash"},
        {"|", "Bar"},
        {"-", "Minus"},
        {"=", "Equal"},
        {"+", "Plus"},
        {"#", "Number Sign"},
        {"*", "Asterisk"},
        {"_", "Underscore"},
        {"~", "Tilde"},
        {"!", "Exclamation Mark"},
        {"?", "Question Mark"},
        {"&", "Ampersand"},
        {"$", "Dollar"},
        {"%", "Percent"},
        {"@", "At"},
    };
    return words;
}

std::string spelledOut(const std::string& label) {
    const auto it = spelt().find(label);
    return it == spelt().end() ? label : it->second;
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
    if (!key) return "Key" + std::to_string(code);
    // A key is a place on the keyboard: what a character key prints depends on the layout.
    if (key->character)
        if (HotKeys* keyboard = services().hotKeys)
            if (auto label = keyboard->keyLabel(code); label && !label->empty()) return spelledOut(*label);
    return spelledOut(key->name);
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
