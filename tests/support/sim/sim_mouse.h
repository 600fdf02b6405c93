// SPDX-License-Identifier: MIT
// Simulated mouse: a test presses, drags and releases the left button at points, with modifiers held.
#pragma once

#include <cstdint>

#include "base/geometry.h"
#include "support/sim/sim_event_monitors.h"
#include "support/sim/sim_screens.h"

namespace mavelorn::sim {

// Points are in AX space (top left of the primary screen, y down), like window frames; the
// pointer the monitors report is the same place in Cocoa space.
class SimMouse {
public:
    SimMouse(SimEventMonitors& monitors, const SimScreens& screens) : monitors_(monitors), screens_(screens) {}

    void press(Point at, std::uint64_t flags = 0) { send(MouseEventType::leftMouseDown, at, flags); }
    void drag(Point to, std::uint64_t flags = 0) { send(MouseEventType::leftMouseDragged, to, flags); }
    void release(Point at, std::uint64_t flags = 0) { send(MouseEventType::leftMouseUp, at, flags); }

    // The Cocoa point of an AX point on the current screens.
    Point toCocoa(Point ax) const;

private:
    void send(MouseEventType type, Point at, std::uint64_t flags);
    SimEventMonitors& monitors_;
    const SimScreens& screens_;
};

}  // namespace mavelorn::sim
