// SPDX-License-Identifier: MIT
// Simulated Workspace: the simulated applications, recorded beeps and opened addresses.
#pragma once

#include <string>
#include <vector>

#include "seams/workspace.h"
#include "support/sim/sim_world.h"

namespace mavelorn::sim {

class SimWorkspace : public Workspace {
public:
    explicit SimWorkspace(SimWorld& world) : world_(world) {}

    Pid ownPid() override { return world_.ownPid; }
    std::optional<RunningApp> frontmostApplication() override;
    std::vector<RunningApp> runningApplications() override;
    std::optional<RunningApp> runningApplication(Pid pid) override;
    void subscribe(NoticeHandler handler) override { world_.subscribe(std::move(handler)); }
    bool openURL(const std::string& url) override;
    void beep() override { ++beeps; }

    int beeps = 0;
    std::vector<std::string> openedURLs;  // every address handed over, also the ones that failed
    bool failOpen = false;

private:
    SimWorld& world_;
};

}  // namespace mavelorn::sim
