// SPDX-License-Identifier: MIT
// Whether the X display can be reached, asked before the toolkit starts (which would abort).
#pragma once

#include <string>

namespace mavelorn::x11 {

// Connects to display (or $DISPLAY when empty) and lets go again; false and the reason otherwise.
bool probeDisplay(std::string* error, const std::string& display = "");

}  // namespace mavelorn::x11
