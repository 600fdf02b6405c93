// SPDX-License-Identifier: MIT
// Spans, nearest zones and neighbouring screens.
#include "placement/zone_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mavelorn::Geo {

namespace {

// Percent values from files and the editor carry decimal noise.
constexpr double slack = 1e-6;

bool has(ZoneSet set, std::size_t i) { return i < 16 && (set & zoneBit(static_cast<int>(i))) != 0; }

double along(Point p, Direction d) { return d == Direction::left || d == Direction::right ? p.x : p.y; }
double across(Point p, Direction d) { return d == Direction::left || d == Direction::right ? p.y : p.x; }
// A rectangle's extent across d.
std::pair<double, double> span(const Rect& r, Direction d) {
    if (d == Direction::left || d == Direction::right) return {r.minY(), r.maxY()};
    return {r.minX(), r.maxX()};
}
// Positive when b lies beyond a in direction d.
double beyond(double a, double b, Direction d) { return d == Direction::left || d == Direction::up ? a - b : b - a; }
double gapTo(double v, std::pair<double, double> s) {
    if (v < s.first) return s.first - v;
    if (v > s.second) return v - s.second;
    return 0;
}

// The best candidate so far: level ones before all others, then the lower score, then the first.
template <typename T>
struct Nearest {
    std::optional<T> best;
    bool level = false;
    double score = std::numeric_limits<double>::infinity();
    void offer(T candidate, bool isLevel, double candidateScore) {
        if (level && !isLevel) return;
        if (isLevel == level && !(candidateScore < score)) return;
        best = candidate;
        level = isLevel;
        score = candidateScore;
    }
};

}  // namespace

std::optional<int> firstZone(ZoneSet set) {
    for (int i = 0; i < 16; ++i)
        if (set & zoneBit(i)) return i;
    return std::nullopt;
}

std::optional<Zone> spanZone(const std::vector<Zone>& zones, ZoneSet set) {
    std::optional<Zone> out;
    double maxX = 0, maxY = 0;
    for (std::size_t i = 0; i < zones.size(); ++i) {
        if (!has(set, i)) continue;
        const Zone& z = zones[i];
        if (!out) {
            out = Zone{true, z.x, z.y, 0, 0};
            maxX = z.x + z.w;
            maxY = z.y + z.h;
            continue;
        }
        out->x = std::min(out->x, z.x);
        out->y = std::min(out->y, z.y);
        maxX = std::max(maxX, z.x + z.w);
        maxY = std::max(maxY, z.y + z.h);
    }
    if (out) {
        out->w = maxX - out->x;
        out->h = maxY - out->y;
    }
    return out;
}

ZoneSet coveredZones(const std::vector<Zone>& zones, const Zone& s) {
    ZoneSet out = 0;
    for (std::size_t i = 0; i < zones.size() && i < 16; ++i) {
        const Zone& z = zones[i];
        if (!z.enabled) continue;
        if (z.x >= s.x - slack && z.y >= s.y - slack && z.x + z.w <= s.x + s.w + slack &&
            z.y + z.h <= s.y + s.h + slack)
            out |= zoneBit(static_cast<int>(i));
    }
    return out;
}

std::optional<ZoneSet> fitZones(const std::vector<Zone>& from, ZoneSet wanted, const std::vector<Zone>& zones) {
    const auto box = spanZone(from, wanted);
    if (!box) return std::nullopt;
    bool all = true;
    for (std::size_t i = 0; i < 16; ++i)
        if (has(wanted, i) && (i >= zones.size() || !zones[i].enabled)) all = false;
    if (all) return wanted;
    const double cx = box->x + box->w / 2, cy = box->y + box->h / 2;
    std::optional<int> best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < zones.size() && i < 16; ++i) {
        const Zone& z = zones[i];
        if (!z.enabled) continue;
        const double d = std::hypot(z.x + z.w / 2 - cx, z.y + z.h / 2 - cy);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    if (!best) return std::nullopt;
    return zoneBit(*best);
}

std::optional<int> nearestZone(const std::vector<std::pair<int, Rect>>& zones, Point from, Direction d) {
    Nearest<int> nearest;
    for (const auto& [index, r] : zones) {
        const Point c{r.midX(), r.midY()};
        const double ahead = beyond(along(from, d), along(c, d), d);
        if (ahead <= 1) continue;  // not beyond: the zone the window is in, or behind it
        const double off = gapTo(across(from, d), span(r, d));
        const bool level = off == 0;
        // A zone off to the side counts only when it lies wholly that way: its near edge too.
        const double nearEdge = d == Direction::right  ? r.minX()
                                : d == Direction::left ? r.maxX()
                                : d == Direction::down ? r.minY()
                                                       : r.maxY();
        if (!level && beyond(along(from, d), nearEdge, d) < 0) continue;
        nearest.offer(index, level, ahead + 2 * off);
    }
    return nearest.best;
}

std::optional<std::size_t> nextScreen(const std::vector<Rect>& frames, std::size_t from, Point p, Direction d) {
    if (from >= frames.size()) return std::nullopt;
    const Rect& cur = frames[from];
    Nearest<std::size_t> nearest;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (i == from) continue;
        const Rect& f = frames[i];
        double gap = 0;
        switch (d) {
            case Direction::left:
                gap = cur.minX() - f.maxX();
                break;
            case Direction::right:
                gap = f.minX() - cur.maxX();
                break;
            case Direction::up:
                gap = cur.minY() - f.maxY();
                break;
            case Direction::down:
                gap = f.minY() - cur.maxY();
                break;
        }
        if (gap < -1) continue;  // overlapping or behind: not that way
        const auto side = span(f, d), mine = span(cur, d);
        if (std::min(side.second, mine.second) - std::max(side.first, mine.first) <= 0) continue;  // only a corner
        const double off = gapTo(across(p, d), span(f, d));
        nearest.offer(i, off == 0, std::max(gap, 0.0) + off);
    }
    return nearest.best;
}

Point entryPoint(const Rect& f, Point p, Direction d) {
    const double y = std::clamp(p.y, f.minY(), f.maxY() - 1);
    const double x = std::clamp(p.x, f.minX(), f.maxX() - 1);
    switch (d) {
        case Direction::left:
            return {f.maxX() + 1, y};
        case Direction::right:
            return {f.minX() - 1, y};
        case Direction::up:
            return {x, f.maxY() + 1};
        case Direction::down:
            return {x, f.minY() - 1};
    }
    return p;
}

}  // namespace mavelorn::Geo
