// SPDX-License-Identifier: MIT
// The keys: Linux input code, XKB name, stored number, US symbol (values of X11/keysymdef.h), name.
#include "base/keys.h"

#include "base/l10n.h"

namespace mavelorn {

namespace {

// The stored numbers are the positions the record's first form counted (named after the US
// layout); keys it had no number for take 256 plus their input code, above all of those.
constexpr std::int64_t linuxOnly(std::uint16_t code) { return 256 + code; }

constexpr bool ch = true, named = false;

constexpr Key table[] = {
    // Letters.
    {30, "AC01", 0, 'a', "A", ch},
    {31, "AC02", 1, 's', "S", ch},
    {32, "AC03", 2, 'd', "D", ch},
    {33, "AC04", 3, 'f', "F", ch},
    {35, "AC06", 4, 'h', "H", ch},
    {34, "AC05", 5, 'g', "G", ch},
    {44, "AB01", 6, 'z', "Z", ch},
    {45, "AB02", 7, 'x', "X", ch},
    {46, "AB03", 8, 'c', "C", ch},
    {47, "AB04", 9, 'v', "V", ch},
    {48, "AB05", 11, 'b', "B", ch},
    {16, "AD01", 12, 'q', "Q", ch},
    {17, "AD02", 13, 'w', "W", ch},
    {18, "AD03", 14, 'e', "E", ch},
    {19, "AD04", 15, 'r', "R", ch},
    {21, "AD06", 16, 'y', "Y", ch},
    {20, "AD05", 17, 't', "T", ch},
    {24, "AD09", 31, 'o', "O", ch},
    {22, "AD07", 32, 'u', "U", ch},
    {23, "AD08", 34, 'i', "I", ch},
    {25, "AD10", 35, 'p', "P", ch},
    {38, "AC09", 37, 'l', "L", ch},
    {36, "AC07", 38, 'j', "J", ch},
    {37, "AC08", 40, 'k', "K", ch},
    {49, "AB06", 45, 'n', "N", ch},
    {50, "AB07", 46, 'm', "M", ch},
    // The number row.
    {2, "AE01", 18, '1', "1", ch},
    {3, "AE02", 19, '2', "2", ch},
    {4, "AE03", 20, '3', "3", ch},
    {5, "AE04", 21, '4', "4", ch},
    {6, "AE05", 23, '5', "5", ch},
    {7, "AE06", 22, '6', "6", ch},
    {8, "AE07", 26, '7', "7", ch},
    {9, "AE08", 28, '8', "8", ch},
    {10, "AE09", 25, '9', "9", ch},
    {11, "AE10", 29, '0', "0", ch},
    {12, "AE11", 27, '-', "-", ch},
    {13, "AE12", 24, '=', "=", ch},
    // Punctuation.
    {27, "AD12", 30, ']', "]", ch},
    {26, "AD11", 33, '[', "[", ch},
    {40, "AC11", 39, '\'', "'", ch},
    {39, "AC10", 41, ';', ";", ch},
    {43, "BKSL", 42, '\\', "\\", ch},
    {51, "AB08", 43, ',', ",", ch},
    {53, "AB10", 44, '/', "/", ch},
    {52, "AB09", 47, '.', ".", ch},
    {41, "TLDE", 50, '`', "`", ch},
    // The extra key of ISO keyboards beside the left Shift, and the two of Japanese ones.
    {86, "LSGT", 10, 0, "<", ch},
    {124, "AE13", 93, 0, "\u00a5", ch},
    {89, "AB11", 94, 0, "_", ch},
    // Named keys. Their names are shown in the user's language (shortcuts/key_names.cpp).
    {28, "RTRN", 36, 0xff0d, MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Return"), named},
    {15, "TAB", 48, 0xff09, MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Tab"), named},
    {57, "SPCE", 49, 0x20, MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Space"), named},
    {14, "BKSP", 51, 0xff08, MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Backspace"),
     named},  // the key macOS calls Delete
    {1, "ESC", 53, 0xff1b, MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Esc"), named},
    {127, "COMP", 110, 0xff67, MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Menu"), named},
    {110, "INS", 114, 0xff63, MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Insert"),
     named},  // where macOS keyboards have Help
    {102, "HOME", 115, 0xff50, MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Home"), named},
    {104, "PGUP", 116, 0xff55, MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Page Up"), named},
    {111, "DELE", 117, 0xffff, MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Delete"), named},
    {107, "END", 119, 0xff57, MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "End"), named},
    {109, "PGDN", 121, 0xff56, MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Page Down"), named},
    {105, "LEFT", 123, 0xff51, MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Left"), named},
    {106, "RGHT", 124, 0xff53, MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Right"), named},
    {108, "DOWN", 125, 0xff54, MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Down"), named},
    {103, "UP", 126, 0xff52, MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Up"), named},
    {99, "PRSC", linuxOnly(99), 0xff61, MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Print"), named},
    {70, "SCLK", linuxOnly(70), 0xff14, MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Scroll Lock"), named},
    {119, "PAUS", linuxOnly(119), 0xff13, MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Pause"), named},
    {115, "VOL+", 72, 0x1008ff13, MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Volume Up"), named},
    {114, "VOL-", 73, 0x1008ff11, MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Volume Down"), named},
    {113, "MUTE", 74, 0x1008ff12, MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Mute"), named},
    // Function keys.
    {59, "FK01", 122, 0xffbe, "F1", named},
    {60, "FK02", 120, 0xffbf, "F2", named},
    {61, "FK03", 99, 0xffc0, "F3", named},
    {62, "FK04", 118, 0xffc1, "F4", named},
    {63, "FK05", 96, 0xffc2, "F5", named},
    {64, "FK06", 97, 0xffc3, "F6", named},
    {65, "FK07", 98, 0xffc4, "F7", named},
    {66, "FK08", 100, 0xffc5, "F8", named},
    {67, "FK09", 101, 0xffc6, "F9", named},
    {68, "FK10", 109, 0xffc7, "F10", named},
    {87, "FK11", 103, 0xffc8, "F11", named},
    {88, "FK12", 111, 0xffc9, "F12", named},
    {183, "FK13", 105, 0xffca, "F13", named},
    {184, "FK14", 107, 0xffcb, "F14", named},
    {185, "FK15", 113, 0xffcc, "F15", named},
    {186, "FK16", 106, 0xffcd, "F16", named},
    {187, "FK17", 64, 0xffce, "F17", named},
    {188, "FK18", 79, 0xffcf, "F18", named},
    {189, "FK19", 80, 0xffd0, "F19", named},
    {190, "FK20", 90, 0xffd1, "F20", named},
    // The keypad, apart from the number row whatever NumLock says.
    {82, "KP0", 82, 0xffb0, "Num 0", named},
    {79, "KP1", 83, 0xffb1, "Num 1", named},
    {80, "KP2", 84, 0xffb2, "Num 2", named},
    {81, "KP3", 85, 0xffb3, "Num 3", named},
    {75, "KP4", 86, 0xffb4, "Num 4", named},
    {76, "KP5", 87, 0xffb5, "Num 5", named},
    {77, "KP6", 88, 0xffb6, "Num 6", named},
    {71, "KP7", 89, 0xffb7, "Num 7", named},
    {72, "KP8", 91, 0xffb8, "Num 8", named},
    {73, "KP9", 92, 0xffb9, "Num 9", named},
    {83, "KPDL", 65, 0xffae, MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Num Period"), named},
    {55, "KPMU", 67, 0xffaa, MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Num Asterisk"), named},
    {78, "KPAD", 69, 0xffab, MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Num Plus"), named},
    {98, "KPDV", 75, 0xffaf, MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Num Slash"), named},
    {96, "KPEN", 76, 0xff8d, MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Num Enter"), named},
    {74, "KPSU", 78, 0xffad, MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Num Minus"), named},
    {117, "KPEQ", 81, 0xffbd, MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Num Equal"), named},
    {121, "I129", 95, 0xffac, MAVELORN_TRANSLATABLE("mavelorn::KeyNames", "Num Comma"), named},
};

}  // namespace

namespace Keys {

std::span<const Key> all() { return table; }

const Key* byCode(KeyCode code) {
    for (const Key& k : table)
        if (k.code == code) return &k;
    return nullptr;
}

const Key* byStoredCode(std::int64_t stored) {
    for (const Key& k : table)
        if (k.storedCode == stored) return &k;
    return nullptr;
}

const Key* byXkbName(std::string_view name) {
    for (const Key& k : table)
        if (name == k.xkbName) return &k;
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
