// SPDX-License-Identifier: MIT
// Geometry of zones beyond one rectangle: spans over several zones, the nearest zone in a
// direction, and the neighbouring screen. Pure functions of their arguments.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "base/geometry.h"
#include "model/zone.h"

namespace mavelorn::Geo {

enum class Direction { left, right, up, down };

// A set of zone indexes (bit i for zone i + 1).
using ZoneSet = std::uint16_t;
inline constexpr ZoneSet zoneBit(int index) { return static_cast<ZoneSet>(1u << index); }
// The lowest index of the set, or none when it is empty.
std::optional<int> firstZone(ZoneSet set);

// The smallest zone (percent) covering every zone of the set that the list holds; none when it
// holds none of them. Enabled flags play no part.
std::optional<Zone> spanZone(const std::vector<Zone>& zones, ZoneSet set);
// The enabled zones lying wholly inside span (percent).
ZoneSet coveredZones(const std::vector<Zone>& zones, const Zone& span);
// The zones of layout to that stand for the set of zones of layout from: the same zones when all
// are enabled in to, else the one enabled zone of to whose centre lies closest to the centre of
// the set's span in from; none when to has no enabled zone.
std::optional<ZoneSet> fitZones(const std::vector<Zone>& from, ZoneSet wanted, const std::vector<Zone>& to);

// Of the zone rectangles (index and rectangle), the nearest whose centre lies beyond from in
// direction d: zones level with from (their extent across d holds it) before all others, which
// count only when they lie wholly beyond from; then the smaller distance of the centres along d
// (across d counting twice for the others), then the lower index.
std::optional<int> nearestZone(const std::vector<std::pair<int, Rect>>& zones, Point from, Direction d);
// Of the screen frames, the one next to frames[from] in direction d: beyond its edge that way and
// beside it (their extents across d overlap), level with p before the others, the nearest first;
// none when there is none.
std::optional<std::size_t> nextScreen(const std::vector<Rect>& frames, std::size_t from, Point p, Direction d);
// Where a move in direction d enters the frame: just outside its near edge, level with p.
Point entryPoint(const Rect& frame, Point p, Direction d);

}  // namespace mavelorn::Geo
