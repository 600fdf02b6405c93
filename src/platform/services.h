// SPDX-License-Identifier: MIT
// The platform in use: one pointer per seam, installed by main or by a test's simulated desktop.
#pragma once

#include "platform/accessibility.h"
#include "platform/defaults.h"
#include "platform/dialogs.h"
#include "platform/event_monitors.h"
#include "platform/hot_key_center.h"
#include "platform/login_item_service.h"
#include "platform/main_queue.h"
#include "platform/notification_center.h"
#include "platform/overlay.h"
#include "platform/screens.h"
#include "platform/url_loader.h"
#include "platform/window_list.h"
#include "platform/workspace.h"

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
