// SPDX-License-Identifier: MIT
// The benchmarks' layout: nine enabled zones in a three by three grid.
#pragma once

#include <vector>

#include "model/zone.h"

namespace mavelorn::bench {

inline std::vector<Zone> nineZones() {
    std::vector<Zone> zones;
    const double t = 100.0 / 3.0;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) zones.push_back(Zone{true, col * t, row * t, t, t});
    return zones;
}

}  // namespace mavelorn::bench
