// SPDX-License-Identifier: MIT
// Simulated Apps seam: the processes behind the world's windows, the addresses handed over, the bell.
#pragma once

#include <string>
#include <vector>

#include "seams/apps.h"
#include "support/sim/sim_world.h"

namespace mavelorn::sim {

class SimApps : public Apps {
public:
    explicit SimApps(SimWorld& world) : world_(world) {}

    Pid ownPid() override { return world_.ownPid; }
    std::vector<RunningApp> running() override { return world_.runningApps(); }
    std::optional<RunningApp> app(Pid pid) override { return world_.runningApp(pid); }
    void subscribe(std::function<void(const AppNotice&)> handler) override { world_.onApps(std::move(handler)); }
    bool openURL(const std::string& url) override {
        openedURLs.push_back(url);
        return !failOpen;
    }
    void beep() override { ++beeps; }

    std::vector<std::string> openedURLs;  // every address handed over, also the ones that failed
    bool failOpen = false;
    int beeps = 0;

private:
    SimWorld& world_;
};

}  // namespace mavelorn::sim
