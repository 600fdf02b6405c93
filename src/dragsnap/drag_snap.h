// SPDX-License-Identifier: MIT
// Drag to snap: follows window drags through the global mouse monitors, shows the targets on the
// overlay and drops the window into the zone or edge region under the pointer.
#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "base/geometry.h"
#include "placement/window_engine.h"
#include "seams/accessibility.h"
#include "seams/event_monitors.h"

namespace mavelorn {

class DragSnap {
public:
    // The one instance of the program, kept until the process ends.
    static DragSnap& shared();

    // Tests make their own; a tracker that goes away removes its monitors first.
    DragSnap();
    ~DragSnap();
    DragSnap(const DragSnap&) = delete;
    DragSnap& operator=(const DragSnap&) = delete;

    // (Re)installs the three monitors; does everything stop() does first.
    void start();
    // Removes the monitors and clears the tracking state.
    void stop();

    // The tracking state. AX space throughout.
    std::vector<MonitorToken> monitors;
    std::optional<Element> candidate;  // the window pressed in its title-bar area
    Pid candidatePID = 0;
    Rect startFrame;                                             // the candidate's frame at the press
    bool dragging = false;                                       // the candidate has been seen to move
    double lastRead = -std::numeric_limits<double>::infinity();  // last frame read before the move
    std::optional<Rect> target;                                  // where the window goes if released now
    std::optional<Rect> targetBounds;                            // usable area of the screen under the pointer
    std::optional<int> targetIndex;                              // the target zone's index; absent for an edge region
    // The zones the target covers and the monitor whose layout they belong to; absent for an edge
    // region. Several zones while spanning.
    std::optional<WindowEngine::ZoneSpot> targetSpot;
    // While spanning: the zone under the pointer when it began, and its screen.
    std::optional<int> spanStart;
    std::uint64_t spanScreen = 0;

    void mouseDragged(const MouseEvent& event);
    void mouseUp(const MouseEvent& event);
    void reset();

private:
    void mouseDown();
    // Handlers and deferred work hold this weakly: once the tracker is gone they do nothing.
    std::shared_ptr<DragSnap*> self_;
};

}  // namespace mavelorn
