// SPDX-License-Identifier: MIT
// A minimal hot-key daemon for comparison: grabs keys on the root window and, on every press,
// runs a shell command line in a new process, the way stand-alone hot-key daemons work.
//   mavelorn-bench-keyd MODS+KEYSYM=COMMAND...   e.g. "control+alt+0xff51=mover 0 25 714 848"
// MODS are shift, control, alt, super; KEYSYM is a number. Prints "ready" once every grab holds.
#include <signal.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Binding {
    std::uint16_t mods = 0;
    std::vector<xcb_keycode_t> keycodes;
    std::string command;
};

bool parse(const std::string& arg, xcb_key_symbols_t* syms, Binding& b) {
    const auto eq = arg.find('=');
    if (eq == std::string::npos) return false;
    b.command = arg.substr(eq + 1);
    std::string keys = arg.substr(0, eq);
    for (;;) {
        const auto plus = keys.find('+');
        const std::string part = keys.substr(0, plus);
        if (plus == std::string::npos) {
            const xcb_keysym_t sym = static_cast<xcb_keysym_t>(std::strtoul(part.c_str(), nullptr, 0));
            xcb_keycode_t* codes = xcb_key_symbols_get_keycode(syms, sym);
            for (xcb_keycode_t* c = codes; c && *c; ++c) b.keycodes.push_back(*c);
            std::free(codes);
            return !b.keycodes.empty();
        }
        if (part == "shift")
            b.mods |= XCB_MOD_MASK_SHIFT;
        else if (part == "control")
            b.mods |= XCB_MOD_MASK_CONTROL;
        else if (part == "alt")
            b.mods |= XCB_MOD_MASK_1;
        else if (part == "super")
            b.mods |= XCB_MOD_MASK_4;
        else
            return false;
        keys = keys.substr(plus + 1);
    }
}

void run(const std::string& command) {
    const pid_t pid = ::fork();
    if (pid != 0) return;
    ::setsid();
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
}

}  // namespace

int main(int argc, char** argv) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "cannot connect to the display\n");
        return 1;
    }
    ::signal(SIGCHLD, SIG_IGN);  // children are reaped by the system
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_key_symbols_t* syms = xcb_key_symbols_alloc(c);
    std::vector<Binding> bindings;
    std::vector<xcb_void_cookie_t> grabs;
    for (int i = 1; i < argc; ++i) {
        Binding b;
        if (!parse(argv[i], syms, b)) {
            std::fprintf(stderr, "cannot use %s\n", argv[i]);
            return 2;
        }
        // Also with CapsLock and NumLock (Mod2) on.
        for (xcb_keycode_t k : b.keycodes)
            for (int extra : {0, int(XCB_MOD_MASK_LOCK), int(XCB_MOD_MASK_2), int(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2)})
                grabs.push_back(xcb_grab_key_checked(c, 0, root, static_cast<std::uint16_t>(b.mods | extra), k,
                                                     XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        bindings.push_back(std::move(b));
    }
    for (auto cookie : grabs)
        if (xcb_generic_error_t* e = xcb_request_check(c, cookie)) {
            std::fprintf(stderr, "a key is taken (error %d)\n", e->error_code);
            return 1;
        }
    std::printf("ready\n");
    std::fflush(stdout);
    while (xcb_generic_event_t* ev = xcb_wait_for_event(c)) {
        if ((ev->response_type & 0x7f) == XCB_KEY_PRESS) {
            const auto* k = reinterpret_cast<xcb_key_press_event_t*>(ev);
            const auto mods = static_cast<std::uint16_t>(k->state & ~(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2) & 0xff);
            for (const Binding& b : bindings)
                for (xcb_keycode_t code : b.keycodes)
                    if (code == k->detail && mods == b.mods) run(b.command);
        }
        std::free(ev);
    }
    return 0;
}
