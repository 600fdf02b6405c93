// SPDX-License-Identifier: MIT
// The tests' own client: one plain window that takes focus and any size, closed by the window
// manager's delete request. Prints "mapped 0x<id>" once its window is shown. With --shadow it
// claims an invisible border of its own, as self-decorating programs do; --class and --instance
// set the two parts of WM_CLASS to any bytes; --min WxH gives it a least size; with --strut-top
// a panel's room along the top. With --grips a press within a few pixels of a side asks the
// window manager to resize it by that side (_NET_WM_MOVERESIZE), as self-decorating programs
// let the user resize them.
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcb_icccm.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

xcb_atom_t intern(xcb_connection_t* c, const char* name) {
    auto* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

}  // namespace

int main(int argc, char** argv) {
    std::string cls = "MavelornTestClient", instance = "mavelorn-test-client", title = "test client", type;
    int x = 100, y = 100, w = 400, h = 300;
    bool placed = false, setPid = true;
    xcb_window_t transientFor = XCB_WINDOW_NONE;
    std::uint32_t shadow[4] = {0, 0, 0, 0};
    bool hasShadow = false, grips = false;
    std::uint32_t strutTop = 0;
    int minW = 0, minH = 0;  // no least size unless given
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : "";
        if (a == "--class") {
            cls = v, ++i;
        } else if (a == "--instance") {
            instance = v, ++i;
        } else if (a == "--title") {
            title = v, ++i;
        } else if (a == "--type") {
            type = v, ++i;
        } else if (a == "--transient-for") {
            transientFor = static_cast<xcb_window_t>(std::strtoul(v, nullptr, 0)), ++i;
        } else if (a == "--no-pid") {
            setPid = false;
        } else if (a == "--grips") {
            grips = true;
        } else if (a == "--shadow") {
            // Left, right, top, bottom: an invisible border drawn by the program itself.
            if (std::sscanf(v, "%u,%u,%u,%u", &shadow[0], &shadow[1], &shadow[2], &shadow[3]) != 4) return 2;
            hasShadow = true;
            ++i;
        } else if (a == "--strut-top") {
            // A panel along the top: the height it keeps free for itself, across the window's width.
            strutTop = static_cast<std::uint32_t>(std::strtoul(v, nullptr, 0)), ++i;
        } else if (a == "--min") {
            if (std::sscanf(v, "%dx%d", &minW, &minH) != 2) return 2;
            ++i;
        } else if (a == "--geometry") {
            if (std::sscanf(v, "%dx%d+%d+%d", &w, &h, &x, &y) != 4) return 2;
            placed = true;
            ++i;
        } else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            return 2;
        }
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) return 1;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t win = xcb_generate_id(c);
    const std::uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                                                             (grips ? std::uint32_t{XCB_EVENT_MASK_BUTTON_PRESS} : 0u)};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, win, screen->root, static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y), static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK,
                      values);

    const std::string classProp = instance + '\0' + cls + '\0';
    xcb_icccm_set_wm_class(c, win, static_cast<std::uint32_t>(classProp.size()), classProp.data());
    xcb_icccm_set_wm_name(c, win, XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(title.size()), title.data());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, intern(c, "_NET_WM_NAME"), intern(c, "UTF8_STRING"), 8,
                        static_cast<std::uint32_t>(title.size()), title.data());
    xcb_atom_t deleteWindow = intern(c, "WM_DELETE_WINDOW");
    xcb_icccm_set_wm_protocols(c, win, intern(c, "WM_PROTOCOLS"), 1, &deleteWindow);
    xcb_icccm_wm_hints_t hints{};
    xcb_icccm_wm_hints_set_input(&hints, 1);
    xcb_icccm_wm_hints_set_normal(&hints);
    xcb_icccm_set_wm_hints(c, win, &hints);
    xcb_size_hints_t size{};
    if (placed) {
        xcb_icccm_size_hints_set_position(&size, 1, x, y);
        xcb_icccm_size_hints_set_size(&size, 1, w, h);
    }
    if (minW > 0 || minH > 0) xcb_icccm_size_hints_set_min_size(&size, minW, minH);
    xcb_icccm_size_hints_set_win_gravity(&size, XCB_GRAVITY_NORTH_WEST);
    xcb_icccm_set_wm_normal_hints(c, win, &size);
    if (setPid) {
        const std::uint32_t pid = static_cast<std::uint32_t>(::getpid());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, intern(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        xcb_icccm_set_wm_client_machine(c, win, XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(std::strlen(host)),
                                        host);
    }
    if (!type.empty()) {
        std::string name = "_NET_WM_WINDOW_TYPE_";
        for (char ch : type) name += static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
        const xcb_atom_t t = intern(c, name.c_str());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, intern(c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &t);
    }
    if (transientFor) xcb_icccm_set_wm_transient_for(c, win, transientFor);
    if (hasShadow)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, intern(c, "_GTK_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 32, 4,
                            shadow);
    if (strutTop) {
        const std::uint32_t strut[12] = {
            0, 0, strutTop, 0, 0, 0, 0, 0, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(x + w - 1), 0, 0};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, intern(c, "_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 32,
                            12, strut);
    }
    xcb_map_window(c, win);
    xcb_flush(c);

    const xcb_atom_t protocols = intern(c, "WM_PROTOCOLS");
    const xcb_atom_t moveResize = intern(c, "_NET_WM_MOVERESIZE");
    bool announced = false;
    int width = w, height = h;
    while (xcb_generic_event_t* ev = xcb_wait_for_event(c)) {
        const int t = ev->response_type & 0x7f;
        if (t == XCB_CONFIGURE_NOTIFY) {
            auto* e = reinterpret_cast<xcb_configure_notify_event_t*>(ev);
            width = e->width;
            height = e->height;
        } else if (t == XCB_BUTTON_PRESS && grips) {
            auto* e = reinterpret_cast<xcb_button_press_event_t*>(ev);
            constexpr int grip = 6;
            const bool left = e->event_x < grip, right = e->event_x >= width - grip;
            const bool top = e->event_y < grip, bottom = e->event_y >= height - grip;
            // _NET_WM_MOVERESIZE's directions, from the top-left corner round to the left side.
            int direction = -1;
            if (top)
                direction = left ? 0 : right ? 2 : 1;
            else if (bottom)
                direction = left ? 6 : right ? 4 : 5;
            else if (right)
                direction = 3;
            else if (left)
                direction = 7;
            if (e->detail == 1 && direction >= 0) {
                // The press's own grab goes first, so that the window manager can take the pointer.
                xcb_ungrab_pointer(c, e->time);
                xcb_client_message_event_t m{};
                m.response_type = XCB_CLIENT_MESSAGE;
                m.format = 32;
                m.window = win;
                m.type = moveResize;
                m.data.data32[0] = static_cast<std::uint32_t>(e->root_x);
                m.data.data32[1] = static_cast<std::uint32_t>(e->root_y);
                m.data.data32[2] = static_cast<std::uint32_t>(direction);
                m.data.data32[3] = 1;  // the left button
                m.data.data32[4] = 1;  // from an application
                xcb_send_event(c, 0, screen->root,
                               XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                               reinterpret_cast<const char*>(&m));
                xcb_flush(c);
            }
        } else if (t == XCB_MAP_NOTIFY && !announced) {
            std::printf("mapped 0x%x\n", win);
            std::fflush(stdout);
            announced = true;
        } else if (t == XCB_CLIENT_MESSAGE) {
            auto* m = reinterpret_cast<xcb_client_message_event_t*>(ev);
            if (m->type == protocols && m->data.data32[0] == deleteWindow) {
                std::free(ev);
                break;
            }
        }
        std::free(ev);
    }
    xcb_disconnect(c);
    return 0;
}
