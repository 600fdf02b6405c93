// SPDX-License-Identifier: MIT
// Whether the session is GNOME Shell's: asked before the toolkit picks its platform.
#pragma once

namespace mavelorn::gnome {

struct ShellSession {
    bool gnome = false;    // XDG_CURRENT_DESKTOP names GNOME and GNOME Shell answers on the session bus
    bool wayland = false;  // a Wayland display is named
};

// Each bus call bounded by timeout seconds.
ShellSession probeSession(double timeout = 1.0);

}  // namespace mavelorn::gnome
