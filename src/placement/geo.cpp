// SPDX-License-Identifier: MIT
// Geo: coordinate conversion and zone rectangles, read afresh from the screens and settings.
#include "placement/geo.h"

#include <algorithm>

#include "model/store.h"
#include "platform/services.h"

namespace mavelorn::Geo {

namespace {

std::vector<Screen> screenList() {
    const Screens* s = services().screens;
    return s ? s->screens() : std::vector<Screen>{};
}

std::optional<Screen> mainScreen() {
    const Screens* s = services().screens;
    return s ? s->mainScreen() : std::nullopt;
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

}  // namespace

double primaryHeight() {
    const auto list = screenList();
    return list.empty() ? 0 : list.front().frame.height;
}

Rect flip(const Rect& r) { return {r.minX(), primaryHeight() - r.maxY(), r.width, r.height}; }

Rect axFrame(const Screen& of) { return flip(of.frame); }

Rect axVisible(const Screen& of) { return flip(of.visibleFrame); }

Point axPoint(Point fromCocoa) { return {fromCocoa.x, primaryHeight() - fromCocoa.y}; }

std::optional<Screen> screen(const Rect& containing) {
    const auto list = screenList();
    if (list.empty()) return mainScreen();
    double best = -1;
    std::optional<Screen> chosen;
    for (const Screen& s : list) {
        const double area = axFrame(s).overlapArea(containing);
        if (area > best) {
            best = area;
            chosen = s;
        }
    }
    return chosen ? chosen : mainScreen();
}

Rect zoneFrame(const Zone& zone, const Rect& in) {
    const AppSettings& settings = Store::shared().settings;
    const double half = settings.gap * 0.5;
    const Rect inner = insetOrKeep(in, settings.margin - half, settings.margin - half);
    Rect cell{inner.minX() + inner.width * (zone.x / 100), inner.minY() + inner.height * (zone.y / 100),
              inner.width * (zone.w / 100), inner.height * (zone.h / 100)};
    cell = insetOrKeep(cell, half, half);
    return {roundHalfAway(cell.minX()), roundHalfAway(cell.minY()), std::max(roundHalfAway(cell.width), 40.0),
            std::max(roundHalfAway(cell.height), 40.0)};
}

}  // namespace mavelorn::Geo
