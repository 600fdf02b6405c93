// SPDX-License-Identifier: MIT
// The keys: stored code, XKB name, Linux input code, US symbol (values of X11/keysymdef.h), name.
#include "base/key_map.h"

#include "base/modifier_flags.h"

namespace mavelorn {

namespace {

// Above every macOS code: keys of PC keyboards that macOS has no code for.
constexpr std::int64_t linuxOnly(std::uint16_t evdev) { return 256 + evdev; }

constexpr bool ch = true, named = false;

constexpr Key table[] = {
    // Letters.
    {0, "AC01", 30, 'a', "A", ch},
    {1, "AC02", 31, 's', "S", ch},
    {2, "AC03", 32, 'd', "D", ch},
    {3, "AC04", 33, 'f', "F", ch},
    {4, "AC06", 35, 'h', "H", ch},
    {5, "AC05", 34, 'g', "G", ch},
    {6, "AB01", 44, 'z', "Z", ch},
    {7, "AB02", 45, 'x', "X", ch},
    {8, "AB03", 46, 'c', "C", ch},
    {9, "AB04", 47, 'v', "V", ch},
    {11, "AB05", 48, 'b', "B", ch},
    {12, "AD01", 16, 'q', "Q", ch},
    {13, "AD02", 17, 'w', "W", ch},
    {14, "AD03", 18, 'e', "E", ch},
    {15, "AD04", 19, 'r', "R", ch},
    {16, "AD06", 21, 'y', "Y", ch},
    {17, "AD05", 20, 't', "T", ch},
    {31, "AD09", 24, 'o', "O", ch},
    {32, "AD07", 22, 'u', "U", ch},
    {34, "AD08", 23, 'i', "I", ch},
    {35, "AD10", 25, 'p', "P", ch},
    {37, "AC09", 38, 'l', "L", ch},
    {38, "AC07", 36, 'j', "J", ch},
    {40, "AC08", 37, 'k', "K", ch},
    {45, "AB06", 49, 'n', "N", ch},
    {46, "AB07", 50, 'm', "M", ch},
    // The number row.
    {18, "AE01", 2, '1', "1", ch},
    {19, "AE02", 3, '2', "2", ch},
    {20, "AE03", 4, '3', "3", ch},
    {21, "AE04", 5, '4', "4", ch},
    {23, "AE05", 6, '5', "5", ch},
    {22, "AE06", 7, '6', "6", ch},
    {26, "AE07", 8, '7', "7", ch},
    {28, "AE08", 9, '8', "8", ch},
    {25, "AE09", 10, '9', "9", ch},
    {29, "AE10", 11, '0', "0", ch},
    {27, "AE11", 12, '-', "-", ch},
    {24, "AE12", 13, '=', "=", ch},
    // Punctuation.
    {30, "AD12", 27, ']', "]", ch},
    {33, "AD11", 26, '[', "[", ch},
    {39, "AC11", 40, '\'', "'", ch},
    {41, "AC10", 39, ';', ";", ch},
    {42, "BKSL", 43, '\\', "\\", ch},
    {43, "AB08", 51, ',', ",", ch},
    {44, "AB10", 53, '/', "/", ch},
    {47, "AB09", 52, '.', ".", ch},
    {50, "TLDE", 41, '`', "`", ch},
    // The extra key of ISO keyboards beside the left Shift, and the two of Japanese ones.
    {10, "LSGT", 86, 0, "<", ch},
    {93, "AE13", 124, 0, "\u00a5", ch},
    {94, "AB11", 89, 0, "_", ch},
    // Named keys.
    {36, "RTRN", 28, 0xff0d, "Return", named},
    {48, "TAB", 15, 0xff09, "Tab", named},
    {49, "SPCE", 57, 0x20, "Space", named},
    {51, "BKSP", 14, 0xff08, "Backspace", named},  // the key macOS calls Delete
    {53, "ESC", 1, 0xff1b, "Esc", named},
    {110, "COMP", 127, 0xff67, "Menu", named},
    {114, "INS", 110, 0xff63, "Insert", named},  // where macOS keyboards have Help
    {115, "HOME", 102, 0xff50, "Home", named},
    {116, "PGUP", 104, 0xff55, "Page Up", named},
    {117, "DELE", 111, 0xffff, "Delete", named},
    {119, "END", 107, 0xff57, "End", named},
    {121, "PGDN", 109, 0xff56, "Page Down", named},
    {123, "LEFT", 105, 0xff51, "Left", named},
    {124, "RGHT", 106, 0xff53, "Right", named},
    {125, "DOWN", 108, 0xff54, "Down", named},
    {126, "UP", 103, 0xff52, "Up", named},
    {linuxOnly(99), "PRSC", 99, 0xff61, "Print", named},
    {linuxOnly(70), "SCLK", 70, 0xff14, "Scroll Lock", named},
    {linuxOnly(119), "PAUS", 119, 0xff13, "Pause", named},
    {72, "VOL+", 115, 0x1008ff13, "Volume Up", named},
    {73, "VOL-", 114, 0x1008ff11, "Volume Down", named},
    {74, "MUTE", 113, 0x1008ff12, "Mute", named},
    // Function keys.
    {122, "FK01", 59, 0xffbe, "F1", named},
    {120, "FK02", 60, 0xffbf, "F2", named},
    {99, "FK03", 61, 0xffc0, "F3", named},
    {118, "FK04", 62, 0xffc1, "F4", named},
    {96, "FK05", 63, 0xffc2, "F5", named},
    {97, "FK06", 64, 0xffc3, "F6", named},
    {98, "FK07", 65, 0xffc4, "F7", named},
    {100, "FK08", 66, 0xffc5, "F8", named},
    {101, "FK09", 67, 0xffc6, "F9", named},
    {109, "FK10", 68, 0xffc7, "F10", named},
    {103, "FK11", 87, 0xffc8, "F11", named},
    {111, "FK12", 88, 0xffc9, "F12", named},
    {105, "FK13", 183, 0xffca, "F13", named},
    {107, "FK14", 184, 0xffcb, "F14", named},
    {113, "FK15", 185, 0xffcc, "F15", named},
    {106, "FK16", 186, 0xffcd, "F16", named},
    {64, "FK17", 187, 0xffce, "F17", named},
    {79, "FK18", 188, 0xffcf, "F18", named},
    {80, "FK19", 189, 0xffd0, "F19", named},
    {90, "FK20", 190, 0xffd1, "F20", named},
    // The keypad, apart from the number row whatever NumLock says.
    {82, "KP0", 82, 0xffb0, "Num 0", named},
    {83, "KP1", 79, 0xffb1, "Num 1", named},
    {84, "KP2", 80, 0xffb2, "Num 2", named},
    {85, "KP3", 81, 0xffb3, "Num 3", named},
    {86, "KP4", 75, 0xffb4, "Num 4", named},
    {87, "KP5", 76, 0xffb5, "Num 5", named},
    {88, "KP6", 77, 0xffb6, "Num 6", named},
    {89, "KP7", 71, 0xffb7, "Num 7", named},
    {91, "KP8", 72, 0xffb8, "Num 8", named},
    {92, "KP9", 73, 0xffb9, "Num 9", named},
    {65, "KPDL", 83, 0xffae, "Num .", named},
    {67, "KPMU", 55, 0xffaa, "Num *", named},
    {69, "KPAD", 78, 0xffab, "Num +", named},
    {75, "KPDV", 98, 0xffaf, "Num /", named},
    {76, "KPEN", 96, 0xff8d, "Num Enter", named},
    {78, "KPSU", 74, 0xffad, "Num -", named},
    {81, "KPEQ", 117, 0xffbd, "Num =", named},
    {95, "I129", 121, 0xffac, "Num ,", named},
};

}  // namespace

namespace Keys {

std::span<const Key> all() { return table; }

const Key* byCode(std::int64_t code) {
    for (const Key& k : table)
        if (k.code == code) return &k;
    return nullptr;
}

const Key* byXkbName(std::string_view name) {
    for (const Key& k : table)
        if (name == k.xkbName) return &k;
    return nullptr;
}

const Key* byEvdev(std::uint32_t evdev) {
    for (const Key& k : table)
        if (k.evdev == evdev) return &k;
    return nullptr;
}

const Key* byUsKeysym(std::uint32_t keysym) {
    if (keysym >= 'A' && keysym <= 'Z') keysym += 'a' - 'A';
    if (keysym == 0) return nullptr;
    for (const Key& k : table)
        if (k.usKeysym == keysym) return &k;
    return nullptr;
}

}  // namespace Keys

}  // namespace mavelorn

namespace mavelorn::x11 {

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
