// SPDX-License-Identifier: MIT
// The built-in layouts and the rule that brings any zone list to nine entries.
#pragma once

#include <vector>

#include "model/zone.h"

namespace mavelorn::Presets {

Zone z(double x, double y, double w, double h);
// Fills up with disabled centred zones, or keeps the first nine.
std::vector<Zone> pad(std::vector<Zone> zones);
const std::vector<Layout>& all();

}  // namespace mavelorn::Presets
