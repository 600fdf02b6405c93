// SPDX-License-Identifier: MIT
// An X client that maps many windows in quick succession, for the benchmark of a flood of
// windows: one process, every window with its class, title and pid; "mapped" once the server has
// them all.
//   mavelorn-bench-flood COUNT
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcb_icccm.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 100;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) return 1;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    auto intern = [&](const char* name) {
        auto* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
                                        nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    };
    const xcb_atom_t pidAtom = intern("_NET_WM_PID");
    const std::uint32_t pid = static_cast<std::uint32_t>(::getpid());
    const std::string classProp = std::string("flood") + '\0' + "MavelornFlood" + '\0';
    for (int i = 0; i < count; ++i) {
        const xcb_window_t w = xcb_generate_id(c);
        const std::uint32_t values[] = {screen->white_pixel};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, static_cast<std::int16_t>(i % 800),
                          static_cast<std::int16_t>(i % 500), 200, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_BACK_PIXEL, values);
        const std::string title = "flood " + std::to_string(i);
        xcb_icccm_set_wm_name(c, w, XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(title.size()), title.data());
        xcb_icccm_set_wm_class(c, w, static_cast<std::uint32_t>(classProp.size()), classProp.data());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, pidAtom, XCB_ATOM_CARDINAL, 32, 1, &pid);
        xcb_map_window(c, w);
        // A round trip now and then: Xwayland (22.1) ends when it has to pass more buffers to
        // the compositor at once than a Wayland connection holds.
        if (i % 50 == 49) std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
    // Every request has reached the server once this round trip is answered.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    std::printf("mapped\n");
    std::fflush(stdout);
    // The windows go with the process.
    char buf[1];
    while (::read(0, buf, 1) > 0) {
    }
    xcb_disconnect(c);
    return 0;
}
