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
#include "seams/hot_key_center.h"

namespace mavelorn::x11 {

class X11HotKeyCenter : public HotKeyCenter {
public:
    explicit X11HotKeyCenter(Connection& conn);
    ~X11HotKeyCenter() override;
    X11HotKeyCenter(const X11HotKeyCenter&) = delete;
    X11HotKeyCenter& operator=(const X11HotKeyCenter&) = delete;

    bool installHandler(std::function<void(HotKeyID)> handler) override;
    // By stored key code (a physical key) and Carbon mask; refused when the key is not on this
    // keyboard, when another client (or an earlier registration) holds the combination, or
    // when the server does not answer.
    std::optional<HotKeyRef> registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers, HotKeyID id) override;
    void unregisterHotKey(HotKeyRef ref) override;
    // Tried as a grab and let go at once; a combination one of the registrations holds is free.
    bool canRegister(std::uint32_t keyCode, std::uint32_t modifiers) override;
    std::optional<std::string> keyLabel(std::int64_t keyCode) override { return keyboard_.label(keyCode); }

    // The same by X keycode and X modifier mask.
    std::optional<HotKeyRef> grabKeycode(xcb_keycode_t keycode, std::uint16_t mods, HotKeyID id);

    X11Keyboard& keyboard() { return keyboard_; }

    // Presses the server repeated while a combination was held, and that were not delivered.
    std::uint64_t repeatsIgnored() const { return repeatsIgnored_; }

private:
    struct Registration {
        std::optional<std::int64_t> code;  // absent: a fixed keycode
        std::vector<xcb_keycode_t> keycodes;
        std::uint16_t mods = 0;
        HotKeyID id;
        std::vector<std::pair<xcb_keycode_t, std::uint16_t>> grabbed;
    };
    std::optional<HotKeyRef> add(Registration r);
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
    std::map<HotKeyRef, Registration> regs_;
    HotKeyRef next_ = 0;
    std::function<void(HotKeyID)> handler_;
    bool refreshPending_ = false;
    std::set<xcb_keycode_t> held_;  // pressed and not yet released, with detectable repeats
    std::optional<std::pair<xcb_keycode_t, xcb_timestamp_t>> lastRelease_;
    std::uint64_t repeatsIgnored_ = 0;
    bool xinputAnnounced_ = false;
    // The keys people press for each modifier bit, read once per keyboard; empty until then.
    std::optional<std::array<std::vector<xcb_keycode_t>, 8>> modifierKeys_;
};

}  // namespace mavelorn::x11
