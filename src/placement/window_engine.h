// SPDX-License-Identifier: MIT
// Placement of other applications' windows: every move goes through place, which remembers
// the frame from before so that restore can undo it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "model/zone.h"
#include "placement/ax.h"
#include "platform/workspace.h"

namespace mavelorn::WindowEngine {

// By window key: the frame before the program began moving the window, and the frame it really
// had after the latest move. In memory only; entries go only through a restore.
inline std::map<std::uint64_t, Rect> original;
inline std::map<std::uint64_t, Rect> lastSnapped;
// Forgets both maps; for tests, which must not inherit another test's windows.
void reset();

// The platform's hash of the window element: the same window, the same key.
std::uint64_t key(Element window);
// Each of x, y, width and height differ by at most tol.
bool approx(const Rect& a, const Rect& b, double tol = 3);
// Only an application with a bundle identifier listed in the ignored applications.
bool isIgnored(const std::optional<RunningApp>& app);

// Moves one window to frame and keeps the memory. previous is the frame from before when the
// caller knows it better than a fresh read (the start of a drag).
void place(Element window, Pid pid, const Rect& frame, const std::optional<Rect>& within,
           const std::optional<Rect>& previous);
// Records the zone an application's window was last snapped into, when that memory is on.
void remember(const std::optional<std::string>& bundleID, int zoneIndex);

// The focused-window actions. index is the zone's place in the layout, none for fixed zones.
// A window given (a script names one) is acted on instead of the focused one.
void snapFocused(const Zone& zone, std::optional<int> index, Element window = {});
void centerFocused(Element window = {});
void restoreFocused(Element window = {});
// To the neighbouring display in left-to-right order, wrapping; offset is +1 or -1.
void moveFocusedToDisplay(int offset, Element window = {});

// The windows whose centre lies in on (AX space), frontmost first, at most limit of them.
std::vector<FoundWindow> visibleWindows(const Rect& on, int limit);
// Fills the enabled zones of the focused (or the given) window's screen with its frontmost windows.
void arrangeAll(Element window = {});

}  // namespace mavelorn::WindowEngine
