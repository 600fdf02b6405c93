// SPDX-License-Identifier: MIT
// What the session names itself and GNOME Shell's name on the session bus.
#include "backends/gnome/gnome_probe.h"

#include <cstdlib>
#include <sstream>
#include <string>

#include "backends/posix/session_bus.h"

namespace mavelorn::gnome {

namespace {

bool namesGnome(const char* desktops) {
    if (!desktops) return false;
    std::istringstream in(desktops);
    for (std::string d; std::getline(in, d, ':');)
        if (d == "GNOME") return true;
    return false;
}

bool shellOnBus(double timeout) { return posix::busNameHasOwner("org.gnome.Shell", timeout); }

}  // namespace

ShellSession probeSession(double timeout) {
    ShellSession s;
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    s.wayland = wayland && *wayland;
    // Desktops built on GNOME Shell name themselves first ("ubuntu:GNOME").
    s.gnome = namesGnome(std::getenv("XDG_CURRENT_DESKTOP")) && shellOnBus(timeout);
    return s;
}

}  // namespace mavelorn::gnome
