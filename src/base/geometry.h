// SPDX-License-Identifier: MIT
// Points, sizes and rectangles in points, with the rectangle arithmetic placement relies on.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace mavelorn {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    Rect() = default;
    Rect(double x_, double y_, double w, double h) : x(x_), y(y_), width(w), height(h) {}
    Rect(Point o, Size s) : x(o.x), y(o.y), width(s.width), height(s.height) {}

    friend bool operator==(const Rect&, const Rect&) = default;

    // Extremes follow the standardised rectangle, so a negative size still has minX <= maxX.
    double minX() const { return width < 0 ? x + width : x; }
    double maxX() const { return width < 0 ? x : x + width; }
    double minY() const { return height < 0 ? y + height : y; }
    double maxY() const { return height < 0 ? y : y + height; }
    double midX() const { return (minX() + maxX()) * 0.5; }
    double midY() const { return (minY() + maxY()) * 0.5; }
    Point origin() const { return {x, y}; }
    Size size() const { return {width, height}; }

    static Rect null() {
        const double inf = std::numeric_limits<double>::infinity();
        return {inf, inf, 0, 0};
    }
    bool isNull() const { return std::isinf(x) || std::isinf(y); }

    Rect standardized() const { return {minX(), minY(), std::abs(width), std::abs(height)}; }

    // Grows the origin by (dx, dy) and shrinks the size by twice that; a size that would
    // turn negative gives the null rectangle.
    Rect insetBy(double dx, double dy) const {
        if (isNull()) return null();
        Rect s = standardized();
        const double w = s.width - 2 * dx;
        const double h = s.height - 2 * dy;
        if (w < 0 || h < 0) return null();
        return {s.x + dx, s.y + dy, w, h};
    }

    // Area of the intersection, 0 when the rectangles do not meet.
    double overlapArea(const Rect& o) const {
        const double w = std::min(maxX(), o.maxX()) - std::max(minX(), o.minX());
        const double h = std::min(maxY(), o.maxY()) - std::max(minY(), o.minY());
        if (w <= 0 || h <= 0) return 0;
        return w * h;
    }

    // The smallest rectangle holding both.
    Rect united(const Rect& o) const {
        const double x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
        return {x0, y0, std::max(maxX(), o.maxX()) - x0, std::max(maxY(), o.maxY()) - y0};
    }

    // Left and top edges inclusive, right and bottom exclusive.
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
};

// Nearest whole number, halves away from zero.
inline double roundHalfAway(double v) { return std::round(v); }

}  // namespace mavelorn
