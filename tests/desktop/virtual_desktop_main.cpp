// SPDX-License-Identifier: MIT
// Starts the test desktop for people and scripts: prints DISPLAY and XAUTHORITY as shell
// assignments, then keeps the desktop until stdin closes or a signal arrives.
//   mavelorn-virtual-desktop [--size WxH] [--monitor NAME:WxH+X+Y[:primary]]... [--wm NAME [--edge-off]]
//                            [--no-panel] [--no-compositor] [--no-window-manager] [--until-stdin-closes]
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "support/virtual_desktop.h"

namespace {
volatile sig_atomic_t stopping = 0;
void onSignal(int) { stopping = 1; }
}  // namespace

int main(int argc, char** argv) {
    using namespace mavelorn::desktop;
    DesktopOptions o;
    bool untilStdinCloses = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : "";
        if (a == "--size" && std::sscanf(v, "%dx%d", &o.width, &o.height) == 2) {
            ++i;
        } else if (a == "--monitor") {
            MonitorSpec m;
            char name[64] = {}, flag[16] = {};
            if (std::sscanf(v, "%63[^:]:%dx%d+%d+%d:%15s", name, &m.w, &m.h, &m.x, &m.y, flag) < 5) {
                std::fprintf(stderr, "bad monitor %s\n", v);
                return 2;
            }
            m.name = name;
            m.primary = std::strcmp(flag, "primary") == 0;
            o.monitors.push_back(m);
            ++i;
        } else if (a == "--wm" && windowManager(v)) {
            o.stockWindowManager = v;
            ++i;
        } else if (a == "--edge-off") {
            o.edgeOff = true;
        } else if (a == "--no-panel") {
            o.panel = false;
        } else if (a == "--no-compositor") {
            o.compositor = false;
        } else if (a == "--no-window-manager") {
            o.windowManager = false;
        } else if (a == "--until-stdin-closes") {
            untilStdinCloses = true;
        } else {
            std::fprintf(stderr,
                         "usage: %s [--size WxH] [--monitor NAME:WxH+X+Y[:primary]]... [--wm NAME [--edge-off]] "
                         "[--no-panel] [--no-compositor] [--no-window-manager] [--until-stdin-closes]\n"
                         "window managers: %s\n",
                         argv[0], windowManagerNames().c_str());
            return 2;
        }
    }
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    signal(SIGPIPE, SIG_IGN);

    std::string error;
    auto desktop = VirtualDesktop::start(o, &error);
    if (!desktop) {
        std::fprintf(stderr, "could not start the desktop: %s\n", error.c_str());
        return 1;
    }
    std::printf("DISPLAY=%s\nXAUTHORITY=%s\n", desktop->display().c_str(), desktop->xauthority().c_str());
    std::fflush(stdout);
    // Until told to stop: SIGTERM, SIGINT, SIGHUP, or stdin closing when asked for.
    while (!stopping) {
        pollfd p{0, POLLIN, 0};
        const int n = ::poll(untilStdinCloses ? &p : nullptr, untilStdinCloses ? 1 : 0, -1);
        if (n > 0) {
            char buf[64];
            if (::read(0, buf, sizeof buf) <= 0) break;
        }
    }
    return 0;
}
