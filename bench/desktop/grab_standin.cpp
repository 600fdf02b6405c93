// SPDX-License-Identifier: MIT
// The start-up references: the least a program must do to hold a key, with xcb alone or, built
// with MAVELORN_BENCH_QT, after the toolkit's application object is made (what loading Qt costs
// before a first grab).
//   mavelorn-bench-grab KEYCODE MODIFIERS
//   mavelorn-bench-qt-grab [--tray] KEYCODE MODIFIERS
// --tray shows a tray icon first, as the program's start-up order has it.
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#ifdef MAVELORN_BENCH_QT
#include <QApplication>
#include <QPixmap>
#include <QSystemTrayIcon>
#endif

namespace {

void grab(xcb_connection_t* c, xcb_keycode_t key, std::uint16_t mods) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_grab_key(c, 1, root, mods, key, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    xcb_flush(c);
}

}  // namespace

int main(int argc, char** argv) {
    const bool tray = argc > 1 && std::strcmp(argv[1], "--tray") == 0;
    const int first = tray ? 2 : 1;
    if (argc != first + 2) return 2;
    const auto key = static_cast<xcb_keycode_t>(std::atoi(argv[first]));
    const auto mods = static_cast<std::uint16_t>(std::atoi(argv[first + 1]));
#ifdef MAVELORN_BENCH_QT
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication app(argc, argv);
    QPixmap glyph(22, 22);
    glyph.fill(Qt::darkGray);
    QSystemTrayIcon icon{QIcon(glyph)};
    if (tray) icon.show();
    auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return 1;
    grab(x11->connection(), key, mods);
    return app.exec();
#else
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) return 1;
    grab(c, key, mods);
    // Held until the benchmark ends it.
    for (;;) ::pause();
#endif
}
