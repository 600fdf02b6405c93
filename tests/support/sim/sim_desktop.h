// SPDX-License-Identifier: MIT
// The simulated desktop: every seam in memory, installed into services() for its lifetime.
#pragma once

#include "seams/notification_center.h"
#include "seams/services.h"
#include "support/sim/sim_apps.h"
#include "support/sim/sim_autostart.h"
#include "support/sim/sim_dialogs.h"
#include "support/sim/sim_drags.h"
#include "support/sim/sim_keys.h"
#include "support/sim/sim_main_queue.h"
#include "support/sim/sim_overlay.h"
#include "support/sim/sim_screens.h"
#include "support/sim/sim_session.h"
#include "support/sim/sim_storage.h"
#include "support/sim/sim_url_loader.h"
#include "support/sim/sim_windows.h"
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
    // The seams this desktop supplies, for code that takes them as a bundle.
    DesktopSeams seams();

    SimClock clock;
    SimMainQueue queue{clock};
    SimWorld world;  // screens, docks, windows and their processes, shown by the next four
    SimSession session;
    SimScreens screens{world};
    SimWorkspaces workspaces{world};
    SimWindows windows{world, session};
    SimApps apps{world};
    SimDrags drags{world, queue};
    SimHotKeys hotKeys;
    SimOwnKeys ownKeys;
    SimStorage storage;
    NotificationCenter notifications;
    SimDialogs dialogs;
    SimUrlLoader urlLoader{queue};
    SimAutostart autostart;
    SimOverlay overlay;

private:
    Services previous_;
};

}  // namespace mavelorn::sim
