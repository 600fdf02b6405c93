// SPDX-License-Identifier: MIT
// Simulated Screens and Workspaces seams: the world's screens, primary first, and its workspaces,
// with their change notices.
#pragma once

#include "seams/screens.h"
#include "seams/workspaces.h"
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

class SimWorkspaces : public Workspaces {
public:
    explicit SimWorkspaces(SimWorld& world) : world_(world) {}
    std::optional<int> current() override { return world_.currentWorkspace(); }
    void subscribe(std::function<void()> changed) override { world_.onWorkspace(std::move(changed)); }

private:
    SimWorld& world_;
};

}  // namespace mavelorn::sim
