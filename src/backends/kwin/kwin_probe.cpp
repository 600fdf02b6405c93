// SPDX-License-Identifier: MIT
// A Wayland display and KWin's name on the session bus.
#include "backends/kwin/kwin_probe.h"

#include <cstdlib>

#include "backends/posix/session_bus.h"

namespace mavelorn::kwin {

bool kwinWaylandSession(double timeout) {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!wayland || !*wayland) return false;
    return posix::busNameHasOwner("org.kde.KWin", timeout);
}

}  // namespace mavelorn::kwin
