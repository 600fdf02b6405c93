// SPDX-License-Identifier: MIT
// Tells a window's move or resize by the user from a press and the frames that follow it, for
// desktops that report only the mouse (X11): a press in the window's title-bar band or on its
// border makes it a candidate, a frame moved with its size kept makes it a move, and a frame of
// another size after a press on the border a resize by the sides the press lay on.
#pragma once

#include <optional>

#include "base/geometry.h"
#include "seams/drags.h"
#include "seams/windows.h"

namespace mavelorn {

class MoveDetector {
public:
    // How far below the frame's top a press still counts as one on the title bar.
    static constexpr double titleBarDepth = 60;
    // How far inside a side of the frame a press counts as one on the border there (and as far
    // outside it); at the top, where the title bar begins, less inside.
    static constexpr double borderDepth = 12;
    static constexpr double topBorderDepth = 5;
    // The frame must move further than this, keeping its size within sizeTolerance.
    static constexpr double moveThreshold = 3;
    static constexpr double sizeTolerance = 3;
    // Where frames are read rather than reported, at most one read this often while undecided.
    static constexpr double frameReadInterval = 0.03;

    // A press at p on window, whose outer frame is frame: true when it may start a move or a resize.
    bool press(WindowId window, const Rect& frame, Point p);
    // The candidate's frame seen: true once it has moved or been resized (from then on it stays that).
    bool frameSeen(const Rect& frame);
    // Whether a frame read is due at time now, for a backend that reads frames; counts the read.
    bool readDue(double now);
    void reset();

    std::optional<WindowId> candidate() const { return candidate_; }
    const Rect& startFrame() const { return start_; }
    // What the candidate's frames showed: none while undecided.
    std::optional<GrabOp> op() const { return op_; }
    bool decided() const { return op_.has_value(); }
    bool moving() const { return op_ == GrabOp::move; }
    // The sides a resize moves: those of the border the press was on.
    const Edges& edges() const { return border_; }

private:
    std::optional<WindowId> candidate_;
    Rect start_;
    Edges border_;  // the sides whose border the press was on; none on the title bar alone
    std::optional<GrabOp> op_;
    double lastRead_ = -1e300;
};

}  // namespace mavelorn
