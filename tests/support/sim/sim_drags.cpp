// SPDX-License-Identifier: MIT
// A user's drags on the simulated desktop and the events the program hears of them.
#include "support/sim/sim_drags.h"

#include <algorithm>

namespace mavelorn::sim {

void SimDrags::afterMoveEnds(double bound, std::function<void()> work) {
    moveEndBounds.push_back(bound);
    queue_.after(std::min(bound, moveEndsAfter), std::move(work));
}

bool SimDrags::begin(WindowId window, Point at, Modifiers mods) { return start(window, GrabOp::move, {}, at, mods); }

bool SimDrags::beginResize(WindowId window, Edges edges, Point at, Modifiers mods) {
    return start(window, GrabOp::resize, edges, at, mods);
}

bool SimDrags::start(WindowId window, GrabOp op, Edges edges, Point at, Modifiers mods) {
    const SimWindow* w = world_.window(window);
    if (!w || dragging()) return false;
    window_ = window;
    op_ = op;
    edges_ = edges;
    grabbed_ = pointer_ = at;
    mods_ = mods;
    startFrame_ = w->frame;
    send(DragEvent::begin);
    return true;
}

void SimDrags::step(Point to) {
    if (!dragging()) return;
    pointer_ = to;
    const double dx = to.x - grabbed_.x, dy = to.y - grabbed_.y;
    if (SimWindow* w = world_.window(window_)) {
        Rect f = startFrame_;
        if (op_ == GrabOp::move) {
            f.x += dx;
            f.y += dy;
        } else {
            // The grabbed edges follow the pointer; the opposite ones stay.
            double left = f.minX(), top = f.minY(), right = f.maxX(), bottom = f.maxY();
            if (edges_.left) left += dx;
            if (edges_.right) right += dx;
            if (edges_.top) top += dy;
            if (edges_.bottom) bottom += dy;
            const Size s = SimWorld::sizeFor(w->hints, {std::max(0.0, right - left), std::max(0.0, bottom - top)});
            f = {edges_.left ? right - s.width : left, edges_.top ? bottom - s.height : top, s.width, s.height};
        }
        world_.moveByHand(window_, f);
    }
    send(DragEvent::step);
}

void SimDrags::keys(Modifiers mods) {
    if (!dragging() || mods == mods_) return;
    mods_ = mods;
    if (showsModifiers) send(DragEvent::keys);
}

void SimDrags::end() {
    if (!dragging()) return;
    send(DragEvent::end);
    window_ = 0;
}

void SimDrags::drag(WindowId window, Point from, Point to, Modifiers mods, int steps) {
    if (!begin(window, from, mods)) return;
    for (int i = 1; i <= steps; ++i) {
        queue_.advance(stepInterval);
        const double t = static_cast<double>(i) / steps;
        step({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    end();
}

void SimDrags::send(DragEvent::Phase phase) {
    if (!handler_) return;
    DragEvent e{phase, window_, op_, edges_, pointer_, showsModifiers ? mods_ : Modifiers{}, startFrame_, {}};
    const SimWindow* w = world_.window(window_);
    if (w && showsFrames) e.frame = w->frame;
    if (op_ == GrabOp::resize && showsEdgesAsTheyMove) {
        const Rect now = w ? w->frame : startFrame_;
        e.edges = {edges_.left && now.minX() != startFrame_.minX(), edges_.right && now.maxX() != startFrame_.maxX(),
                   edges_.top && now.minY() != startFrame_.minY(), edges_.bottom && now.maxY() != startFrame_.maxY()};
    }
    // A copy: the handler may stop the events while it runs.
    auto handler = handler_;
    handler(e);
}

}  // namespace mavelorn::sim
