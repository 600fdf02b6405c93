// SPDX-License-Identifier: MIT
// Window access over the seams: the window an action works on, whether it can be placed, and
// setting its frame kept inside an area. Every failure gives an absent result.
#pragma once

#include <optional>

#include "base/geometry.h"
#include "seams/screens.h"
#include "seams/windows.h"

namespace mavelorn::WindowAccess {

// The focused window's facts; never one of this program's own.
std::optional<WindowFacts> focused();
// The facts of the window named; none for this program's own or a window that is gone.
std::optional<WindowFacts> facts(WindowId window);
// The named window, or the focused one when none is named (0).
std::optional<WindowFacts> subject(WindowId named);

// An application's window that is neither minimised nor full screen.
bool isUsable(const WindowFacts& window);
// Its application is one of the ignored applications: an entry names either part of WM_CLASS,
// in any case.
bool isIgnored(const WindowFacts& window);
bool isIgnored(const std::string& appClass, const std::string& instance);

// One request for the frame. With a bounding area the frame is first fitted to what the window's
// hints allow (ZoneFit); a window that still takes another size is moved once more to where a
// frame of that size belongs: against the frame's outer edges, inside the area.
// Gives the frame the window took; absent when it is gone.
std::optional<Rect> setFrame(WindowId window, const Rect& to, const std::optional<Rect>& within,
                             const SizeHints& hints = {});

// The monitor of the focused window, else the primary; none without screens.
std::optional<Screen> mainScreen();

}  // namespace mavelorn::WindowAccess
