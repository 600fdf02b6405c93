// SPDX-License-Identifier: MIT
// The window manager's check window, kept from events.
#include "backends/x11/x11_session.h"

#include <cstdlib>
#include <string_view>

#include "backends/x11/props.h"

namespace mavelorn::x11 {

bool inWaylandSession(const char* sessionType, const char* waylandDisplay) {
    return (sessionType && std::string_view(sessionType) == "wayland") || (waylandDisplay && *waylandDisplay);
}

X11Session::X11Session(Connection& conn) : conn_(conn) {
    // The root's property changes are selected by the client tracker.
    conn_.addListener([this](const xcb_generic_event_t& ev) { onEvent(ev); });
}

void X11Session::onEvent(const xcb_generic_event_t& ev) {
    if (!known_) return;
    const xcb_window_t check = known_->check.value_or(XCB_WINDOW_NONE);
    switch (ev.response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY: {
            const auto& e = reinterpret_cast<const xcb_property_notify_event_t&>(ev);
            if ((e.window == conn_.root() && e.atom == conn_.atom(Atom::_NET_SUPPORTING_WM_CHECK)) ||
                (check && e.window == check))
                known_.reset();
            break;
        }
        case XCB_DESTROY_NOTIFY:
            if (check && reinterpret_cast<const xcb_destroy_notify_event_t&>(ev).window == check) known_.reset();
            break;
        default:
            break;
    }
}

const X11Session::Known& X11Session::known() {
    // Events already on the socket are looked at first; nothing is waited for.
    conn_.pump(true);
    if (known_) return *known_;
    const Deadline t(conn_.defaultTimeout);
    PropertyBatch b(conn_, t);
    const auto named = b.add(conn_.root(), conn_.atom(Atom::_NET_SUPPORTING_WM_CHECK), 1);
    b.run();
    // No answer says nothing about the window manager, and keeps nothing.
    if (!b.get(named).answered) return none_;
    const auto check = b.get(named).first();
    if (!check || *check == XCB_WINDOW_NONE) {
        known_ = Known{};
        return *known_;
    }
    // Watched before it is read, so that any change after the read is heard of.
    if (!conn_.isWatched(*check)) {
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        conn_.watched(*check, xcb_change_window_attributes(conn_.raw(), *check, XCB_CW_EVENT_MASK, &mask).sequence);
    }
    PropertyBatch c(conn_, t);
    const auto self = c.add(*check, conn_.atom(Atom::_NET_SUPPORTING_WM_CHECK), 1);
    const auto name = c.add(*check, conn_.atom(Atom::_NET_WM_NAME));
    const auto board = c.add(*check, conn_.atom(Atom::_WINDOWMAKER_NOTICEBOARD), 1);
    c.run();
    if (!c.get(self).answered && !c.get(self).windowGone()) return none_;
    Known k;
    if (c.get(self).first() == check) {
        k.check = check;
        const Property& n = c.get(name);
        if (n.present && n.format == 8 && !n.bytes.empty()) k.name = n.bytes;
        k.windowMaker = c.get(board).first() == check;
    }
    known_ = std::move(k);
    return *known_;
}

bool X11Session::placesOnlyX11Windows() {
    return inWaylandSession(std::getenv("XDG_SESSION_TYPE"), std::getenv("WAYLAND_DISPLAY"));
}

void X11Session::asOneLook(const std::function<void()>& work) {
    const Connection::Fresh fresh(conn_, conn_.defaultTimeout);
    work();
}

}  // namespace mavelorn::x11
