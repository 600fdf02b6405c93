// SPDX-License-Identifier: MIT
// The on-screen window list built from the simulated world's stacking order.
#include "support/sim/sim_window_list.h"

namespace mavelorn::sim {

std::optional<std::vector<WindowInfo>> SimWindowList::onScreenWindows() {
    ++queries;
    if (unavailable) return std::nullopt;
    std::vector<WindowInfo> out = extraInFront;
    for (std::uint64_t ref : world_.stacking) {
        const SimWindow* w = world_.window(ref);
        if (!w || !w->onScreen) continue;
        out.push_back(WindowInfo{w->layer, w->pid, w->listedBounds.value_or(w->frame), w->alpha});
    }
    return out;
}

}  // namespace mavelorn::sim
