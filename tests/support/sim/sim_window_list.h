// SPDX-License-Identifier: MIT
// Simulated WindowList: the on-screen windows of the simulated world, front to back.
#pragma once

#include <vector>

#include "seams/window_list.h"
#include "support/sim/sim_world.h"

namespace mavelorn::sim {

class SimWindowList : public WindowList {
public:
    explicit SimWindowList(SimWorld& world) : world_(world) {}

    std::optional<std::vector<WindowInfo>> onScreenWindows() override;

    bool unavailable = false;              // the list cannot be had
    std::vector<WindowInfo> extraInFront;  // entries of no simulated window, before all others
    int queries = 0;

private:
    SimWorld& world_;
};

}  // namespace mavelorn::sim
