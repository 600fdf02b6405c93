// SPDX-License-Identifier: MIT
// PlacementMemory: the count of remembered windows.
#include "placement/placement_memory.h"

#include <set>

namespace mavelorn {

std::size_t PlacementMemory::size() const {
    std::set<WindowId> all;
    for (const auto& [w, r] : original_) all.insert(w);
    for (const auto& [w, r] : lastPlaced_) all.insert(w);
    for (const auto& [w, s] : snapped_) all.insert(w);
    for (const auto& [w, s] : displaced_) all.insert(w);
    return all.size();
}

}  // namespace mavelorn
