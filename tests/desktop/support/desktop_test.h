// SPDX-License-Identifier: MIT
// The desktop tests' fixture: one virtual desktop per test program, the X11 backend and a fresh
// store for every test, and helpers so a test reads as a scenario.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "backends/x11/x11_backend.h"
#include "backends/x11/x11_backend_parts.h"
#include "support/virtual_desktop.h"

namespace mavelorn::desktop {

// Starts the desktop, makes the Qt application on it, runs the tests, stops everything.
int runDesktopTests(int argc, char** argv, const DesktopOptions& options = {});
VirtualDesktop& currentDesktop();

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    VirtualDesktop& desktop() { return currentDesktop(); }
    XSession& x() { return currentDesktop().x(); }
    x11::X11Backend::Parts& parts() { return backend_->parts(); }

    // A client window that stays until the end of the test; fails the test when none opens.
    Client& open(const TestClientOptions& options = {});
    Client& launch(const std::vector<std::string>& argv);
    // The backend's id of a client window.
    WindowId idOf(xcb_window_t window) { return parts().tracker->idFor(window); }
    // Once the program's requests so far have been done by the server and what it sent before
    // has been handled: what a test client asks next comes after them (the server may take
    // another client's requests first otherwise).
    void programCaughtUp();
    // Runs the event loop until done() holds (at most timeout seconds).
    bool waitFor(const std::function<bool()>& done, double timeout = 10.0) { return x().waitFor(done, timeout); }

    // Presses the left button at (x, y) on a window's title bar and nudges the pointer right
    // until the window manager moves the window, which then follows the pointer: a window
    // manager busy with the press may miss the first motions. False if it never moves.
    bool startMove(xcb_window_t window, int x, int y, double timeout = 10.0);

    // The outer frame the backend reports.
    std::optional<Rect> frameOf(WindowId window) { return services().windows->frame(window); }
    // A test client at that client box, with the focus as the program sees it; fails the test
    // when it never gets it.
    Client& focusedClient(const Box& at);

private:
    std::unique_ptr<x11::X11Backend> backend_;
    std::vector<std::unique_ptr<Client>> clients_;
    std::string configHome_;
};

}  // namespace mavelorn::desktop

namespace mavelorn {
void PrintTo(const Rect& r, std::ostream* os);
}  // namespace mavelorn
