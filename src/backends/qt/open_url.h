// SPDX-License-Identifier: MIT
// Hands an address to the desktop's opener (browser, mail program); for the X11 workspace.
#pragma once

#include <string>

namespace mavelorn::qt {

// Opens http, https and mailto addresses; false for any other text, or when the desktop could not
// open it. Needs a QGuiApplication.
bool openURLOnDesktop(const std::string& url);

}  // namespace mavelorn::qt
