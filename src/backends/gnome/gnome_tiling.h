// SPDX-License-Identifier: MIT
// Mutter's own edge tiling (org.gnome.mutter edge-tiling), which the program offers to switch off
// where its own edge snapping would act on the same drag.
#pragma once

#include <optional>

namespace mavelorn::gnome {

// Through gsettings, each run bounded by timeout seconds; absent where it cannot be told.
std::optional<bool> mutterEdgeTiling(double timeout = 2.0);
bool setMutterEdgeTiling(bool on, double timeout = 2.0);

}  // namespace mavelorn::gnome
