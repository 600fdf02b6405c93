// SPDX-License-Identifier: MIT
// The fit of a window to its zone, and the windows too large for theirs.
#include "placement/zone_fit.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <set>

#include "model/store.h"

namespace mavelorn::ZoneFit {

namespace {

// A pixel of rounding is no misfit.
constexpr double slack = 1;

struct Axis {
    double start, length;
};

// One axis: a frame of this size from the zone's start, or against its end where that is the
// area's end (only the margin between them).
Axis axis(double zoneMin, double zoneMax, double areaMin, double areaMax, double size) {
    const double edge = Store::shared().settings.margin + slack;
    const bool towardsEnd = areaMax - zoneMax <= edge && areaMax - zoneMax < zoneMin - areaMin;
    double start = towardsEnd ? zoneMax - size : zoneMin;
    // Never off the area: a window larger than the area keeps its start edge on it.
    start = std::min(start, areaMax - size);
    start = std::max(start, areaMin);
    return {start, size};
}

double steppedSize(double want, double minimum, double step, double base) {
    double size = want;
    if (step > 0 && want > base) size = base + std::floor((want - base) / step + 1e-9) * step;
    return std::max(size, minimum);
}

std::set<std::string> told;
std::deque<Notice> queue;

}  // namespace

bool largerThan(const Size& size, const Rect& zone) {
    return size.width > zone.width + slack || size.height > zone.height + slack;
}

Fit fit(const Rect& zone, const SizeHints& hints, const Rect& area) {
    const double w = steppedSize(zone.width, hints.minimum.width, hints.increment.width, hints.base.width);
    const double h = steppedSize(zone.height, hints.minimum.height, hints.increment.height, hints.base.height);
    // The zone as it is when the window takes it: the frame is then exactly the zone.
    if (std::abs(w - zone.width) <= 0 && std::abs(h - zone.height) <= 0) return {zone, false};
    const Axis x = axis(zone.minX(), zone.maxX(), area.minX(), area.maxX(), w);
    const Axis y = axis(zone.minY(), zone.maxY(), area.minY(), area.maxY(), h);
    return {Rect{x.start, y.start, x.length, y.length}, largerThan({w, h}, zone)};
}

std::optional<Rect> realign(const Rect& zone, const Rect& asked, const Rect& took, const Rect& area) {
    // A window that took the size asked is where it was asked to be.
    if (std::abs(took.width - asked.width) <= slack && std::abs(took.height - asked.height) <= slack)
        return std::nullopt;
    const Axis x = axis(zone.minX(), zone.maxX(), area.minX(), area.maxX(), took.width);
    const Axis y = axis(zone.minY(), zone.maxY(), area.minY(), area.maxY(), took.height);
    const Rect belongs{x.start, y.start, took.width, took.height};
    if (std::abs(belongs.x - took.x) <= slack && std::abs(belongs.y - took.y) <= slack) return std::nullopt;
    return belongs;
}

bool note(const Notice& notice) {
    if (!told.insert(notice.appClass).second) return false;
    queue.push_back(notice);
    return true;
}

std::optional<Notice> untold() {
    if (queue.empty()) return std::nullopt;
    Notice n = queue.front();
    queue.pop_front();
    return n;
}

void reset() {
    told.clear();
    queue.clear();
}

}  // namespace mavelorn::ZoneFit
