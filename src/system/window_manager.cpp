// SPDX-License-Identifier: MIT
// The window manager's presence and status over the Session seam; nothing cached.
#include "system/window_manager.h"

#include "base/l10n.h"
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
        //: %1 is the program's name.
        return l10n::arg(l10n::translate("mavelorn::WindowManager",
                                         "No window manager is running. %1 will start moving "
                                         "windows as soon as a window manager runs."),
                         {app});
    if (s.windowManager)
        //: %1 is the window manager's name, %2 the program's.
        return l10n::arg(l10n::translate("mavelorn::WindowManager", "%1 is running. %2 can move and resize windows."),
                         {*s.windowManager, app});
    return l10n::arg(
        l10n::translate("mavelorn::WindowManager", "A window manager is running. %1 can move and resize windows."),
        {app});
}

std::string onlyX11WindowsText() {
    return l10n::arg(
        l10n::translate("mavelorn::WindowManager", "In this Wayland session %1 can place only X11 (XWayland) windows."),
        {Config::appName});
}

bool sticksToEdgesWithShift(const std::string& name) {
    // The names they give themselves: "Metacity", "Metacity (Marco)", "Mutter", "Mutter (Muffin)".
    return name.starts_with("Metacity") || name.starts_with("Mutter") || name == "GNOME Shell";
}

}  // namespace mavelorn::WindowManager
