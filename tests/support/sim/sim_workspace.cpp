// SPDX-License-Identifier: MIT
// Running applications of the simulated world, and what the desktop was asked to open or sound.
#include "support/sim/sim_workspace.h"

namespace mavelorn::sim {

std::optional<RunningApp> SimWorkspace::frontmostApplication() {
    if (!world_.frontmost) return std::nullopt;
    return runningApplication(*world_.frontmost);
}

std::vector<RunningApp> SimWorkspace::runningApplications() {
    std::vector<RunningApp> out;
    for (const auto& [pid, a] : world_.apps) out.push_back(a.running());
    return out;
}

std::optional<RunningApp> SimWorkspace::runningApplication(Pid pid) {
    if (SimApp* a = world_.app(pid)) return a->running();
    return std::nullopt;
}

bool SimWorkspace::openURL(const std::string& url) {
    openedURLs.push_back(url);
    return !failOpen;
}

}  // namespace mavelorn::sim
