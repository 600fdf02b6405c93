// SPDX-License-Identifier: MIT
// A drag on the simulated desktop: one 1440 by 900 screen and an editor window dragged by its
// title bar with Shift held. The store's settings (zones, gap, trigger) are the caller's to set
// between construction, which installs the desktop, and begin().
#pragma once

#include "dragsnap/drag_snap.h"
#include "placement/placement_memory.h"
#include "placement/window_engine.h"
#include "seams/services.h"
#include "support/sim/sim_desktop.h"

namespace mavelorn::bench {

struct SimDrag {
    // Starts the drag; true when the tracker has recognised it.
    bool begin(Overlay* overlay) {
        services().overlay = overlay;
        desktop.world.addScreen({0, 0, 1440, 900});
        desktop.world.addDock({0, 0, 1440, 25}, sim::StrutSide::top);
        desktop.world.addApp(10, "Editor", "editor");
        const sim::SimWindow& w = desktop.world.openWindow(10, {100, 100, 600, 400});
        tracker.start();
        if (!desktop.drags.begin(w.id, sim::SimDrags::titleBar(w.frame), Modifier::shift)) return false;
        desktop.drags.stepBy(20, 20);
        return tracker.tracking().has_value();
    }
    SimDrag() = default;
    ~SimDrag() { tracker.stop(); }
    SimDrag(const SimDrag&) = delete;
    SimDrag& operator=(const SimDrag&) = delete;

    // The next drag event; the pointer wanders over all nine zones.
    void next() {
        x = x > 1400 ? 10 : x + 37;
        desktop.drags.step({x, 25 + (x * 0.6)});
    }

    sim::SimDesktop desktop;
    PlacementMemory memory;
    WindowEngine engine{memory};
    DragSnap tracker{engine};
    double x = 0;
};

}  // namespace mavelorn::bench
