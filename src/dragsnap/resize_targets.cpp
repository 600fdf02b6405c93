// SPDX-License-Identifier: MIT
// ResizeTargets: the nearest zone edge of each moving edge, and the overlay's picture of it.
#include "dragsnap/resize_targets.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace mavelorn::ResizeTargets {

namespace {

// The nearest of the zones' edges got by edge to at, within reach.
template <typename EdgeOf>
std::optional<double> nearest(double at, const std::vector<std::pair<int, Rect>>& zones, double reach, EdgeOf edge) {
    std::optional<double> best;
    for (const auto& [i, r] : zones) {
        const double e = edge(r);
        if (std::abs(e - at) <= reach && (!best || std::abs(e - at) < std::abs(*best - at))) best = e;
    }
    return best;
}

}  // namespace

double reach(const Rect& f) { return std::max(8.0, std::round(std::min(f.width, f.height) * 0.03)); }

Snap snap(const Rect& frame, const Edges& moving, const std::vector<std::pair<int, Rect>>& zones, double reach,
          double smallest) {
    double left = frame.minX(), right = frame.maxX(), top = frame.minY(), bottom = frame.maxY();
    Snap out{frame, {}};
    if (moving.left)
        if (auto e = nearest(left, zones, reach, [](const Rect& r) { return r.minX(); }); e && right - *e >= smallest) {
            left = *e;
            out.snapped.left = true;
        }
    if (moving.right)
        if (auto e = nearest(right, zones, reach, [](const Rect& r) { return r.maxX(); }); e && *e - left >= smallest) {
            right = *e;
            out.snapped.right = true;
        }
    if (moving.top)
        if (auto e = nearest(top, zones, reach, [](const Rect& r) { return r.minY(); }); e && bottom - *e >= smallest) {
            top = *e;
            out.snapped.top = true;
        }
    if (moving.bottom)
        if (auto e = nearest(bottom, zones, reach, [](const Rect& r) { return r.maxY(); }); e && *e - top >= smallest) {
            bottom = *e;
            out.snapped.bottom = true;
        }
    out.frame = {left, top, right - left, bottom - top};
    return out;
}

std::vector<OverlayItem> items(const std::vector<std::pair<int, Rect>>& zones, const Snap& snap) {
    std::vector<OverlayItem> out;
    out.reserve(zones.size() + 1);
    for (const auto& [i, r] : zones) out.push_back(OverlayItem{r, false, std::to_string(i + 1)});
    if (snap.snapped != Edges{}) out.push_back(OverlayItem{snap.frame, true, ""});
    return out;
}

}  // namespace mavelorn::ResizeTargets
