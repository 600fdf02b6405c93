// SPDX-License-Identifier: MIT
// Zones, layouts and the drag trigger: the value types every part of the program shares.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/keys.h"

namespace mavelorn {

// One rectangle of a layout, in percent of a screen's usable area (y grows downwards).
struct Zone {
    bool enabled = false;
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
    friend bool operator==(const Zone&, const Zone&) = default;
};

struct Layout {
    std::string name;
    std::vector<Zone> zones;
    friend bool operator==(const Layout&, const Layout&) = default;
};

// The modifier that, held during a window's move, shows the zones; none shows them always.
using DragTrigger = std::optional<Modifier>;

}  // namespace mavelorn
