// SPDX-License-Identifier: MIT
// The icons docked in the panel's tray, found in the window tree as a user would see them.
#pragma once

#include <xcb/xcb.h>

#include <string>
#include <vector>

#include "support/x_session.h"

namespace mavelorn::desktop {

// Shown tray icons (windows embedded into the windows of the tray's owner) of that WM_CLASS class.
std::vector<xcb_window_t> trayIcons(XSession& x, const std::string& wmClass);
// The top-level windows (managed clients) of that WM_CLASS class that are shown, titled title.
std::vector<xcb_window_t> shownWindows(XSession& x, const std::string& wmClass, const std::string& title);

}  // namespace mavelorn::desktop
