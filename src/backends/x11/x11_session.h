// SPDX-License-Identifier: MIT
// The session seam on X11: an EWMH window manager by its check window, and its name.
#pragma once

#include <xcb/xcb.h>

#include <functional>
#include <optional>
#include <string>

#include "backends/x11/connection.h"
#include "seams/session.h"

namespace mavelorn::x11 {

// A Wayland session, as its variables tell: there, an X11 program reaches only X11 windows.
bool inWaylandSession(const char* sessionType, const char* waylandDisplay);

// An EWMH window manager runs while the root names a check window that names itself (one that
// died leaves the root's property behind). What the check window says is read once and kept
// until an event says it changed (the root names another window, the check window changes or
// goes); a call looks at the events already on the socket and costs no round trip while the
// window manager stays, so that a status asked while the server is stopped answers at once.
class X11Session : public Session {
public:
    explicit X11Session(Connection& conn);
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;

    bool windowManagerRuns() override { return known().check.has_value(); }
    // The _NET_WM_NAME of the window manager's check window.
    std::optional<std::string> windowManagerName() override { return known().name; }
    bool placesOnlyX11Windows() override;
    // One catch-up with the server for all of work's calls.
    void asOneLook(const std::function<void()>& work) override;
    // Window Maker gives no _NET_WM_NAME: it is known by its own protocol's noticeboard, which
    // its check window is.
    bool windowMaker() { return known().windowMaker; }

private:
    struct Known {
        std::optional<xcb_window_t> check;
        std::optional<std::string> name;
        bool windowMaker = false;
    };
    const Known& known();
    void onEvent(const xcb_generic_event_t& ev);

    Connection& conn_;
    // Absent until read, and again once an event says it may have changed; a read the server
    // did not answer keeps nothing.
    std::optional<Known> known_;
    Known none_;
};

}  // namespace mavelorn::x11
