// SPDX-License-Identifier: MIT
// The simulated desktop: every seam in memory, installed into services() for its lifetime.
#pragma once

#include "platform/notification_center.h"
#include "platform/services.h"
#include "platform/sim/sim_accessibility.h"
#include "platform/sim/sim_defaults.h"
#include "platform/sim/sim_dialogs.h"
#include "platform/sim/sim_event_monitors.h"
#include "platform/sim/sim_hot_key_center.h"
#include "platform/sim/sim_login_items.h"
#include "platform/sim/sim_main_queue.h"
#include "platform/sim/sim_mouse.h"
#include "platform/sim/sim_overlay.h"
#include "platform/sim/sim_screens.h"
#include "platform/sim/sim_url_loader.h"
#include "platform/sim/sim_window_list.h"
#include "platform/sim/sim_workspace.h"
#include "platform/sim/sim_world.h"

namespace mavelorn::sim {

class SimDesktop {
public:
    SimDesktop();
    ~SimDesktop();
    SimDesktop(const SimDesktop&) = delete;
    SimDesktop& operator=(const SimDesktop&) = delete;

    // Advances virtual time, running due main-queue work.
    void advance(double seconds) { queue.advance(seconds); }

    SimClock clock;
    SimMainQueue queue{clock};
    SimDefaults defaults;
    NotificationCenter notifications;
    SimDialogs dialogs;
    SimScreens screens;
    SimWorld world;  // applications and windows, shown by the next three
    SimAccessibility accessibility{world};
    SimWorkspace workspace{world};
    SimWindowList windowList{world};
    SimLoginItems loginItems;
    SimEventMonitors eventMonitors;
    SimHotKeyCenter hotKeys;
    SimUrlLoader urlLoader{queue};
    SimOverlay overlay;
    SimMouse mouse{eventMonitors, screens};

private:
    Services previous_;
};

}  // namespace mavelorn::sim
