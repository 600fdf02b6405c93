// SPDX-License-Identifier: MIT
// Where a window goes for a zone when it cannot take the zone's size exactly: a window with size
// steps (a terminal's whole cells) keeps its frame inside the zone, and one whose least size is
// larger than the zone lies against the zone's outer edges, spilling inward, never off the area.
#pragma once

#include <optional>
#include <string>

#include "base/geometry.h"
#include "seams/windows.h"

namespace mavelorn {

// Posted when a window stayed larger than its zone and its application is to be told (untold()).
inline constexpr const char* windowTooLargeNotification = "mavelornWindowTooLarge";

}  // namespace mavelorn

namespace mavelorn::ZoneFit {

struct Fit {
    Rect frame;             // what to ask the window manager for
    bool tooLarge = false;  // the window cannot shrink to the zone on some axis
};

// The frame for a window with these hints in the zone, inside the area (the usable area of the
// zone's screen). Along each axis it starts where the zone starts, except in a zone at the
// area's end (the right or bottom screen edge), where it ends where the zone ends: an edge
// zone's window spills inward. Never off the area, as far as the area is large enough.
Fit fit(const Rect& zone, const SizeHints& hints, const Rect& area);

// The same for a window that took another size than it was asked for (a minimum its hints did
// not tell): where its frame of that size belongs. Absent when it took the size asked, or is
// where it belongs already.
std::optional<Rect> realign(const Rect& zone, const Rect& asked, const Rect& took, const Rect& area);

// Whether a frame is larger than the zone it was placed in, beyond a pixel's rounding.
bool largerThan(const Size& size, const Rect& zone);

// Windows larger than their zone, told once per application and run.
struct Notice {
    std::string appClass;
    Size least;  // the size the window kept
    Size zone;
};
// Keeps the notice unless its application was told already; true when kept.
bool note(const Notice& notice);
// The oldest notice not yet told, taken from the queue.
std::optional<Notice> untold();
// Forgets every notice and application told (tests, and a fresh start).
void reset();

}  // namespace mavelorn::ZoneFit
