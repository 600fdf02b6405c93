// SPDX-License-Identifier: MIT
// Whether the X display can be reached, asked before the toolkit starts (which would abort).
#pragma once

#include <string>

namespace mavelorn::x11 {

// How long a display may take to answer before the program gives up on it.
inline constexpr double displayAnswerSeconds = 5;

// Connects to display (or $DISPLAY when empty) and lets go again; false and the reason otherwise,
// also when the server takes longer than timeoutSeconds to answer (a stopped server never does).
bool probeDisplay(std::string* error, const std::string& display = "", double timeoutSeconds = displayAnswerSeconds);

}  // namespace mavelorn::x11
