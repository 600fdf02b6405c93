// SPDX-License-Identifier: MIT
// SharedEdges: the boundary of each moving edge, grown through the windows along it.
#include "placement/shared_edges.h"

#include <algorithm>
#include <cmath>

namespace mavelorn::SharedEdges {

namespace {

bool vertical(Side s) { return s == Side::left || s == Side::right; }

Side opposite(Side s) {
    switch (s) {
        case Side::left:
            return Side::right;
        case Side::right:
            return Side::left;
        case Side::top:
            return Side::bottom;
        case Side::bottom:
            break;
    }
    return Side::top;
}

struct Span {
    double low = 0, high = 0;
};

// Where a window lies along a boundary of that side.
Span spanAlong(const Rect& r, Side s) { return vertical(s) ? Span{r.minY(), r.maxY()} : Span{r.minX(), r.maxX()}; }

bool sideBySide(const Span& a, const Span& b) { return std::min(a.high, b.high) - std::max(a.low, b.low) > tolerance; }

// One edge that may lie on the boundary: on the moving edge's side (in line with it) or facing it.
struct Candidate {
    std::size_t other = 0;
    bool facing = false;
    Span span;
    bool on = false;
};

void boundaryOf(const Rect& resized, Side moving, const std::vector<Window>& others, double gap,
                std::vector<Follower>& out) {
    const double at = edgeOf(resized, moving);
    // How far past the moving edge, outwards, a facing edge lies.
    const double outward = moving == Side::right || moving == Side::bottom ? 1 : -1;
    std::vector<Candidate> candidates;
    for (std::size_t i = 0; i < others.size(); ++i) {
        const Rect& f = others[i].frame;
        const Span span = spanAlong(f, moving);
        if (std::abs(edgeOf(f, moving) - at) <= tolerance) candidates.push_back({i, false, span});
        const double past = (edgeOf(f, opposite(moving)) - at) * outward;
        if (past >= -tolerance && past <= gap + tolerance) candidates.push_back({i, true, span});
    }
    // The boundary grows from the moving edge: a facing edge joins beside an edge in line that is
    // on it, an edge in line beside a facing one that is.
    std::vector<Span> inLine{spanAlong(resized, moving)};
    std::vector<Span> facing;
    for (bool grew = true; grew;) {
        grew = false;
        for (Candidate& c : candidates) {
            if (c.on) continue;
            const auto& across = c.facing ? inLine : facing;
            if (std::none_of(across.begin(), across.end(), [&](const Span& s) { return sideBySide(s, c.span); }))
                continue;
            c.on = grew = true;
            (c.facing ? facing : inLine).push_back(c.span);
        }
    }
    for (const Candidate& c : candidates) {
        if (!c.on) continue;
        const Window& w = others[c.other];
        const Side side = c.facing ? opposite(moving) : moving;
        out.push_back({w.id, side, moving, edgeOf(w.frame, side) - at});
    }
}

}  // namespace

double edgeOf(const Rect& r, Side side) {
    switch (side) {
        case Side::left:
            return r.minX();
        case Side::right:
            return r.maxX();
        case Side::top:
            return r.minY();
        case Side::bottom:
            break;
    }
    return r.maxY();
}

std::vector<Follower> followers(const Rect& resized, const Edges& moving, const std::vector<Window>& others,
                                double gap) {
    std::vector<Follower> out;
    if (moving.left) boundaryOf(resized, Side::left, others, gap, out);
    if (moving.right) boundaryOf(resized, Side::right, others, gap, out);
    if (moving.top) boundaryOf(resized, Side::top, others, gap, out);
    if (moving.bottom) boundaryOf(resized, Side::bottom, others, gap, out);
    return out;
}

std::vector<std::pair<WindowId, Rect>> framesFor(const std::vector<Follower>& followers,
                                                 const std::vector<Window>& others, const Rect& now) {
    std::vector<std::pair<WindowId, Rect>> out;
    for (const Window& w : others) {
        double left = w.frame.minX(), right = w.frame.maxX(), top = w.frame.minY(), bottom = w.frame.maxY();
        bool any = false, movedLeft = false, movedTop = false;
        for (const Follower& f : followers) {
            if (f.window != w.id) continue;
            any = true;
            const double v = edgeOf(now, f.with) + f.offset;
            switch (f.side) {
                case Side::left:
                    left = v;
                    movedLeft = true;
                    break;
                case Side::right:
                    right = v;
                    break;
                case Side::top:
                    top = v;
                    movedTop = true;
                    break;
                case Side::bottom:
                    bottom = v;
                    break;
            }
        }
        if (!any) continue;
        // A follower stops at its smallest size; the edge that follows gives way, the other stays.
        const double minWidth = std::max(w.minimum.width, smallestSide);
        const double minHeight = std::max(w.minimum.height, smallestSide);
        if (right - left < minWidth) {
            if (movedLeft)
                left = right - minWidth;
            else
                right = left + minWidth;
        }
        if (bottom - top < minHeight) {
            if (movedTop)
                top = bottom - minHeight;
            else
                bottom = top + minHeight;
        }
        out.emplace_back(w.id, Rect{left, top, right - left, bottom - top});
    }
    return out;
}

}  // namespace mavelorn::SharedEdges
