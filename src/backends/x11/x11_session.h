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

// While an EWMH window manager runs, the check window the root names and that names itself.
std::optional<xcb_window_t> windowManagerCheck(Connection& conn, double timeout);
// A Wayland session, as its variables tell: there, an X11 program reaches only X11 windows.
bool inWaylandSession(const char* sessionType, const char* waylandDisplay);

class X11Session : public Session {
public:
    explicit X11Session(Connection& conn) : conn_(conn) {}
    bool windowManagerRuns() override { return windowManagerCheck(conn_, conn_.defaultTimeout).has_value(); }
    // The _NET_WM_NAME of the window manager's check window.
    std::optional<std::string> windowManagerName() override;
    bool placesOnlyX11Windows() override;
    // One catch-up with the server for all of work's calls.
    void asOneLook(const std::function<void()>& work) override;

private:
    Connection& conn_;
};

}  // namespace mavelorn::x11
