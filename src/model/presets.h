// SPDX-License-Identifier: MIT
// The built-in layouts and the rule that brings any zone list to nine entries.
#pragma once

#include <string>
#include <vector>

#include "model/zone.h"

namespace mavelorn::Presets {

Zone z(double x, double y, double w, double h);
// Fills up with disabled centred zones, or keeps the first nine.
std::vector<Zone> pad(std::vector<Zone> zones);
// Named in English, as records and commands name them.
const std::vector<Layout>& all();
// A built-in layout's name as the user reads it, in the user's language.
std::string shownName(const std::string& name);
// What stands for zones that are no named layout's, "Custom (current)", in the user's language.
std::string customName();

}  // namespace mavelorn::Presets
