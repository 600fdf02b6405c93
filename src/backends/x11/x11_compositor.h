// SPDX-License-Identifier: MIT
// Whether a compositing manager runs on the backend's screen, followed through selection events.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "backends/x11/connection.h"

namespace mavelorn::x11 {

class X11Compositor {
public:
    explicit X11Compositor(Connection& conn);
    X11Compositor(const X11Compositor&) = delete;
    X11Compositor& operator=(const X11Compositor&) = delete;

    // Someone owns the screen's _NET_WM_CM_S<n> selection, as a compositing manager does.
    bool running() const { return owner_ != XCB_WINDOW_NONE; }
    // Called on the main thread after a compositing manager came or went.
    void onChange(std::function<void()> changed) { changed_ = std::move(changed); }

private:
    void onEvent(const xcb_generic_event_t& ev);

    Connection& conn_;
    xcb_atom_t selection_ = XCB_ATOM_NONE;
    std::uint8_t notifyEvent_ = 0;  // the selection-notify event code, 0 without XFixes
    xcb_window_t owner_ = XCB_WINDOW_NONE;
    std::function<void()> changed_;
    // The connection's listener holds this weakly: the watch may end before the connection.
    std::shared_ptr<X11Compositor*> self_;
};

}  // namespace mavelorn::x11
