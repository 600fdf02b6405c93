// SPDX-License-Identifier: MIT
// System-wide hot keys as key grabs on the root window, kept on their keys across layout changes.
#pragma once

#include <xcb/xcb.h>

#include <array>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "backends/x11/connection.h"
#include "backends/x11/x11_keyboard.h"
#include "seams/keys.h"

namespace mavelorn::x11 {

class X11HotKeys : public HotKeys {
public:
    explicit X11HotKeys(Connection& conn);
    ~X11HotKeys() override;
    X11HotKeys(const X11HotKeys&) = delete;
    X11HotKeys& operator=(const X11HotKeys&) = delete;

    void setHandler(std::function<void(std::uint32_t id)> handler) override { handler_ = std::move(handler); }
    // Refused when the key is not on this keyboard, when another client (or an earlier hold)
    // holds the combination, when its modifiers switch the layout, or when the server does not
    // answer.
    [[nodiscard]] HoldResult hold(const Shortcut& shortcut, std::uint32_t id) override;
    void release(std::uint64_t token) override;
    // Tried as a grab and let go at once; a combination one of the holds has is free.
    bool isFree(const Shortcut& shortcut) override;
    std::optional<std::string> keyLabel(KeyCode key) override { return keyboard_.label(key); }

    X11Keyboard& keyboard() { return keyboard_; }

    // Presses the server repeated while a combination was held, and that were not delivered.
    std::uint64_t repeatsIgnored() const { return repeatsIgnored_; }

private:
    struct Registration {
        KeyCode key = 0;
        std::vector<xcb_keycode_t> keycodes;  // where the key is on the keyboard now
        std::uint16_t mods = 0;
        std::uint32_t id = 0;
        std::vector<std::pair<xcb_keycode_t, std::uint16_t>> grabbed;
    };
    HoldResult add(Registration r);
    std::vector<std::pair<xcb_keycode_t, std::uint16_t>> variants(const Registration& r) const;
    bool heldByOne(const std::vector<xcb_keycode_t>& keycodes, std::uint16_t mods) const;
    bool grab(Registration& r);
    // Another client holds the combination in a way a core grab does not see (below).
    bool heldThroughXInput(const std::vector<std::pair<xcb_keycode_t, std::uint16_t>>& variants);
    bool modifierKeyHeld(std::uint16_t mods);
    void ungrab(Registration& r);
    void keyboardChanged();
    void onEvent(const xcb_generic_event_t& ev);

    Connection& conn_;
    X11Keyboard keyboard_;
    std::map<std::uint64_t, Registration> regs_;
    std::uint64_t next_ = 0;
    std::function<void(std::uint32_t)> handler_;
    bool refreshPending_ = false;
    std::set<xcb_keycode_t> held_;  // pressed and not yet released, with detectable repeats
    std::optional<std::pair<xcb_keycode_t, xcb_timestamp_t>> lastRelease_;
    std::uint64_t repeatsIgnored_ = 0;
    bool xinputAnnounced_ = false;
    // The keys people press for each modifier bit, read once per keyboard; empty until then.
    std::optional<std::array<std::vector<xcb_keycode_t>, 8>> modifierKeys_;
};

}  // namespace mavelorn::x11
