// SPDX-License-Identifier: MIT
// An application is launched with its first window and ends with its last; activation follows
// the active window's owner.
#include "backends/kwin/kwin_apps.h"

#include <QApplication>

namespace mavelorn::kwin {

std::vector<RunningApp> KWinApps::running() {
    return inOrder(link_.read([](const Mirror& m) { return appsOf(m); }));
}

std::optional<RunningApp> KWinApps::app(Pid pid) {
    return link_.read([pid](const Mirror& m) { return appOf(m, pid); });
}

void KWinApps::beep() { QApplication::beep(); }

void KWinApps::noticed(const Notice& n) {
    switch (n.kind) {
        case Notice::hello:
            // A new bridge: compared with what the handlers know.
            compare(running());
            break;
        case Notice::windowAdded:
            // Only the window's owner can have come.
            if (n.pid <= 0 || heardOf(n.pid)) break;
            if (auto a = app(n.pid)) launched(*a);
            break;
        case Notice::windowGone:
            if (!app(n.pid)) ended(n.pid);
            break;
        case Notice::activated:
            activated(n.pid);
            break;
        default:
            break;
    }
}

}  // namespace mavelorn::kwin
