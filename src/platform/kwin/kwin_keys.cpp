// The named keys' X keysyms turned into Qt key codes, the Carbon modifiers into Qt's.
#include "platform/kwin/kwin_keys.h"

#include <Qt>

#include "base/key_map.h"

namespace mavelorn::kwin {

namespace {

std::optional<int> qtKeyForKeysym(std::uint32_t sym) {
    // Printable Latin-1 keysyms are their codes; Qt names letters by their capitals.
    if (sym >= 'a' && sym <= 'z') return static_cast<int>(sym - 'a' + 'A');
    if (sym >= 0x20 && sym < 0x7f) return static_cast<int>(sym);
    if (sym >= 0xffbe && sym <= 0xffc9) return Qt::Key_F1 + static_cast<int>(sym - 0xffbe);
    switch (sym) {
        case 0xff0d:
            return Qt::Key_Return;
        case 0xff09:
            return Qt::Key_Tab;
        case 0xff08:
            return Qt::Key_Backspace;
        case 0xff1b:
            return Qt::Key_Escape;
        case 0xff51:
            return Qt::Key_Left;
        case 0xff52:
            return Qt::Key_Up;
        case 0xff53:
            return Qt::Key_Right;
        case 0xff54:
            return Qt::Key_Down;
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<int> qtKeyForBinding(std::int64_t macKeyCode, std::int64_t carbonMask) {
    const auto sym = x11::keysymForKeyCode(macKeyCode);
    const auto mods = x11::xModsForCarbon(carbonMask);
    if (!sym || !mods || *mods == 0) return std::nullopt;
    const auto key = qtKeyForKeysym(*sym);
    if (!key) return std::nullopt;
    int combination = *key;
    if (*mods & x11::XMod::control) combination |= Qt::CTRL;
    if (*mods & x11::XMod::mod1) combination |= Qt::ALT;
    if (*mods & x11::XMod::mod4) combination |= Qt::META;
    if (*mods & x11::XMod::shift) combination |= Qt::SHIFT;
    return combination;
}

}  // namespace mavelorn::kwin
