// SPDX-License-Identifier: MIT
// The 68 named keys and their X keysyms (values of X11/keysymdef.h).
#include "base/key_map.h"

#include <array>
#include <utility>

#include "base/modifier_flags.h"

namespace mavelorn::x11 {

namespace {

struct Pair {
    std::int64_t mac;
    std::uint32_t keysym;
};

constexpr std::array<Pair, 68> table = {{
    {0, 'a'},      {1, 's'},      {2, 'd'},      {3, 'f'},      {4, 'h'},      {5, 'g'},     {6, 'z'},
    {7, 'x'},      {8, 'c'},      {9, 'v'},      {11, 'b'},     {12, 'q'},     {13, 'w'},    {14, 'e'},
    {15, 'r'},     {16, 'y'},     {17, 't'},     {31, 'o'},     {32, 'u'},     {34, 'i'},    {35, 'p'},
    {37, 'l'},     {38, 'j'},     {40, 'k'},     {45, 'n'},     {46, 'm'},     {18, '1'},    {19, '2'},
    {20, '3'},     {21, '4'},     {23, '5'},     {22, '6'},     {26, '7'},     {28, '8'},    {25, '9'},
    {29, '0'},     {24, '='},     {27, '-'},     {30, ']'},     {33, '['},     {39, '\''},   {41, ';'},
    {43, ','},     {44, '/'},     {47, '.'},     {42, '\\'},    {50, '`'},     {36, 0xff0d},  // Return
    {48, 0xff09},                                                                             // Tab
    {49, 0x20},                                                                               // space
    {51, 0xff08},   // BackSpace: the key macOS calls Delete
    {53, 0xff1b},   // Escape
    {123, 0xff51},  // Left
    {124, 0xff53},  // Right
    {125, 0xff54},  // Down
    {126, 0xff52},  // Up
    {122, 0xffbe}, {120, 0xffbf}, {99, 0xffc0},  {118, 0xffc1}, {96, 0xffc2},  {97, 0xffc3}, {98, 0xffc4},
    {100, 0xffc5}, {101, 0xffc6}, {109, 0xffc7}, {103, 0xffc8}, {111, 0xffc9},
}};

// Shifted symbols of the US layout and the unshifted keysym of their key.
constexpr std::array<std::pair<std::uint32_t, std::uint32_t>, 22> shifted = {{
    {'!', '1'}, {'@', '2'}, {'#', '3'}, {'$', '4'},  {'%', '5'}, {'^', '6'},       {'&', '7'},  {'*', '8'},
    {'(', '9'}, {')', '0'}, {'+', '='}, {'_', '-'},  {'}', ']'}, {'{', '['},       {'"', '\''}, {':', ';'},
    {'<', ','}, {'>', '.'}, {'?', '/'}, {'|', '\\'}, {'~', '`'}, {0xfe20, 0xff09},  // ISO_Left_Tab is Shift+Tab
}};

}  // namespace

std::optional<std::uint32_t> keysymForKeyCode(std::int64_t mac) {
    for (const auto& p : table)
        if (p.mac == mac) return p.keysym;
    return std::nullopt;
}

std::optional<std::int64_t> keyCodeForKeysym(std::uint32_t keysym) {
    if (keysym >= 'A' && keysym <= 'Z') keysym += 'a' - 'A';
    for (const auto& [s, plain] : shifted)
        if (s == keysym) keysym = plain;
    for (const auto& p : table)
        if (p.keysym == keysym) return p.mac;
    return std::nullopt;
}

std::optional<std::uint16_t> xModsForCarbon(std::int64_t mask) {
    if (mask < 0 || mask > 0xffffffffLL) return std::nullopt;
    std::uint16_t x = 0;
    if (mask & 4096) x |= XMod::control;
    if (mask & 2048) x |= XMod::mod1;
    if (mask & 256) x |= XMod::mod4;
    if (mask & 512) x |= XMod::shift;
    return x;
}

std::uint64_t modifierFlagsForXState(std::uint16_t state) {
    std::uint64_t f = 0;
    if (state & XMod::shift) f |= ModifierFlag::shift;
    if (state & XMod::lock) f |= ModifierFlag::capsLock;
    if (state & XMod::control) f |= ModifierFlag::control;
    if (state & XMod::mod1) f |= ModifierFlag::option;
    if (state & XMod::mod4) f |= ModifierFlag::command;
    return f;
}

}  // namespace mavelorn::x11
