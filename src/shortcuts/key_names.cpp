// SPDX-License-Identifier: MIT
// The fixed key-name table; names follow the US layout whatever the active keyboard.
#include "shortcuts/key_names.h"

#include "platform/event_monitors.h"

namespace mavelorn {

const std::map<std::int64_t, std::string>& KeyNames::names() {
    static const std::map<std::int64_t, std::string> table = {
        {0, "A"},      {1, "S"},       {2, "D"},     {3, "F"},      {4, "H"},       {5, "G"},       {6, "Z"},
        {7, "X"},      {8, "C"},       {9, "V"},     {11, "B"},     {12, "Q"},      {13, "W"},      {14, "E"},
        {15, "R"},     {16, "Y"},      {17, "T"},    {31, "O"},     {32, "U"},      {34, "I"},      {35, "P"},
        {37, "L"},     {38, "J"},      {40, "K"},    {45, "N"},     {46, "M"},      {18, "1"},      {19, "2"},
        {20, "3"},     {21, "4"},      {23, "5"},    {22, "6"},     {26, "7"},      {28, "8"},      {25, "9"},
        {29, "0"},     {24, "="},      {27, "-"},    {30, "]"},     {33, "["},      {39, "'"},      {41, ";"},
        {43, ","},     {44, "/"},      {47, "."},    {42, "\\"},    {50, "`"},      {36, "Return"}, {48, "Tab"},
        {49, "Space"}, {51, "Delete"}, {53, "Esc"},  {123, "Left"}, {124, "Right"}, {125, "Down"},  {126, "Up"},
        {122, "F1"},   {120, "F2"},    {99, "F3"},   {118, "F4"},   {96, "F5"},     {97, "F6"},     {98, "F7"},
        {100, "F8"},   {101, "F9"},    {109, "F10"}, {103, "F11"},  {111, "F12"},
    };
    return table;
}

std::string KeyNames::name(std::int64_t keyCode) {
    const auto& n = names();
    if (auto it = n.find(keyCode); it != n.end()) return it->second;
    return "Key" + std::to_string(keyCode);
}

std::string KeyNames::describe(const std::optional<Binding>& binding) {
    if (!binding) return "None";
    std::string out;
    const auto word = [&](std::int64_t bit, const char* w) {
        if (binding->mods & bit) out += std::string(w) + "+";
    };
    word(CarbonMod::control, "Ctrl");
    word(CarbonMod::option, "Opt");
    word(CarbonMod::shift, "Shift");
    word(CarbonMod::command, "Cmd");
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
