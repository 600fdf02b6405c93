// SPDX-License-Identifier: MIT
// Placement of other applications' windows: every move goes through place, which remembers
// the frame from before so that restore can undo it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "model/zone.h"
#include "placement/ax.h"
#include "placement/zone_geometry.h"
#include "seams/screens.h"
#include "seams/workspace.h"

namespace mavelorn::WindowEngine {

// By window key: the frame before the program began moving the window, and the frame it really
// had after the latest move. In memory only; entries go only through a restore.
inline std::map<std::uint64_t, Rect> original;
inline std::map<std::uint64_t, Rect> lastSnapped;

// Where the program put a window into zones: the zones (one, or several it spans) of the layout
// of the monitor of that name.
struct ZoneSpot {
    std::string monitor;
    Geo::ZoneSet zones = 0;
    friend bool operator==(const ZoneSpot&, const ZoneSpot&) = default;
};
struct SnappedWindow {
    Element window;
    Pid pid = 0;
    ZoneSpot spot;
};
// By window key: the windows in zones, and those moved off a monitor that went away, with the
// zones they had there. An entry lasts until the program places the window otherwise.
inline std::map<std::uint64_t, SnappedWindow> snapped;
inline std::map<std::uint64_t, SnappedWindow> displaced;

// Forgets all maps; for tests, which must not inherit another test's windows.
void reset();

// The platform's hash of the window element: the same window, the same key.
std::uint64_t key(Element window);
// Each of x, y, width and height differ by at most tol.
bool approx(const Rect& a, const Rect& b, double tol = 3);
// Only an application with a bundle identifier listed in the ignored applications.
bool isIgnored(const std::optional<RunningApp>& app);

// Moves one window to frame and keeps the memory. previous is the frame from before when the
// caller knows it better than a fresh read (the start of a drag).
// With a spot the window counts as snapped into those zones; without one it no longer does.
void place(Element window, Pid pid, const Rect& frame, const std::optional<Rect>& within,
           const std::optional<Rect>& previous, const std::optional<ZoneSpot>& spot = std::nullopt);
// The rectangle of a set of zones of a layout in a usable area: the zone frame of their span.
std::optional<Rect> spotFrame(const std::vector<Zone>& zones, Geo::ZoneSet set, const Rect& usable);
// Records the zone an application's window was last snapped into, when that memory is on.
void remember(const std::optional<std::string>& bundleID, int zoneIndex);

// The focused-window actions. index is the zone's place in the layout, none for fixed zones.
// A window given (a script names one) is acted on instead of the focused one.
void snapFocused(const Zone& zone, std::optional<int> index, Element window = {});
// Into zone index of the layout of the window's monitor, when that zone is enabled there.
void snapFocusedToZone(int index, Element window = {});
// Grows the window to cover its present zones and zone index; a window in no zone goes into it.
void extendFocused(int index, Element window = {});
// Into the nearest zone that way, on the next monitor that way from the last one; a beep when
// there is none.
void moveFocusedToNeighbour(Geo::Direction d, Element window = {});
void centerFocused(Element window = {});
void restoreFocused(Element window = {});
// To the neighbouring display in left-to-right order, wrapping; offset is +1 or -1.
void moveFocusedToDisplay(int offset, Element window = {});

// The windows whose centre lies in on (AX space), frontmost first, at most limit of them.
std::vector<FoundWindow> visibleWindows(const Rect& on, int limit);
// Fills the enabled zones of the focused (or the given) window's screen with its frontmost windows.
void arrangeAll(Element window = {});

// After monitors came or went: snapped windows of a monitor that is gone move into the same zones
// of the primary monitor's layout (or the nearest one it has); those of a monitor that is back,
// still where they were moved, return to their zones there.
void screensChanged();
// How long after the last monitor change screensChanged runs: panels lay themselves out on a new
// monitor first, and a burst of changes is acted on once.
inline constexpr double screensSettleDelay = 1.0;
// Runs screensChanged, then then, once the monitors have settled after each change.
void followScreens(std::function<void()> then);

}  // namespace mavelorn::WindowEngine
