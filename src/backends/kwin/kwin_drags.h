// SPDX-License-Identifier: MIT
// The drags seam from KWin's interactive moves and resizes, as the bridge reports them, with the
// pointer and the frame.
#pragma once

#include <QObject>
#include <functional>

#include "backends/kwin/kwin_link.h"
#include "seams/drags.h"

namespace mavelorn::kwin {

class KWinDrags : public Drags {
public:
    KWinDrags(Link& link, Pid ownPid) : link_(link), ownPid_(ownPid) {}

    void setHandler(std::function<void(const DragEvent&)> handler) override { handler_ = std::move(handler); }
    // KWin tells scripts nothing of the keys held during a move.
    bool reportsModifiers() const override { return false; }
    // The bridge reports a move's end once KWin has finished it: the work runs at the next turn
    // of the event loop, whatever the bound.
    void afterMoveEnds(double bound, std::function<void()> work) override;

    // A notice of the link, on the main thread: a move's or a resize's start, steps and end.
    void noticed(const Notice& n);

    // The sides a resize that began with the pointer at p on a window of frame f moves, as far
    // as the start tells; then with those that moved between the frames start and now.
    static Edges edgesAt(Point p, const Rect& f);
    static Edges grown(const Edges& e, const Rect& start, const Rect& now);

private:
    Link& link_;
    Pid ownPid_;
    std::function<void(const DragEvent&)> handler_;
    std::optional<DragEvent> moving_;  // the move under way, as its start gave it and the sides since
    QObject timers_;                   // ends queued work with this object
};

}  // namespace mavelorn::kwin
