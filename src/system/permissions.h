// SPDX-License-Identifier: MIT
// The program's hold on other programs' windows: whether a window manager runs, and how it is told.
#pragma once

#include <optional>
#include <string>

namespace mavelorn::Permissions {

// Asked afresh every time, so a window manager that starts while the program runs counts at once.
bool isTrusted();
// Asks the platform to show its trust request (shown only while not trusted; nothing on X11).
void prompt();

// The window manager as the user is told about it.
struct Status {
    bool trusted = false;                      // windows can be moved now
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

}  // namespace mavelorn::Permissions
