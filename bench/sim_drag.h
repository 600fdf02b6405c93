// SPDX-License-Identifier: MIT
// A drag on the simulated desktop: one 1440 by 900 screen and an editor window dragged by its
// title bar with Shift held. The store's settings (zones, gap, trigger) are the caller's to set
// between construction, which installs the desktop, and begin().
#pragma once

#include "dragsnap/drag_snap.h"
#include "seams/services.h"
#include "support/sim/sim_desktop.h"

namespace mavelorn::bench {

struct SimDrag {
    // Starts the drag; true when the tracker has recognised it.
    bool begin(Overlay* overlay) {
        services().overlay = overlay;
        desktop.screens.add({0, 0, 1440, 900}, {0, 0, 1440, 875});
        desktop.world.addApp(10, std::string("org.sample.editor"));
        sim::SimWindow& w = desktop.world.openWindow(10, {100, 100, 600, 400});
        tracker.start();
        desktop.mouse.press({140, 110}, ModifierFlag::shift);
        desktop.world.moveByHand(w.element, {120, 120, 600, 400});
        desktop.mouse.drag({160, 130}, ModifierFlag::shift);
        return tracker.dragging;
    }
    SimDrag() = default;
    ~SimDrag() { tracker.stop(); }
    SimDrag(const SimDrag&) = delete;
    SimDrag& operator=(const SimDrag&) = delete;

    // The next drag event; the pointer wanders over all nine zones.
    void next() {
        x = x > 1400 ? 10 : x + 37;
        desktop.mouse.drag({x, 25 + (x * 0.6)}, ModifierFlag::shift);
    }

    sim::SimDesktop desktop;
    DragSnap tracker;
    double x = 0;
};

}  // namespace mavelorn::bench
