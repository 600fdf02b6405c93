// SPDX-License-Identifier: MIT
// Where the moving edges of a resize snap while the trigger is held: onto the nearest zone edge
// of their kind within a reach that grows with the screen, and the overlay items that show it.
// Pure functions of their inputs.
#pragma once

#include <utility>
#include <vector>

#include "base/geometry.h"
#include "seams/drags.h"
#include "seams/overlay.h"

namespace mavelorn::ResizeTargets {

// How far from a zone edge a moving edge snaps onto it on a screen whose whole frame is f: a
// fixed share of its shorter side, so that it feels the same on any screen.
double reach(const Rect& f);

struct Snap {
    Rect frame;     // the frame with the moving edges that snapped on their zone edges
    Edges snapped;  // the moving edges that did
    friend bool operator==(const Snap&, const Snap&) = default;
};

// A moving left edge snaps onto the left edge of a zone, a right edge onto a right one, and so on,
// so that the frame lines up with the zones; an edge with none within reach stays where it is, as
// does one that would leave the frame narrower or lower than smallest.
Snap snap(const Rect& frame, const Edges& moving, const std::vector<std::pair<int, Rect>>& zoneFrames, double reach,
          double smallest = 40);

// The zones, and the frame the window takes when released now lit over them while an edge snapped.
std::vector<OverlayItem> items(const std::vector<std::pair<int, Rect>>& zoneFrames, const Snap& snap);

}  // namespace mavelorn::ResizeTargets
