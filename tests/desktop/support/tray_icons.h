// SPDX-License-Identifier: MIT
// The icons docked in the panel's tray, found in the window tree as a user would see them.
#pragma once

#include <xcb/xcb.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/x_session.h"

namespace mavelorn::desktop {

// Shown tray icons (windows embedded into the windows of the tray's owner) of that WM_CLASS class.
std::vector<xcb_window_t> trayIcons(XSession& x, const std::string& wmClass);
// Shown windows of that WM_CLASS class outside the window manager's care: menus and the like.
std::vector<xcb_window_t> shownPopups(XSession& x, const std::string& wmClass);
// The middle of a window in root coordinates, where a click lands on it.
std::optional<std::pair<int, int>> middleOf(XSession& x, xcb_window_t w);
// The top-level windows (managed clients) of that WM_CLASS class that are shown, titled title.
std::vector<xcb_window_t> shownWindows(XSession& x, const std::string& wmClass, const std::string& title);

}  // namespace mavelorn::desktop
