// SPDX-License-Identifier: MIT
// The simulated desktop: every seam in memory, installed into services() for its lifetime.
#pragma once

#include "seams/notification_center.h"
#include "seams/services.h"
#include "support/sim/sim_accessibility.h"
#include "support/sim/sim_defaults.h"
#include "support/sim/sim_dialogs.h"
#include "support/sim/sim_event_monitors.h"
#include "support/sim/sim_hot_key_center.h"
#include "support/sim/sim_login_items.h"
#include "support/sim/sim_main_queue.h"
#include "support/sim/sim_mouse.h"
#include "support/sim/sim_overlay.h"
#include "support/sim/sim_screens.h"
#include "support/sim/sim_url_loader.h"
#include "support/sim/sim_window_list.h"
#include "support/sim/sim_workspace.h"
#include "support/sim/sim_world.h"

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
