// SPDX-License-Identifier: MIT
// The X11 backend in a process of its own, for what a test cannot do to itself: it prints
// "ready <window>" with a window made on the backend's connection (so another client can end
// that connection by it) and runs until the X connection goes. It answers lines on stdin:
// "flood" queues requests until the server takes no more, "call" asks the seams and prints
// how long that took and whether the desktop answered.
#include <unistd.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <chrono>
#include <cstdio>
#include <string>

#include "backends/x11/x11_backend.h"
#include "backends/x11/x11_backend_parts.h"

namespace {

void answer(mavelorn::x11::X11Backend& backend, const std::string& line) {
    auto& conn = *backend.parts().conn;
    if (line == "flood") {
        // In pieces well below what xcb holds back, each sent: a server that does not read
        // fills the socket, and the connection stops sending.
        int pieces = 0;
        for (; pieces < 10000 && !conn.stalled(); ++pieces) {
            for (int i = 0; i < 1000; ++i) xcb_no_operation(conn.raw());
            conn.flush();
        }
        std::printf("%s %d\n", conn.stalled() ? "stalled" : "flooded", pieces);
    } else if (line == "call") {
        const auto start = std::chrono::steady_clock::now();
        const bool answered = backend.parts().windows->frontToBack([](const mavelorn::WindowFacts&) { return true; });
        const auto screens = backend.parts().screens->screens();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("call %.0f %d %zu\n", ms, answered ? 1 : 0, screens.size());
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::string error;
    auto backend = mavelorn::x11::X11Backend::install(&error);
    if (!backend) {
        std::fprintf(stderr, "probe: %s\n", error.c_str());
        return 3;
    }
    xcb_connection_t* c = backend->parts().conn->raw();
    const xcb_window_t w = xcb_generate_id(c);
    xcb_create_window(c, 0, w, backend->parts().conn->root(), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    backend->parts().conn->sync(5);
    std::printf("ready 0x%x\n", w);
    std::fflush(stdout);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    std::string pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buf[256];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
            input.setEnabled(false);
            return;
        }
        pending.append(buf, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            answer(*backend, line);
        }
    });
    return app.exec();
}
