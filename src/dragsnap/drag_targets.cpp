// SPDX-License-Identifier: MIT
// The hit test of the drag: zones first while they are active, else the screen's edge regions.
#include "dragsnap/drag_targets.h"

#include <limits>
#include <string>

namespace mavelorn::DragTargets {

namespace {

// Edge regions in percent of the usable area.
constexpr Zone topLeftQuarter{true, 0, 0, 50, 50};
constexpr Zone topRightQuarter{true, 50, 0, 50, 50};
constexpr Zone bottomLeftQuarter{true, 0, 50, 50, 50};
constexpr Zone bottomRightQuarter{true, 50, 50, 50, 50};
constexpr Zone leftHalf{true, 0, 0, 50, 100};
constexpr Zone rightHalf{true, 50, 0, 50, 100};
constexpr Zone wholeArea{true, 0, 0, 100, 100};

}  // namespace

bool zonesActive(DragTrigger trigger, Modifiers held) { return !trigger || held.has(*trigger); }

Modifier spanKey(DragTrigger trigger) { return trigger == Modifier::ctrl ? Modifier::alt : Modifier::ctrl; }

std::optional<Zone> edgeRegion(Point p, const Rect& f) {
    const bool left = p.x <= f.minX() + edgeBand;
    const bool right = p.x >= f.maxX() - 1 - edgeBand;
    const bool top = p.y <= f.minY() + edgeBand;
    const bool bottom = p.y >= f.maxY() - 1 - edgeBand;
    if (top) {
        if (p.x <= f.minX() + cornerSpan) return topLeftQuarter;
        if (p.x >= f.maxX() - cornerSpan) return topRightQuarter;
        return wholeArea;
    }
    if (bottom) {
        if (p.x <= f.minX() + cornerSpan) return bottomLeftQuarter;
        if (p.x >= f.maxX() - cornerSpan) return bottomRightQuarter;
        return std::nullopt;  // the middle of the bottom edge gives nothing
    }
    if (left) {
        if (p.y <= f.minY() + cornerSpan) return topLeftQuarter;
        if (p.y >= f.maxY() - cornerSpan) return bottomLeftQuarter;
        return leftHalf;
    }
    if (right) {
        if (p.y <= f.minY() + cornerSpan) return topRightQuarter;
        if (p.y >= f.maxY() - cornerSpan) return bottomRightQuarter;
        return rightHalf;
    }
    return std::nullopt;
}

Hit hitTest(const Query& q) {
    Hit hit;
    const Point p = q.pointer;
    if (zonesActive(q.trigger, q.held)) {
        if (!q.zones || !q.zoneFrames) return hit;
        // The zone under the pointer, the smallest where zones overlap; each zone reaches half
        // the gap and a pixel beyond its frame, so that the gaps between zones belong to one.
        std::optional<int> best;
        double bestArea = std::numeric_limits<double>::max();
        const double grow = q.gap * 0.5 + 1;
        for (const auto& [i, r] : *q.zoneFrames) {
            const Rect grown{r.minX() - grow, r.minY() - grow, r.width + 2 * grow, r.height + 2 * grow};
            const double area = r.width * r.height;
            if (grown.contains(p) && area < bestArea) {
                best = i;
                bestArea = area;
            }
        }
        hit.under = best;
        hit.spanKeyHeld = q.held.has(spanKey(q.trigger));
        // Spanning: from the zone under the pointer when the span key went down to the one under
        // it now.
        int start = -1;
        if (hit.spanKeyHeld) start = q.spanStart ? *q.spanStart : best.value_or(-1);
        Geo::ZoneSet lit = best ? Geo::zoneBit(*best) : 0;
        bool spanning = false;
        if (start >= 0 && best) {
            const Geo::ZoneSet ends = Geo::zoneBit(start) | Geo::zoneBit(*best);
            if (const auto span = Geo::spanZone(*q.zones, ends)) {
                lit = Geo::coveredZones(*q.zones, *span) | ends;
                hit.target = q.frameOf(*span);
                hit.zones = ends;
                spanning = true;
            }
        }
        hit.items.reserve(q.zoneFrames->size());
        for (const auto& [i, r] : *q.zoneFrames) {
            hit.items.push_back(OverlayItem{r, (lit & Geo::zoneBit(i)) != 0, std::to_string(i + 1)});
            if (best == i && !spanning) {
                hit.target = r;
                hit.index = i;
                hit.zones = Geo::zoneBit(i);
            }
        }
        // A span over one zone is that zone.
        if (spanning && start == *best) hit.index = best;
    } else if (q.edgeSnap) {
        if (auto region = edgeRegion(p, q.screenFrame)) {
            const Rect r = q.frameOf(*region);
            hit.items.push_back(OverlayItem{r, true, ""});
            hit.target = r;
        }
    }
    return hit;
}

}  // namespace mavelorn::DragTargets
