// SPDX-License-Identifier: MIT
// The window manager's trust and status over the Accessibility seam; nothing cached.
#include "system/permissions.h"

#include "model/config.h"
#include "seams/services.h"

namespace mavelorn::Permissions {

bool isTrusted() {
    Accessibility* ax = services().accessibility;
    return ax && ax->isProcessTrusted();
}

void prompt() {
    if (Accessibility* ax = services().accessibility) ax->promptForTrust();
}

Status status() {
    Status s;
    Accessibility* ax = services().accessibility;
    if (!ax) return s;
    s.trusted = ax->isProcessTrusted();
    if (s.trusted) s.windowManager = ax->windowManagerName();
    s.onlyX11Windows = ax->placesOnlyX11Windows();
    return s;
}

std::string statusText(const Status& s) {
    const std::string app = Config::appName;
    if (!s.trusted)
        return "No window manager is running. " + app +
               " will start moving windows as soon as an EWMH window manager runs.";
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

}  // namespace mavelorn::Permissions
