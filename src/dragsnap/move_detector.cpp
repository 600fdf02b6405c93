// SPDX-License-Identifier: MIT
// MoveDetector: the press test and the move test.
#include "dragsnap/move_detector.h"

#include <cmath>

namespace mavelorn {

bool MoveDetector::press(WindowId window, const Rect& frame, Point p) {
    reset();
    if (!window || !frame.contains(p) || p.y - frame.minY() > titleBarDepth) return false;
    candidate_ = window;
    start_ = frame;
    return true;
}

bool MoveDetector::frameSeen(const Rect& f) {
    if (!candidate_) return false;
    if (moving_) return true;
    const bool moved =
        std::abs(f.minX() - start_.minX()) > moveThreshold || std::abs(f.minY() - start_.minY()) > moveThreshold;
    const bool sameSize =
        std::abs(f.width - start_.width) < sizeTolerance && std::abs(f.height - start_.height) < sizeTolerance;
    moving_ = moved && sameSize;
    return moving_;
}

bool MoveDetector::readDue(double now) {
    if (!candidate_ || moving_ || now - lastRead_ < frameReadInterval) return false;
    lastRead_ = now;
    return true;
}

void MoveDetector::reset() {
    candidate_.reset();
    moving_ = false;
    lastRead_ = -1e300;
}

}  // namespace mavelorn
