// SPDX-License-Identifier: MIT
// The keys' US-layout keysyms turned into Qt key codes, the modifiers into Qt's.
#include "backends/kwin/kwin_keys.h"

#include <Qt>

namespace mavelorn::kwin {

namespace {

struct SymKey {
    std::uint32_t keysym;
    int qt;
};

// The keysyms of the key table that are no printable Latin-1 character (X11/keysymdef.h).
constexpr SymKey special[] = {
    {0xff08, Qt::Key_Backspace},
    {0xff09, Qt::Key_Tab},
    {0xff0d, Qt::Key_Return},
    {0xff13, Qt::Key_Pause},
    {0xff14, Qt::Key_ScrollLock},
    {0xff1b, Qt::Key_Escape},
    {0xff50, Qt::Key_Home},
    {0xff51, Qt::Key_Left},
    {0xff52, Qt::Key_Up},
    {0xff53, Qt::Key_Right},
    {0xff54, Qt::Key_Down},
    {0xff55, Qt::Key_PageUp},
    {0xff56, Qt::Key_PageDown},
    {0xff57, Qt::Key_End},
    {0xff61, Qt::Key_Print},
    {0xff63, Qt::Key_Insert},
    {0xff67, Qt::Key_Menu},
    {0xffff, Qt::Key_Delete},
    // The media keys (XF86keysym.h).
    {0x1008ff11, Qt::Key_VolumeDown},
    {0x1008ff12, Qt::Key_VolumeMute},
    {0x1008ff13, Qt::Key_VolumeUp},
};

// Keypad keys are their characters with Qt's keypad bit.
constexpr SymKey keypad[] = {
    {0xff8d, Qt::Key_Enter}, {0xffaa, Qt::Key_Asterisk}, {0xffab, Qt::Key_Plus},  {0xffac, Qt::Key_Comma},
    {0xffad, Qt::Key_Minus}, {0xffae, Qt::Key_Period},   {0xffaf, Qt::Key_Slash}, {0xffbd, Qt::Key_Equal},
};

std::optional<int> qtKeyForKeysym(std::uint32_t sym) {
    // Printable Latin-1 keysyms are their codes; Qt names letters by their capitals.
    if (sym >= 'a' && sym <= 'z') return static_cast<int>(sym - 'a' + 'A');
    if (sym >= 0x20 && sym < 0x7f) return static_cast<int>(sym);
    if (sym >= 0xffbe && sym <= 0xffd1) return Qt::Key_F1 + static_cast<int>(sym - 0xffbe);  // F1 to F20
    if (sym >= 0xffb0 && sym <= 0xffb9) return Qt::KeypadModifier | (Qt::Key_0 + static_cast<int>(sym - 0xffb0));
    for (const SymKey& k : special)
        if (k.keysym == sym) return k.qt;
    for (const SymKey& k : keypad)
        if (k.keysym == sym) return Qt::KeypadModifier | k.qt;
    return std::nullopt;
}

}  // namespace

std::optional<int> qtKeyFor(const Shortcut& shortcut) {
    const Key* key = Keys::byCode(shortcut.key);
    if (!key || !key->usKeysym) return std::nullopt;
    const auto qtKey = qtKeyForKeysym(key->usKeysym);
    if (!qtKey) return std::nullopt;
    int combination = *qtKey;
    if (shortcut.mods.has(Modifier::ctrl)) combination |= Qt::CTRL;
    if (shortcut.mods.has(Modifier::alt)) combination |= Qt::ALT;
    if (shortcut.mods.has(Modifier::super)) combination |= Qt::META;
    if (shortcut.mods.has(Modifier::shift)) combination |= Qt::SHIFT;
    return combination;
}

}  // namespace mavelorn::kwin
