// SPDX-License-Identifier: MIT
// Which monitor's layout the settings window shows and edits, for the Layouts tab and its editor.
#pragma once

#include <optional>
#include <vector>

#include "model/zone.h"
#include "seams/screens.h"

namespace mavelorn::EditedLayout {

// Chosen in the Layouts tab when there are several monitors; none: the one current layout.
inline std::optional<Screen> monitor;

// The zones shown. Reading never gives a monitor a layout of its own.
const std::vector<Zone>& zones();
// The zones to change: the first change of a monitor without a layout of its own gives it one.
std::vector<Zone>& edit();

}  // namespace mavelorn::EditedLayout
