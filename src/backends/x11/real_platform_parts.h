// SPDX-License-Identifier: MIT
// The pieces of the real platform, for the code that wires them and for the desktop tests.
#pragma once

#include <memory>

#include "backends/qt/desktop_parts.h"
#include "backends/qt/qt_key_monitor.h"
#include "backends/x11/client_tracker.h"
#include "backends/x11/connection.h"
#include "backends/x11/real_platform.h"
#include "backends/x11/x11_accessibility.h"
#include "backends/x11/x11_event_monitors.h"
#include "backends/x11/x11_hot_key_center.h"
#include "backends/x11/x11_screens.h"
#include "backends/x11/x11_window_list.h"
#include "backends/x11/x11_workspace.h"

namespace mavelorn::x11 {

struct RealPlatform::Parts {
    std::unique_ptr<Connection> conn;
    std::unique_ptr<ClientTracker> tracker;
    std::unique_ptr<X11Screens> screens;
    std::unique_ptr<X11Accessibility> accessibility;
    std::unique_ptr<X11Workspace> workspace;
    std::unique_ptr<X11WindowList> windowList;
    std::unique_ptr<X11HotKeyCenter> hotKeys;
    std::unique_ptr<qt::QtKeyMonitor> keyMonitor;
    std::unique_ptr<X11EventMonitors> eventMonitors;
    std::unique_ptr<qt::DesktopParts> shared;

    // Torn down in the reverse order of making, the connection last.
    ~Parts() {
        shared.reset();
        eventMonitors.reset();
        keyMonitor.reset();
        hotKeys.reset();
        windowList.reset();
        workspace.reset();
        accessibility.reset();
        screens.reset();
        tracker.reset();
        conn.reset();
    }
};

}  // namespace mavelorn::x11
