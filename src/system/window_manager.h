// SPDX-License-Identifier: MIT
// The window manager of the session: whether one runs that takes the program's placements, and
// how the user is told about it.
#pragma once

#include <optional>
#include <string>

namespace mavelorn::WindowManager {

// Asked afresh every time, so a window manager that starts while the program runs counts at once.
bool runs();

// The window manager as the user is told about it.
struct Status {
    bool runs = false;                         // windows can be moved now
    std::optional<std::string> windowManager;  // the name it gives itself, where it gives one
    bool onlyX11Windows = false;               // a Wayland session where only X11 windows are reached
};
Status status();

// "Openbox is running. Mavelorn can move and resize windows.", or what happens once one runs.
std::string statusText(const Status& s);
// The sentence of a Wayland session where only X11 (XWayland) windows can be placed.
std::string onlyX11WindowsText();

// Window managers of Metacity's line (Metacity, Marco, Mutter, Cinnamon's Muffin, GNOME Shell)
// stick a window moved with Shift held to the edges of the screen and of other windows, so a
// window that starts against an edge does not move at first.
bool sticksToEdgesWithShift(const std::string& windowManagerName);

}  // namespace mavelorn::WindowManager
