// SPDX-License-Identifier: MIT
// Tells a window's move by the user from a press and the frames that follow it, for desktops
// that report only the mouse (X11): a press in the window's title-bar band makes it a candidate,
// and a frame moved with its size kept makes it a move.
#pragma once

#include <optional>

#include "base/geometry.h"
#include "seams/windows.h"

namespace mavelorn {

class MoveDetector {
public:
    // How far below the frame's top a press still counts as one on the title bar.
    static constexpr double titleBarDepth = 60;
    // The frame must move further than this, keeping its size within sizeTolerance.
    static constexpr double moveThreshold = 3;
    static constexpr double sizeTolerance = 3;
    // Where frames are read rather than reported, at most one read this often while undecided.
    static constexpr double frameReadInterval = 0.03;

    // A press at p on window, whose outer frame is frame: true when it may start a move.
    bool press(WindowId window, const Rect& frame, Point p);
    // The candidate's frame seen at time now: true once it has moved (from then on it stays a move).
    bool frameSeen(const Rect& frame);
    // Whether a frame read is due at time now, for a backend that reads frames; counts the read.
    bool readDue(double now);
    void reset();

    std::optional<WindowId> candidate() const { return candidate_; }
    const Rect& startFrame() const { return start_; }
    bool moving() const { return moving_; }

private:
    std::optional<WindowId> candidate_;
    Rect start_;
    bool moving_ = false;
    double lastRead_ = -1e300;
};

}  // namespace mavelorn
