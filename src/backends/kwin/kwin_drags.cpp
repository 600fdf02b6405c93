// SPDX-License-Identifier: MIT
// Moves of this program's own windows are left out, like its windows everywhere else.
#include "backends/kwin/kwin_drags.h"

#include <QTimer>

namespace mavelorn::kwin {

Edges KWinDrags::edgesAt(Point p, const Rect& f) {
    // On the border or beyond it (the resize areas outside the frame): that side. A resize
    // grabbed inside the window (by a key and the mouse) tells its sides once they move.
    constexpr double border = 8;
    return {p.x < f.minX() + border, p.x >= f.maxX() - border, p.y < f.minY() + border, p.y >= f.maxY() - border};
}

Edges KWinDrags::grown(const Edges& e, const Rect& start, const Rect& now) {
    return {e.left || now.minX() != start.minX(), e.right || now.maxX() != start.maxX(),
            e.top || now.minY() != start.minY(), e.bottom || now.maxY() != start.maxY()};
}

void KWinDrags::afterMoveEnds(double bound, std::function<void()> work) {
    (void)bound;
    if (work) QTimer::singleShot(0, &timers_, std::move(work));
}

void KWinDrags::noticed(const Notice& n) {
    DragEvent e;
    switch (n.kind) {
        case Notice::moveStart: {
            if (n.pid == ownPid_) return;
            e.phase = DragEvent::begin;
            e.window = n.window;
            e.op = n.resize ? GrabOp::resize : GrabOp::move;
            e.startFrame = link_.read([](const Mirror& m) { return m.moveStartFrame(); });
            if (n.resize) e.edges = edgesAt(n.cursor, e.startFrame);
            e.frame = e.startFrame;
            moving_ = e;
            break;
        }
        case Notice::moveStep:
        case Notice::moveEnd:
            if (!moving_ || moving_->window != n.window) return;
            // KWin does not say which sides a resize moves: those that moved so far join those
            // the pointer began at.
            if (moving_->op == GrabOp::resize && n.frame)
                moving_->edges = grown(moving_->edges, moving_->startFrame, *n.frame);
            e = *moving_;
            e.phase = n.kind == Notice::moveStep ? DragEvent::step : DragEvent::end;
            e.frame = n.frame;
            if (n.kind == Notice::moveEnd) moving_.reset();
            break;
        case Notice::windowGone:
            // The window went in the middle of its move: the move ends where the pointer was.
            if (!moving_ || moving_->window != n.window) return;
            e = *moving_;
            e.phase = DragEvent::end;
            e.pointer = link_.read([](const Mirror& m) { return m.cursor(); });
            moving_.reset();
            if (handler_) handler_(e);
            return;
        case Notice::hello:
            // A new bridge knows of no move: one under way ended with the old one.
            if (!moving_) return;
            e = *moving_;
            e.phase = DragEvent::end;
            moving_.reset();
            if (handler_) handler_(e);
            return;
        default:
            return;
    }
    e.pointer = n.cursor;
    if (handler_) handler_(e);
}

}  // namespace mavelorn::kwin
