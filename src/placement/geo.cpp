// SPDX-License-Identifier: MIT
// Geo: the screen of a rectangle and zone rectangles, read afresh from the screens and settings.
#include "placement/geo.h"

#include <algorithm>

#include "model/store.h"
#include "seams/services.h"

namespace mavelorn::Geo {

namespace {

std::vector<Screen> screenList() {
    const Screens* s = services().screens;
    return s ? s->screens() : std::vector<Screen>{};
}

// One axis of an inset. An extent too small for it keeps its own start and length instead of
// turning the whole rectangle into the null one, so no infinite origin ever reaches a window.
void insetAxis(double& start, double& length, double d) {
    if (length - 2 * d < 0) return;
    start += d;
    length -= 2 * d;
}

Rect insetOrKeep(const Rect& r, double dx, double dy) {
    Rect out = r.insetBy(dx, dy);
    if (!out.isNull()) return out;
    out = r.standardized();
    insetAxis(out.x, out.width, dx);
    insetAxis(out.y, out.height, dy);
    return out;
}

// The smallest side of a zone frame, in pixels.
constexpr double minimumSide = 40;

// The minimum side, or a cell narrower than the gap that keeps its place, can carry a frame past
// its area's edge; such a cell moves back inside, as far as the area is large enough to hold it.
Rect keptInside(Rect cell, const Rect& area) {
    const double w = std::max(cell.width, minimumSide);
    const double h = std::max(cell.height, minimumSide);
    cell.x = std::max(std::min(cell.x, area.maxX() - w), area.minX());
    cell.y = std::max(std::min(cell.y, area.maxY() - h), area.minY());
    return cell;
}

}  // namespace

std::optional<Screen> screen(const Rect& containing) {
    double best = -1;
    std::optional<Screen> chosen;
    for (const Screen& s : screenList()) {
        const double area = s.frame.overlapArea(containing);
        if (area > best) {
            best = area;
            chosen = s;
        }
    }
    return chosen;
}

Rect zoneFrame(const Zone& zone, const Rect& in) {
    const AppSettings& settings = Store::shared().settings;
    const double half = settings.gap * 0.5;
    const Rect inner = insetOrKeep(in, settings.margin - half, settings.margin - half);
    Rect cell{inner.minX() + inner.width * (zone.x / 100), inner.minY() + inner.height * (zone.y / 100),
              inner.width * (zone.w / 100), inner.height * (zone.h / 100)};
    cell = keptInside(insetOrKeep(cell, half, half), in);
    // Edges are rounded, not origin and size apart: zones that share an edge meet exactly, and
    // a zone that ends at the area's edge never ends a point past it.
    const double x = roundHalfAway(cell.minX()), y = roundHalfAway(cell.minY());
    return {x, y, std::max(roundHalfAway(cell.maxX()) - x, minimumSide),
            std::max(roundHalfAway(cell.maxY()) - y, minimumSide)};
}

}  // namespace mavelorn::Geo
