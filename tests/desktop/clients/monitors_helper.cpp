// SPDX-License-Identifier: MIT
// Sets RandR monitors given as NAME:WxH+X+Y[:primary], prints "ready", and keeps them until
// its stdin closes: the server drops a client's monitors when that client goes.
#include <sys/uio.h>
#include <unistd.h>
#include <xcb/randr.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// SetMonitor written out here: the library's own request leaves one part of its length unset.
xcb_void_cookie_t setMonitor(xcb_connection_t* c, xcb_window_t root, std::vector<std::uint8_t>& info) {
    static const xcb_protocol_request_t request = {4, &xcb_randr_id, XCB_RANDR_SET_MONITOR, 1};
    xcb_randr_set_monitor_request_t head{};
    head.window = root;
    iovec parts[6] = {};
    parts[2] = {&head, sizeof head};
    parts[3] = {nullptr, -sizeof head & 3};
    parts[4] = {info.data(), info.size()};
    parts[5] = {nullptr, -info.size() & 3};
    return {xcb_send_request(c, XCB_REQUEST_CHECKED, parts + 2, &request)};
}

}  // namespace

int main(int argc, char** argv) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "cannot connect to the display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    auto* version = xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 5), nullptr);
    if (!version || version->major_version < 1 || (version->major_version == 1 && version->minor_version < 5)) {
        std::fprintf(stderr, "RandR 1.5 is missing\n");
        return 1;
    }
    std::free(version);
    auto* res =
        xcb_randr_get_screen_resources_current_reply(c, xcb_randr_get_screen_resources_current(c, root), nullptr);
    std::vector<xcb_randr_output_t> outputs;
    if (res) {
        const auto* o = xcb_randr_get_screen_resources_current_outputs(res);
        outputs.assign(o, o + xcb_randr_get_screen_resources_current_outputs_length(res));
        std::free(res);
    }
    std::vector<xcb_atom_t> names;
    for (int i = 1; i < argc; ++i) {
        char name[64] = {};
        int w = 0, h = 0, x = 0, y = 0;
        char flag[16] = {};
        const int n = std::sscanf(argv[i], "%63[^:]:%dx%d+%d+%d:%15s", name, &w, &h, &x, &y, flag);
        if (n < 5) {
            std::fprintf(stderr, "bad monitor %s\n", argv[i]);
            return 2;
        }
        const bool primary = std::strcmp(flag, "primary") == 0;
        auto* a = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
                                        nullptr);
        if (!a) {
            std::fprintf(stderr, "cannot name monitor %s\n", name);
            return 1;
        }
        // The server's outputs go with the primary monitor, which replaces their own monitor.
        const std::vector<xcb_randr_output_t> mine = primary ? outputs : std::vector<xcb_randr_output_t>{};
        std::vector<std::uint8_t> buf(sizeof(xcb_randr_monitor_info_t) + mine.size() * sizeof(xcb_randr_output_t));
        auto* info = reinterpret_cast<xcb_randr_monitor_info_t*>(buf.data());
        info->name = a->atom;
        info->primary = primary;
        info->automatic = 0;
        info->nOutput = static_cast<std::uint16_t>(mine.size());
        info->x = static_cast<std::int16_t>(x);
        info->y = static_cast<std::int16_t>(y);
        info->width = static_cast<std::uint16_t>(w);
        info->height = static_cast<std::uint16_t>(h);
        info->width_in_millimeters = static_cast<std::uint32_t>(w * 254 / 960);  // 96 dpi
        info->height_in_millimeters = static_cast<std::uint32_t>(h * 254 / 960);
        if (!mine.empty())
            std::memcpy(buf.data() + sizeof(xcb_randr_monitor_info_t), mine.data(),
                        mine.size() * sizeof(xcb_randr_output_t));
        names.push_back(a->atom);
        std::free(a);
        if (xcb_generic_error_t* e = xcb_request_check(c, setMonitor(c, root, buf))) {
            std::fprintf(stderr, "the server refused monitor %s (error %d)\n", argv[i], e->error_code);
            std::free(e);
            return 1;
        }
        if (int err = xcb_connection_has_error(c)) {
            std::fprintf(stderr, "the connection broke setting monitor %s (%d)\n", argv[i], err);
            return 1;
        }
    }
    std::printf("ready\n");
    std::fflush(stdout);
    char buf[64];
    while (::read(0, buf, sizeof buf) > 0) {
    }
    for (xcb_atom_t n : names) xcb_randr_delete_monitor(c, root, n);
    xcb_flush(c);
    xcb_disconnect(c);
    return 0;
}
