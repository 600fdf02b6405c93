// SPDX-License-Identifier: MIT
// The simulated screen list.
#include "platform/sim/sim_screens.h"

#include <algorithm>

namespace mavelorn::sim {

std::optional<Screen> SimScreens::mainScreen() const {
    if (!mainID) return std::nullopt;
    for (const Screen& s : list)
        if (s.id == *mainID) return s;
    return std::nullopt;
}

Screen SimScreens::add(Rect frame, Rect visibleFrame) {
    Screen s{nextID_++, frame, visibleFrame};
    list.push_back(s);
    if (!mainID) mainID = s.id;
    return s;
}

void SimScreens::remove(const Screen& screen) { std::erase(list, screen); }

}  // namespace mavelorn::sim
