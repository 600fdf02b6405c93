// SPDX-License-Identifier: MIT
// MoveDetector: the press test, and the move and resize tests.
#include "dragsnap/move_detector.h"

#include <cmath>

namespace mavelorn {

bool MoveDetector::press(WindowId window, const Rect& frame, Point p) {
    reset();
    // A border may lie a little outside the frame: drawn there by the window manager or the
    // program, or the pointer had gone on a little by the time the press was looked at.
    const Rect reach{frame.minX() - borderDepth, frame.minY() - borderDepth, frame.width + 2 * borderDepth,
                     frame.height + 2 * borderDepth};
    if (!window || !reach.contains(p)) return false;
    const Edges border{p.x - frame.minX() < borderDepth, frame.maxX() - p.x <= borderDepth,
                       p.y - frame.minY() < topBorderDepth, frame.maxY() - p.y <= borderDepth};
    const bool titleBar = frame.contains(p) && p.y - frame.minY() <= titleBarDepth;
    if (!titleBar && border == Edges{}) return false;
    candidate_ = window;
    start_ = frame;
    border_ = border;
    return true;
}

bool MoveDetector::frameSeen(const Rect& f) {
    if (!candidate_) return false;
    if (op_) return true;
    const bool moved =
        std::abs(f.minX() - start_.minX()) > moveThreshold || std::abs(f.minY() - start_.minY()) > moveThreshold;
    const bool sameSize =
        std::abs(f.width - start_.width) < sizeTolerance && std::abs(f.height - start_.height) < sizeTolerance;
    if (moved && sameSize)
        op_ = GrabOp::move;
    else if (!sameSize && border_ != Edges{})
        op_ = GrabOp::resize;
    return op_.has_value();
}

bool MoveDetector::readDue(double now) {
    if (!candidate_ || op_ || now - lastRead_ < frameReadInterval) return false;
    lastRead_ = now;
    return true;
}

void MoveDetector::reset() {
    candidate_.reset();
    border_ = {};
    op_.reset();
    lastRead_ = -1e300;
}

}  // namespace mavelorn
