// SPDX-License-Identifier: MIT
// What lies under the pointer during a drag: the zone, the span from where the span key went
// down, or the edge region, and the overlay items that show it. A pure function of its inputs.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "base/geometry.h"
#include "base/keys.h"
#include "model/zone.h"
#include "placement/zone_geometry.h"
#include "seams/overlay.h"

namespace mavelorn::DragTargets {

// The width of the band along each screen edge that gives an edge region, and how far from a
// corner the quarters reach.
inline constexpr double edgeBand = 6;
inline constexpr double cornerSpan = 80;

// Whether the zones are targets with these keys held: the trigger is held, or there is none.
bool zonesActive(DragTrigger trigger, Modifiers held);
// The key that spans zones while held with the trigger: Ctrl, or Alt when Ctrl is the trigger.
Modifier spanKey(DragTrigger trigger);
// The edge region for pointer p on a screen whose whole frame is f: halves at the sides, quarters
// at the corners, the whole area at the top; none in the middle of the bottom edge or inside.
std::optional<Zone> edgeRegion(Point p, const Rect& f);

struct Query {
    Point pointer;
    Modifiers held;
    DragTrigger trigger;
    bool edgeSnap = false;
    double gap = 0;
    Rect screenFrame;  // the whole screen under the pointer
    // The layout of that screen, and the frames of its enabled zones by index.
    const std::vector<Zone>* zones = nullptr;
    const std::vector<std::pair<int, Rect>>* zoneFrames = nullptr;
    // While the span key is held: the zone under the pointer when it went down.
    std::optional<int> spanStart;
    // The frame of a zone in the screen's usable area (the settings' margin and gap).
    std::function<Rect(const Zone&)> frameOf;
};

struct Hit {
    std::optional<Rect> target;  // where the window goes if released now
    std::optional<int> index;    // the target zone's index; none for an edge region or a span
    Geo::ZoneSet zones = 0;      // the zones the target covers (the span's ends while spanning)
    std::vector<OverlayItem> items;
    // The zone under the pointer now, for the start of a span.
    std::optional<int> under;
    bool spanKeyHeld = false;
    friend bool operator==(const Hit&, const Hit&) = default;
};

Hit hitTest(const Query& q);

}  // namespace mavelorn::DragTargets
