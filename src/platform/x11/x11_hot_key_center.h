// SPDX-License-Identifier: MIT
// System-wide hot keys as key grabs on the root window, kept across keyboard-map changes.
#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/hot_key_center.h"
#include "platform/x11/connection.h"

namespace mavelorn::x11 {

class X11HotKeyCenter : public HotKeyCenter {
public:
    explicit X11HotKeyCenter(Connection& conn);
    ~X11HotKeyCenter() override;
    X11HotKeyCenter(const X11HotKeyCenter&) = delete;
    X11HotKeyCenter& operator=(const X11HotKeyCenter&) = delete;

    bool installHandler(std::function<void(HotKeyID)> handler) override;
    // macOS virtual key code and Carbon mask, as bindings store them; refused when the key
    // has no X equivalent, when another client (or an earlier registration) holds the
    // combination, or when the server does not answer.
    std::optional<HotKeyRef> registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers, HotKeyID id) override;
    void unregisterHotKey(HotKeyRef ref) override;

    // The same by X keycode and X modifier mask; such a grab does not follow map changes.
    std::optional<HotKeyRef> grabKeycode(xcb_keycode_t keycode, std::uint16_t mods, HotKeyID id);

    // The keysym of a keycode in the current map's first column (0 when it has none).
    xcb_keysym_t unshiftedKeysym(xcb_keycode_t keycode);

    // Presses the server repeated while a combination was held, and that were not delivered.
    std::uint64_t repeatsIgnored() const { return repeatsIgnored_; }

private:
    struct Registration {
        xcb_keysym_t keysym = 0;  // 0: fixed keycodes
        std::vector<xcb_keycode_t> keycodes;
        std::uint16_t mods = 0;
        HotKeyID id;
        std::vector<std::pair<xcb_keycode_t, std::uint16_t>> grabbed;
    };
    std::optional<HotKeyRef> add(Registration r);
    bool grab(Registration& r);
    void ungrab(Registration& r);
    void refreshKeymap();
    std::vector<xcb_keycode_t> keycodesFor(xcb_keysym_t keysym);
    void onEvent(const xcb_generic_event_t& ev);

    Connection& conn_;
    xcb_key_symbols_t* syms_ = nullptr;
    std::uint16_t numLock_ = 0;
    std::map<HotKeyRef, Registration> regs_;
    HotKeyRef next_ = 0;
    std::function<void(HotKeyID)> handler_;
    std::optional<std::pair<xcb_keycode_t, xcb_timestamp_t>> lastRelease_;
    std::uint64_t repeatsIgnored_ = 0;
};

}  // namespace mavelorn::x11
