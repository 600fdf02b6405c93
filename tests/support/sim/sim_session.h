// SPDX-License-Identifier: MIT
// Simulated Session: a window manager that runs or not, and the name it gives itself.
#pragma once

#include <optional>
#include <string>

#include "seams/session.h"

namespace mavelorn::sim {

class SimSession : public Session {
public:
    bool windowManagerRuns() override {
        ++asked;
        return runs;
    }
    // The name only while it runs, as on a real desktop.
    std::optional<std::string> windowManagerName() override { return runs ? name : std::nullopt; }
    bool placesOnlyX11Windows() override { return onlyX11Windows; }

    bool runs = true;  // while false, setFrame cannot be asked of anyone
    std::optional<std::string> name = "Simulated";
    bool onlyX11Windows = false;
    int asked = 0;
};

}  // namespace mavelorn::sim
