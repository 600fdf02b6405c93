// SPDX-License-Identifier: MIT
// The recorded overlay of the simulated desktop.
#include "support/sim/sim_overlay.h"

#include <algorithm>

namespace mavelorn::sim {

void SimOverlay::show(const std::vector<OverlayScreen>& screens) {
    std::optional<Screen> on;
    std::vector<OverlayItem> items;
    if (!screens.empty()) {
        on = screens.front().on;
        items = screens.front().items;
    }
    calls.push_back({true, on, items, screens});
    visible_ = true;
    screen_ = on;
    items_ = items;
    screens_ = screens;
}

void SimOverlay::hide() {
    calls.push_back({false, std::nullopt, {}, {}});
    // Like the real window, the items stay until the next show replaces them.
    visible_ = false;
}

int SimOverlay::shows() const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const Call& c) { return c.show; }));
}

}  // namespace mavelorn::sim
