// SPDX-License-Identifier: MIT
// The drags seam from the shell's grab operations: moves and resizes by the mouse, with the
// pointer and the keys held.
#pragma once

#include <QObject>
#include <functional>
#include <optional>

#include "backends/gnome/gnome_link.h"
#include "seams/drags.h"

namespace mavelorn::gnome {

// The drag of a grab operation's name ("move", "resize-ne", ...); absent for one from the
// keyboard, which moves no pointer, and for a name the program does not know.
struct GrabKind {
    GrabOp op = GrabOp::move;
    Edges edges;
};
std::optional<GrabKind> grabKindOf(const std::string& name);

class GnomeDrags : public Drags {
public:
    GnomeDrags(Link& link, Pid ownPid) : link_(link), ownPid_(ownPid) {}

    void setHandler(std::function<void(const DragEvent&)> handler) override { handler_ = std::move(handler); }
    // The extension tells the keys held during a move.
    bool reportsModifiers() const override { return true; }
    // The shell's grab has ended when it reports the end: the work runs at the next turn of the
    // event loop, whatever the bound.
    void afterMoveEnds(double bound, std::function<void()> work) override;

    // An event of the link, on the main thread.
    void noticed(const Event& e);

private:
    Link& link_;
    Pid ownPid_;
    std::function<void(const DragEvent&)> handler_;
    std::optional<DragEvent> moving_;  // the drag under way, as its begin gave it
    std::uint64_t shellId_ = 0;        // its window, by the shell's id
    QObject timers_;
};

}  // namespace mavelorn::gnome
