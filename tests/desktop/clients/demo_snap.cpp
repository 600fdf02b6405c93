// SPDX-License-Identifier: MIT
// For scripts/run: waits for the program's tray icon, then snaps a window of the given class to
// the left half with Ctrl+Alt+Left, the way a user would, and reports where it went.
//   mavelorn-demo-snap --class WM_CLASS [--timeout SECONDS]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/tray_icons.h"
#include "support/x_session.h"

using namespace mavelorn::desktop;

int main(int argc, char** argv) {
    std::string wmClass;
    double timeout = 30;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--class") wmClass = argv[i + 1];
        if (a == "--timeout") timeout = std::atof(argv[i + 1]);
    }
    if (wmClass.empty()) {
        std::fprintf(stderr, "usage: %s --class WM_CLASS [--timeout SECONDS]\n", argv[0]);
        return 2;
    }
    const char* display = std::getenv("DISPLAY");
    std::string error;
    auto x = XSession::open(display ? display : "", &error);
    if (!x) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    if (!x->waitFor([&] { return !trayIcons(*x, "Mavelorn").empty(); }, timeout)) {
        std::fprintf(stderr, "no Mavelorn icon appeared in the tray\n");
        return 1;
    }
    xcb_window_t window = XCB_WINDOW_NONE;
    const bool found = x->waitFor(
        [&] {
            for (xcb_window_t w : x->clientList())
                if (x->wmClass(w) == wmClass && x->isShown(w)) window = w;
            return window != XCB_WINDOW_NONE;
        },
        timeout);
    if (!found) {
        std::fprintf(stderr, "no %s window is shown\n", wmClass.c_str());
        return 1;
    }
    x->activate(window);
    if (!x->waitFor([&] { return x->activeWindow() == window; }, timeout)) {
        std::fprintf(stderr, "the %s window did not take the focus\n", wmClass.c_str());
        return 1;
    }

    const auto area = x->workArea();  // x, y, width, height
    if (area.size() < 4) {
        std::fprintf(stderr, "the window manager gives no work area\n");
        return 1;
    }
    const auto atLeft = [&] {
        const auto box = x->outerBox(window);
        // A terminal sizes itself in whole characters: it may fall a little short of the half.
        return box && box->x == static_cast<int>(area[0]) && box->y == static_cast<int>(area[1]) &&
               box->w <= static_cast<int>(area[2]) / 2 && box->w > static_cast<int>(area[2]) / 2 - 40;
    };
    // The icon shows a moment before the hot keys are taken; a press that came too early is repeated.
    for (int attempt = 0; attempt < 5 && !atLeft(); ++attempt) {
        x->chord({Keysym::control, Keysym::alt}, Keysym::left);
        x->waitFor(atLeft, timeout / 5);
    }
    const auto box = x->outerBox(window);
    if (!atLeft() || !box) {
        std::fprintf(stderr, "the %s window did not go to the left half\n", wmClass.c_str());
        return 1;
    }
    std::printf("%s window now at %d,%d size %dx%d\n", wmClass.c_str(), box->x, box->y, box->w, box->h);
    return 0;
}
