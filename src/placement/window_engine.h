// SPDX-License-Identifier: MIT
// Placement of other programs' windows: every move goes through place, which remembers the
// frame from before so that restore can undo it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "model/zone.h"
#include "placement/placement_memory.h"
#include "placement/zone_geometry.h"
#include "seams/screens.h"
#include "seams/windows.h"

namespace mavelorn {

class WindowEngine {
public:
    explicit WindowEngine(PlacementMemory& memory) : memory_(memory), alive_(std::make_shared<WindowEngine*>(this)) {}
    WindowEngine(const WindowEngine&) = delete;
    WindowEngine& operator=(const WindowEngine&) = delete;

    PlacementMemory& memory() { return memory_; }
    // Forgets what is remembered of each window when it goes; once, at start.
    void followWindows();

    // Each of x, y, width and height differ by at most tol.
    static bool approx(const Rect& a, const Rect& b, double tol = 3);

    // Moves one window to frame and keeps the memory. previous is the frame from before when the
    // caller knows it better than a fresh read (the start of a drag). With a spot the window
    // counts as snapped into those zones; without one it no longer does. Within an area, a window
    // that cannot take the frame's size is fitted to it (ZoneFit) and, when it stays larger, its
    // application is told once; known are its facts where the caller has them at hand.
    void place(WindowId window, const Rect& frame, const std::optional<Rect>& within,
               const std::optional<Rect>& previous, const std::optional<ZoneSpot>& spot = std::nullopt,
               const WindowFacts* known = nullptr);
    // The rectangle of a set of zones of a layout in a usable area: the zone frame of their span.
    static std::optional<Rect> spotFrame(const std::vector<Zone>& zones, Geo::ZoneSet set, const Rect& usable);
    // Records the zone an application's window was last snapped into, when that memory is on.
    static void remember(const std::string& appClass, int zoneIndex);

    // The focused-window actions. index is the zone's place in the layout, none for fixed zones.
    // A window given (a script names one) is acted on instead of the focused one.
    void snapFocused(const Zone& zone, std::optional<int> index, WindowId window = 0);
    // Into zone index of the layout of the window's monitor, when that zone is enabled there.
    void snapFocusedToZone(int index, WindowId window = 0);
    // Grows the window to cover its present zones and zone index; a window in no zone goes into it.
    void extendFocused(int index, WindowId window = 0);
    // Into the nearest zone that way, on the next monitor that way from the last one; a beep when
    // there is none.
    void moveFocusedToNeighbour(Geo::Direction d, WindowId window = 0);
    void centerFocused(WindowId window = 0);
    void restoreFocused(WindowId window = 0);
    // To the neighbouring display in left-to-right order, wrapping; offset is +1 or -1.
    void moveFocusedToDisplay(int offset, WindowId window = 0);

    // The windows whose centre lies in on, front to back, at most limit of them.
    std::vector<WindowId> visibleWindows(const Rect& on, int limit);
    // Fills the enabled zones of the focused (or the given) window's screen with its frontmost windows.
    void arrangeAll(WindowId window = 0);

    // A window the program put into zones, while it sits where the program put it.
    struct InZones {
        WindowId window = 0;
        ZoneSpot spot;
        friend bool operator==(const InZones&, const InZones&) = default;
    };
    // Those the desktop shows on the current workspace, front to back: what the memory holds,
    // checked against each window's frame and monitor when asked, so that a window closed, moved
    // by hand or taken to another monitor is in no zone, at no cost while nobody asks.
    std::vector<InZones> windowsInZones();
    // How many of them each zone of the layout of the screen holds, by zone index; a window that
    // spans zones counts in each.
    std::vector<int> zoneCounts(const Screen& screen);
    // Raises and focuses the next (step 1) or the previous (-1) of the windows in the same zones
    // as the focused (or the given) one, in one fixed order; a beep when there is none.
    void focusInZone(int step, WindowId window = 0);

    // After monitors came or went: snapped windows of a monitor that is gone move into the same
    // zones of the primary monitor's layout (or the nearest one it has); those of a monitor that is
    // back, still where they were moved, return to their zones there; those of a monitor whose
    // usable area changed (another resolution, a panel that came), still where they were put,
    // take their zones' new place on it.
    void screensChanged();
    // How long after the last monitor change screensChanged runs: panels lay themselves out on a
    // new monitor first, and a burst of changes is acted on once.
    static constexpr double screensSettleDelay = 1.0;
    // Runs screensChanged, then then, once the monitors have settled after each change.
    void followScreens(std::function<void()> then);

private:
    PlacementMemory& memory_;
    // Each monitor's usable area at the last look, by name, to tell one that changed.
    std::map<std::string, Rect> usableSeen_;
    // Subscriptions and deferred work hold this weakly: once the engine is gone they do nothing.
    std::shared_ptr<WindowEngine*> alive_;
};

}  // namespace mavelorn
