// SPDX-License-Identifier: MIT
// The on-screen windows front to back from the window manager's stacking list.
#pragma once

#include "backends/x11/client_tracker.h"
#include "backends/x11/connection.h"
#include "backends/x11/x11_screens.h"
#include "seams/window_list.h"

namespace mavelorn::x11 {

class X11WindowList : public WindowList {
public:
    X11WindowList(Connection& conn, ClientTracker& tracker, X11Screens& screens)
        : conn_(conn), tracker_(tracker), screens_(screens) {}
    std::optional<std::vector<WindowInfo>> onScreenWindows() override;
    // Reads the windows a few at a time, front to back, only as far as visit goes.
    bool visitOnScreenWindows(const std::function<bool(const WindowInfo&)>& visit) override;

private:
    Connection& conn_;
    ClientTracker& tracker_;
    X11Screens& screens_;
};

}  // namespace mavelorn::x11
