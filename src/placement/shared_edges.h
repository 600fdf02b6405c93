// SPDX-License-Identifier: MIT
// The edges other windows share with a window being resized: those on the same boundary between
// zones, which follow the moving edge so that the boundary stays shared. Pure functions.
#pragma once

#include <utility>
#include <vector>

#include "base/geometry.h"
#include "seams/drags.h"
#include "seams/windows.h"

namespace mavelorn::SharedEdges {

enum class Side { left, right, top, bottom };

// How far apart two edges may lie and still be one boundary, beyond the gap between zones; and
// how far two windows must lie side by side along it to be neighbours across it.
inline constexpr double tolerance = 4;
// No follower is made narrower or lower than this, whatever its own minimum.
inline constexpr double smallestSide = 40;

// Another window that may follow: its frame when the resize began and the smallest it takes.
struct Window {
    WindowId id = 0;
    Rect frame;
    Size minimum;
};

// One edge of another window on the boundary of a moving edge.
struct Follower {
    WindowId window = 0;
    Side side = Side::left;  // its edge that follows
    Side with = Side::left;  // the moving edge it follows
    double offset = 0;       // its edge's place less the moving edge's, kept while it follows
    friend bool operator==(const Follower&, const Follower&) = default;
};

double edgeOf(const Rect& r, Side side);

// The edges of others on the boundaries of the moving edges of the resized window (its frame
// when the resize began): facing the moving edge across the gap between zones (gap apart, within
// the tolerance) or in line with it, reached from the moving edge through windows that lie side
// by side across the boundary. Several windows along one boundary all follow.
std::vector<Follower> followers(const Rect& resized, const Edges& moving, const std::vector<Window>& others,
                                double gap);

// The frames of the followers' windows once the resized window has the frame now: each edge at
// its offset from the edge it follows, no window smaller than its minimum (its other edge stays).
// One entry per window, in the order of others.
std::vector<std::pair<WindowId, Rect>> framesFor(const std::vector<Follower>& followers,
                                                 const std::vector<Window>& others, const Rect& now);

}  // namespace mavelorn::SharedEdges
