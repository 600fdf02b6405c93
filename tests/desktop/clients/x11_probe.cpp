// SPDX-License-Identifier: MIT
// The X11 backend in a process of its own, for what a test cannot do to itself: it prints
// "ready <window>" with a window made on the backend's connection (so another client can end
// that connection by it) and runs until the X connection goes.
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <cstdio>

#include "backends/x11/x11_backend.h"
#include "backends/x11/x11_backend_parts.h"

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
    return app.exec();
}
