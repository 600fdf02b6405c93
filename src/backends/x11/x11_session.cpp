// SPDX-License-Identifier: MIT
// The check window is asked twice: the root names it, and it must name itself, since a window
// manager that died leaves the root's property behind.
#include "backends/x11/x11_session.h"

#include <cstdlib>
#include <string_view>

#include "backends/x11/props.h"

namespace mavelorn::x11 {

std::optional<xcb_window_t> windowManagerCheck(Connection& conn, double timeout) {
    PropertyBatch b(conn, timeout);
    const auto i = b.add(conn.root(), conn.atom(Atom::_NET_SUPPORTING_WM_CHECK), 1);
    b.run();
    const auto check = b.get(i).first();
    if (!check || *check == XCB_WINDOW_NONE) return std::nullopt;
    if (!conn.isWatched(*check)) {
        // Its changes and its end are heard of from now on, so its answer may be kept.
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        conn.watched(*check, xcb_change_window_attributes(conn.raw(), *check, XCB_CW_EVENT_MASK, &mask).sequence);
    }
    PropertyBatch c(conn, timeout);
    const auto j = c.add(*check, conn.atom(Atom::_NET_SUPPORTING_WM_CHECK), 1);
    c.run();
    // A stale property left by a window manager that died names a window that is gone.
    if (c.get(j).first() != check) return std::nullopt;
    return *check;
}

bool inWaylandSession(const char* sessionType, const char* waylandDisplay) {
    return (sessionType && std::string_view(sessionType) == "wayland") || (waylandDisplay && *waylandDisplay);
}

std::optional<std::string> X11Session::windowManagerName() {
    const Deadline t(conn_.defaultTimeout);
    const auto check = windowManagerCheck(conn_, t.left());
    if (!check) return std::nullopt;
    PropertyBatch b(conn_, t);
    const auto i = b.add(*check, conn_.atom(Atom::_NET_WM_NAME));
    b.run();
    const Property& name = b.get(i);
    if (!name.present || name.format != 8 || name.bytes.empty()) return std::nullopt;
    return name.bytes;
}

bool X11Session::placesOnlyX11Windows() {
    return inWaylandSession(std::getenv("XDG_SESSION_TYPE"), std::getenv("WAYLAND_DISPLAY"));
}

void X11Session::asOneLook(const std::function<void()>& work) {
    const Connection::Fresh fresh(conn_, conn_.defaultTimeout);
    work();
}

}  // namespace mavelorn::x11
