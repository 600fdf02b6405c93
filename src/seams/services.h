// SPDX-License-Identifier: MIT
// The desktop in use: one pointer per seam, installed by main or by a test's simulated desktop.
#pragma once

#include "seams/apps.h"
#include "seams/autostart.h"
#include "seams/dialogs.h"
#include "seams/drags.h"
#include "seams/keys.h"
#include "seams/main_queue.h"
#include "seams/notification_center.h"
#include "seams/overlay.h"
#include "seams/screens.h"
#include "seams/session.h"
#include "seams/storage.h"
#include "seams/url_loader.h"
#include "seams/windows.h"
#include "seams/workspaces.h"

namespace mavelorn {

// The seams that a desktop backend supplies itself, installed in one go.
struct DesktopSeams {
    Session* session = nullptr;
    Screens* screens = nullptr;
    Windows* windows = nullptr;
    Apps* apps = nullptr;
    HotKeys* hotKeys = nullptr;
    OwnKeys* ownKeys = nullptr;
    Drags* drags = nullptr;
    Workspaces* workspaces = nullptr;  // none where the desktop has no workspaces to tell
};

struct Services : DesktopSeams {
    MainQueue* mainQueue = nullptr;
    Clock* clock = nullptr;
    Storage* storage = nullptr;
    NotificationCenter* notifications = nullptr;
    UrlLoader* urlLoader = nullptr;
    Autostart* autostart = nullptr;
    Dialogs* dialogs = nullptr;
    Overlay* overlay = nullptr;
};

inline Services& services() {
    static Services s;
    return s;
}

inline void installDesktopSeams(Services& sv, const DesktopSeams& d) { static_cast<DesktopSeams&>(sv) = d; }

}  // namespace mavelorn
