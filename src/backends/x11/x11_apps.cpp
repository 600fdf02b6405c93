// SPDX-License-Identifier: MIT
// Notices come from the tracker's view of the client list and reach handlers from the event loop.
#include "backends/x11/x11_apps.h"

#include <unistd.h>

namespace mavelorn::x11 {

X11Apps::X11Apps(Connection& conn, ClientTracker& tracker) : conn_(conn), tracker_(tracker) {
    tracker_.observe([this](const ClientChange& change) {
        AppNotice notice;
        switch (change.kind) {
            case ClientChange::launched:
                notice.kind = AppNotice::launched;
                break;
            case ClientChange::activated:
                notice.kind = AppNotice::activated;
                break;
            case ClientChange::terminated:
                notice.kind = AppNotice::terminated;
                break;
            default:
                return;
        }
        if (handlers_.empty()) return;
        notice.app = change.app;
        conn_.post([this, notice] {
            const auto handlers = handlers_;
            for (const auto& h : handlers) h(notice);
        });
    });
}

Pid X11Apps::ownPid() { return static_cast<Pid>(::getpid()); }

void X11Apps::beep() {
    xcb_bell(conn_.raw(), 0);
    conn_.flush();
}

}  // namespace mavelorn::x11
