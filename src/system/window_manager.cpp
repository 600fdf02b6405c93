// SPDX-License-Identifier: MIT
// The window manager's presence and status over the Session seam; nothing cached.
#include "system/window_manager.h"

#include "model/config.h"
#include "seams/services.h"

namespace mavelorn::WindowManager {

bool runs() {
    Session* session = services().session;
    return session && session->windowManagerRuns();
}

Status status() {
    Status s;
    Session* session = services().session;
    if (!session) return s;
    s.runs = session->windowManagerRuns();
    if (s.runs) s.windowManager = session->windowManagerName();
    s.onlyX11Windows = session->placesOnlyX11Windows();
    return s;
}

std::string statusText(const Status& s) {
    const std::string app = Config::appName;
    if (!s.runs)
        return "No window manager is running. " + app + " will start moving windows as soon as a window manager runs.";
    const std::string who = s.windowManager ? *s.windowManager + " is running." : "A window manager is running.";
    return who + " " + app + " can move and resize windows.";
}

std::string onlyX11WindowsText() {
    return std::string("In this Wayland session ") + Config::appName + " can place only X11 (XWayland) windows.";
}

bool sticksToEdgesWithShift(const std::string& name) {
    // The names they give themselves: "Metacity", "Metacity (Marco)", "Mutter", "Mutter (Muffin)".
    return name.starts_with("Metacity") || name.starts_with("Mutter") || name == "GNOME Shell";
}

}  // namespace mavelorn::WindowManager
