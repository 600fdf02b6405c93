// SPDX-License-Identifier: MIT
// One X window told by its owner and title, for a program given an X id that is no client of that display.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "seams/windows.h"

namespace mavelorn::x11 {

struct NamedWindow {
    Pid pid = 0;
    std::string title;
    std::string wmClass;  // the class part of WM_CLASS
};

// Looks the window up on a connection of its own to display (or $DISPLAY when empty), within
// timeout seconds: KWin 6 names no X ids, so in its Wayland session an Xwayland window given by
// its id is found by what Xwayland says of it. Nothing for an unknown window or a silent server.
std::optional<NamedWindow> nameWindow(std::uint64_t id, const std::string& display = "", double timeout = 1.0);

}  // namespace mavelorn::x11
