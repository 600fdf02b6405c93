// SPDX-License-Identifier: MIT
// Simulated Autostart: an entry that is on or off, whose changes can fail with a sentence.
#pragma once

#include <optional>
#include <string>

#include "seams/autostart.h"

namespace mavelorn::sim {

class SimAutostart : public Autostart {
public:
    AutostartStatus status() override { return state; }
    std::optional<std::string> enable() override {
        ++enableCalls;
        if (enableError) return enableError;
        state = AutostartStatus::on;
        return std::nullopt;
    }
    std::optional<std::string> disable() override {
        ++disableCalls;
        if (disableError) return disableError;
        if (state == AutostartStatus::on) state = AutostartStatus::off;
        return std::nullopt;
    }

    AutostartStatus state = AutostartStatus::off;
    std::optional<std::string> enableError;   // returned, state unchanged, while set
    std::optional<std::string> disableError;  // likewise
    int enableCalls = 0;
    int disableCalls = 0;
};

}  // namespace mavelorn::sim
