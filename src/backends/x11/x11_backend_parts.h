// SPDX-License-Identifier: MIT
// The pieces of the X11 backend, for the code that wires them and for the desktop tests.
#pragma once

#include <memory>

#include "backends/qt/desktop_parts.h"
#include "backends/qt/qt_key_monitor.h"
#include "backends/x11/client_tracker.h"
#include "backends/x11/connection.h"
#include "backends/x11/x11_apps.h"
#include "backends/x11/x11_backend.h"
#include "backends/x11/x11_drags.h"
#include "backends/x11/x11_hot_keys.h"
#include "backends/x11/x11_screens.h"
#include "backends/x11/x11_session.h"
#include "backends/x11/x11_windows.h"

namespace mavelorn::x11 {

// What Qt's own connection still selects on the root once the backend is installed: the
// crossings of the pointer are left out.
inline constexpr std::uint32_t toolkitRootEvents = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;

struct X11Backend::Parts {
    std::unique_ptr<Connection> conn;
    std::unique_ptr<ClientTracker> tracker;
    std::unique_ptr<X11Session> session;
    std::unique_ptr<X11Screens> screens;
    std::unique_ptr<X11Workspaces> workspaces;
    std::unique_ptr<X11Windows> windows;
    std::unique_ptr<X11Apps> apps;
    std::unique_ptr<X11HotKeys> hotKeys;
    std::unique_ptr<qt::QtKeyMonitor> ownKeys;
    std::unique_ptr<X11Drags> drags;
    std::unique_ptr<qt::DesktopParts> shared;

    // Torn down in the reverse order of making, the connection last.
    ~Parts() {
        shared.reset();
        drags.reset();
        ownKeys.reset();
        hotKeys.reset();
        apps.reset();
        windows.reset();
        workspaces.reset();
        screens.reset();
        session.reset();
        tracker.reset();
        conn.reset();
    }
};

}  // namespace mavelorn::x11
