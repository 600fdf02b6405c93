// SPDX-License-Identifier: MIT
// Moves of this program's own windows are left out, like its windows everywhere else.
#include "backends/kwin/kwin_drags.h"

#include <QTimer>

namespace mavelorn::kwin {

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
            e.startFrame = link_.read([](const Mirror& m) { return m.moveStartFrame(); });
            moving_ = e;
            break;
        }
        case Notice::moveStep:
        case Notice::moveEnd:
            if (!moving_ || moving_->window != n.window) return;
            e = *moving_;
            e.phase = n.kind == Notice::moveStep ? DragEvent::step : DragEvent::end;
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
    e.op = GrabOp::move;
    e.pointer = n.cursor;
    if (handler_) handler_(e);
}

}  // namespace mavelorn::kwin
