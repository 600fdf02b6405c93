// SPDX-License-Identifier: MIT
// Notices come from the tracker's view of the client list and reach handlers from the event loop.
#include "backends/x11/x11_workspace.h"

#include <unistd.h>

namespace mavelorn::x11 {

X11Workspace::X11Workspace(Connection& conn, ClientTracker& tracker) : conn_(conn), tracker_(tracker) {
    tracker_.observe([this](const ClientChange& change) {
        WorkspaceNotice notice;
        switch (change.kind) {
            case ClientChange::launched:
                notice = WorkspaceNotice::didLaunch;
                break;
            case ClientChange::activated:
                notice = WorkspaceNotice::didActivate;
                break;
            case ClientChange::terminated:
                notice = WorkspaceNotice::didTerminate;
                break;
            default:
                return;
        }
        conn_.post([this, notice, app = change.app] {
            const auto handlers = handlers_;
            for (const auto& h : handlers) h(notice, app);
        });
    });
}

Pid X11Workspace::ownPid() { return static_cast<Pid>(::getpid()); }

std::optional<RunningApp> X11Workspace::frontmostApplication() {
    const double t = conn_.defaultTimeout;
    const xcb_window_t active = tracker_.activeWindow(t);
    if (!active) return std::nullopt;
    const auto pid = tracker_.pidOf(active, t);
    if (!pid) return std::nullopt;
    return runningApplication(*pid);
}

std::vector<RunningApp> X11Workspace::runningApplications() { return tracker_.applications(conn_.defaultTimeout); }

std::optional<RunningApp> X11Workspace::runningApplication(Pid pid) {
    return tracker_.application(pid, conn_.defaultTimeout);
}

void X11Workspace::beep() {
    xcb_bell(conn_.raw(), 0);
    conn_.flush();
}

}  // namespace mavelorn::x11
