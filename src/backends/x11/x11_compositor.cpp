// SPDX-License-Identifier: MIT
// The compositing manager's selection: its owner read once, then followed through XFixes.
#include "backends/x11/x11_compositor.h"

#include <xcb/xfixes.h>

#include <string>

namespace mavelorn::x11 {

namespace {

int screenNumber(Connection& conn) {
    int n = 0;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(conn.raw())); it.rem; xcb_screen_next(&it), ++n)
        if (it.data->root == conn.root()) return n;
    return 0;
}

}  // namespace

X11Compositor::X11Compositor(Connection& conn) : conn_(conn), self_(std::make_shared<X11Compositor*>(this)) {
    xcb_connection_t* c = conn_.raw();
    const double t = conn_.defaultTimeout;
    const std::string name = "_NET_WM_CM_S" + std::to_string(screenNumber(conn_));
    auto atom = conn_.reply<xcb_intern_atom_reply_t>(
        xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.c_str()).sequence, t);
    if (!atom) return;
    selection_ = atom->atom;

    // Watch first, then read: a change in between is not missed.
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (ext && ext->present) {
        auto v = conn_.reply<xcb_xfixes_query_version_reply_t>(xcb_xfixes_query_version(c, 5, 0).sequence, t);
        if (v) {
            notifyEvent_ = static_cast<std::uint8_t>(ext->first_event + XCB_XFIXES_SELECTION_NOTIFY);
            xcb_xfixes_select_selection_input(c, conn_.root(), selection_,
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                                  XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                                  XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
            std::weak_ptr<X11Compositor*> weak = self_;
            conn_.addListener([weak](const xcb_generic_event_t& ev) {
                if (auto self = weak.lock()) (*self)->onEvent(ev);
            });
        }
    }
    if (auto owner = conn_.reply<xcb_get_selection_owner_reply_t>(xcb_get_selection_owner(c, selection_).sequence, t))
        owner_ = owner->owner;
}

void X11Compositor::onEvent(const xcb_generic_event_t& ev) {
    if (!notifyEvent_ || (ev.response_type & 0x7f) != notifyEvent_) return;
    const auto& n = reinterpret_cast<const xcb_xfixes_selection_notify_event_t&>(ev);
    if (n.selection != selection_) return;
    const bool set = n.subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER;
    const bool was = running();
    owner_ = set ? n.owner : xcb_window_t{XCB_WINDOW_NONE};
    // Inside the pump: the users hear of it once it is over.
    if (was != running() && changed_) conn_.post(changed_);
}

}  // namespace mavelorn::x11
