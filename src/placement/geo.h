// SPDX-License-Identifier: MIT
// Screen geometry: the screen of a rectangle, and zone rectangles, in desktop coordinates.
#pragma once

#include <optional>

#include "base/geometry.h"
#include "model/zone.h"
#include "seams/screens.h"

namespace mavelorn::Geo {

// The screen whose whole frame overlaps the rectangle most; the earliest wins a tie, and a
// rectangle off every screen gets the primary. None without screens.
std::optional<Screen> screen(const Rect& containing);
// The rectangle of a zone inside a bounding area, with the settings' margin and gap; whole
// pixels, at least 40 by 40.
Rect zoneFrame(const Zone& zone, const Rect& in);

}  // namespace mavelorn::Geo
