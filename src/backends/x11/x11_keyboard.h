// SPDX-License-Identifier: MIT
// The server's keyboard: which keycode is which physical key, what each key prints, which bit is NumLock.
#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/x11/connection.h"
#include "base/keys.h"

namespace mavelorn::x11 {

class X11Keyboard {
public:
    explicit X11Keyboard(Connection& conn);
    ~X11Keyboard();
    X11Keyboard(const X11Keyboard&) = delete;
    X11Keyboard& operator=(const X11Keyboard&) = delete;

    // Reads the keyboard anew: after a layout change (setxkbmap) or a change of the map.
    void refresh();
    // Whether an event says that the keyboard changed.
    bool changedBy(const xcb_generic_event_t& ev) const;

    // The keycode of a key of the table, found by its XKB name; where the server has no XKB key
    // names, the Linux input code plus 8.
    std::optional<xcb_keycode_t> keycodeFor(KeyCode key) const;
    // The key of the table with this keycode; absent for a key the table does not hold.
    std::optional<KeyCode> keyFor(xcb_keycode_t keycode) const;
    // What the key prints as its keycap shows it on the first layout: a letter in upper case,
    // the digit of a number-row key whose digit is shifted (as on French keyboards), otherwise
    // its plain symbol. Absent for a key that types nothing printable here.
    std::optional<std::string> label(KeyCode key);
    // Whether a held key repeats as presses alone, without the release before each of them.
    bool detectableRepeat() const { return detectableRepeat_; }
    // The modifier bit NumLock sets (0 when no modifier holds it).
    std::uint16_t numLockMask() const { return numLock_; }
    // Whether the modifiers hold all of a combination that the keyboard's options make a layout
    // switch (grp:alt_shift_toggle and the like): pressed together, those keys change the layout
    // instead, so no combination with them ever reaches a grab.
    bool switchesLayout(std::uint16_t mods) const;
    // The XKB options last read, as the server's rules names give them.
    const std::string& options() const { return options_; }
    // How often the keyboard was read after a change, for tests that wait for one.
    std::uint64_t changesSeen() const { return changes_; }

private:
    void readNames(unsigned int sequence, const Deadline& deadline);
    xcb_keysym_t keysym(xcb_keycode_t keycode, int column);

    Connection& conn_;
    bool xkb_ = false;
    bool detectableRepeat_ = false;
    std::uint8_t xkbEvent_ = 0;
    xcb_key_symbols_t* syms_ = nullptr;
    std::uint16_t numLock_ = 0;
    bool named_ = false;                           // the server gave XKB key names
    std::array<std::string, 256> nameOf_{};        // keycode to its XKB key name
    std::map<std::string, xcb_keycode_t> byName_;  // XKB key name or alias to keycode
    std::uint64_t changes_ = 0;
    std::string options_;
    std::vector<std::uint16_t> layoutSwitches_;  // modifier masks that switch the layout
};

// The modifier masks that switch the layout under the XKB options of _XKB_RULES_NAMES (a list
// separated by commas). Those on the left hand count, where people press them.
std::vector<std::uint16_t> layoutSwitchModifiers(std::string_view options);

}  // namespace mavelorn::x11
