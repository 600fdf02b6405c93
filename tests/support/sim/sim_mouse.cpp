// SPDX-License-Identifier: MIT
// Left-button events of the simulated mouse, delivered through the global monitors.
#include "support/sim/sim_mouse.h"

namespace mavelorn::sim {

Point SimMouse::toCocoa(Point ax) const {
    const double h = screens_.list.empty() ? 0 : screens_.list.front().frame.height;
    return {ax.x, h - ax.y};
}

void SimMouse::send(MouseEventType type, Point at, std::uint64_t flags) {
    // The pointer and the held modifiers change before the event is seen, as on a real desktop.
    monitors_.pointer = toCocoa(at);
    monitors_.flags = flags;
    monitors_.sendMouse(MouseEvent{type, flags, monitors_.pointer});
}

}  // namespace mavelorn::sim
