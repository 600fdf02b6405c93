// SPDX-License-Identifier: MIT
// Seam: the window manager or compositor of the session, and what it lets the program do.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace mavelorn {

class Session {
public:
    virtual ~Session() = default;
    // Whether a window manager runs that takes the program's placements now. Asked afresh each
    // time, so one that starts while the program runs counts at once.
    virtual bool windowManagerRuns() = 0;
    // The name it gives itself; absent while none runs or it gives none.
    virtual std::optional<std::string> windowManagerName() = 0;
    // True where the program reaches only some of the session's windows: X11 clients (run
    // through Xwayland) in a Wayland session that the X11 backend serves.
    virtual bool placesOnlyX11Windows() { return false; }
    // Runs work, many calls of the seams from outside the event loop's handlers (a command from
    // a script), as one look at the desktop: what the desktop told before the look began holds
    // for all of them, as for a handler of the event loop, so a backend may catch up once.
    virtual void asOneLook(const std::function<void()>& work) { work(); }
};

}  // namespace mavelorn
