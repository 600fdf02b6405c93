// SPDX-License-Identifier: MIT
// A minimal one-shot window mover for comparison: opens its own X connection, finds the active
// window and asks the window manager to move it (_NET_MOVERESIZE_WINDOW), then exits.
//   mavelorn-bench-mover X Y WIDTH HEIGHT   (the frame's corner, the client's size)
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s X Y WIDTH HEIGHT\n", argv[0]);
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) return 1;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const char* names[] = {"_NET_ACTIVE_WINDOW", "_NET_MOVERESIZE_WINDOW"};
    xcb_intern_atom_cookie_t cookies[2];
    for (int i = 0; i < 2; ++i)
        cookies[i] = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
    xcb_atom_t atoms[2] = {};
    for (int i = 0; i < 2; ++i) {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, cookies[i], nullptr);
        if (!r) return 1;
        atoms[i] = r->atom;
        std::free(r);
    }
    xcb_get_property_reply_t* p =
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, atoms[0], XCB_ATOM_WINDOW, 0, 1), nullptr);
    if (!p || xcb_get_property_value_length(p) < 4) return 1;
    const xcb_window_t active = *static_cast<xcb_window_t*>(xcb_get_property_value(p));
    std::free(p);
    if (active == XCB_WINDOW_NONE) return 1;

    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = active;
    ev.type = atoms[1];
    ev.data.data32[0] = 1u | (0xfu << 8) | (2u << 12);  // north-west; x, y, width, height; from a pager
    for (int i = 0; i < 4; ++i) ev.data.data32[i + 1] = static_cast<std::uint32_t>(std::atoi(argv[i + 1]));
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
    xcb_disconnect(c);
    return 0;
}
