// SPDX-License-Identifier: MIT
// Simulated Screens seam: the world's screens, primary first, with their change notice.
#pragma once

#include "seams/screens.h"
#include "support/sim/sim_world.h"

namespace mavelorn::sim {

class SimScreens : public Screens {
public:
    explicit SimScreens(SimWorld& world) : world_(world) {}
    std::vector<Screen> screens() const override { return world_.screens(); }
    void subscribe(std::function<void()> changed) override { world_.onScreens(std::move(changed)); }

private:
    SimWorld& world_;
};

}  // namespace mavelorn::sim
