// SPDX-License-Identifier: MIT
// The platform in use: one pointer per seam, installed by main or by a test's simulated desktop.
#pragma once

#include "seams/accessibility.h"
#include "seams/defaults.h"
#include "seams/dialogs.h"
#include "seams/event_monitors.h"
#include "seams/hot_key_center.h"
#include "seams/login_item_service.h"
#include "seams/main_queue.h"
#include "seams/notification_center.h"
#include "seams/overlay.h"
#include "seams/screens.h"
#include "seams/url_loader.h"
#include "seams/window_list.h"
#include "seams/workspace.h"

namespace mavelorn {

// The seams that a desktop backend supplies itself, installed in one go.
struct DesktopSeams {
    Screens* screens = nullptr;
    Accessibility* accessibility = nullptr;
    Workspace* workspace = nullptr;
    WindowList* windowList = nullptr;
    HotKeyCenter* hotKeys = nullptr;
    EventMonitors* eventMonitors = nullptr;
};

struct Services : DesktopSeams {
    MainQueue* mainQueue = nullptr;
    Clock* clock = nullptr;
    Defaults* defaults = nullptr;
    NotificationCenter* notifications = nullptr;
    UrlLoader* urlLoader = nullptr;
    LoginItemService* loginItems = nullptr;
    Dialogs* dialogs = nullptr;
    Overlay* overlay = nullptr;
};

inline Services& services() {
    static Services s;
    return s;
}

inline void installDesktopSeams(Services& sv, const DesktopSeams& d) { static_cast<DesktopSeams&>(sv) = d; }

}  // namespace mavelorn
