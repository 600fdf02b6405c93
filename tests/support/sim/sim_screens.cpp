// SPDX-License-Identifier: MIT
// The simulated screen list.
#include "support/sim/sim_screens.h"

#include <algorithm>

namespace mavelorn::sim {

std::optional<Screen> SimScreens::mainScreen() const {
    if (!mainID) return std::nullopt;
    for (const Screen& s : list)
        if (s.id == *mainID) return s;
    return std::nullopt;
}

Screen SimScreens::add(Rect frame, Rect visibleFrame, std::string name) {
    const std::uint64_t id = nextID_++;
    Screen s{id, frame, visibleFrame, name.empty() ? "S" + std::to_string(id) : std::move(name)};
    list.push_back(s);
    if (!mainID) mainID = s.id;
    return s;
}

void SimScreens::remove(const Screen& screen) { std::erase(list, screen); }

void SimScreens::changed() {
    const auto due = subscribers;  // a subscriber may subscribe again
    for (const auto& s : due) s();
}

}  // namespace mavelorn::sim
