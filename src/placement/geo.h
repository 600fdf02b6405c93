// SPDX-License-Identifier: MIT
// Screen geometry: the two coordinate spaces, the screen of a rectangle, and zone rectangles.
#pragma once

#include <optional>

#include "base/geometry.h"
#include "model/zone.h"
#include "seams/screens.h"

// Cocoa space: origin at the bottom left of the primary screen, y up (screen frames, pointer).
// AX space: origin at the top left of the primary screen, y down (windows, zones).
namespace mavelorn::Geo {

// Height of the primary screen's frame; 0 without screens.
double primaryHeight();
// Converts a rectangle between the two spaces, in either direction.
Rect flip(const Rect& r);
// The whole screen in AX space.
Rect axFrame(const Screen& of);
// The usable area (less panels) in AX space.
Rect axVisible(const Screen& of);
Point axPoint(Point fromCocoa);
// The screen whose whole frame overlaps the AX rectangle most; the earliest wins a tie, and a
// rectangle off every screen gets the primary. Without screens, the main screen (maybe none).
std::optional<Screen> screen(const Rect& containing);
// The AX rectangle of a zone inside an AX bounding area, with the settings' margin and gap;
// whole points, at least 40 by 40.
Rect zoneFrame(const Zone& zone, const Rect& in);

}  // namespace mavelorn::Geo
