// SPDX-License-Identifier: MIT
// Simulated Drags: a test performs a user's move or resize of a window, which the window follows
// as a window manager takes it, and the program hears it as the desktop reports it.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "seams/drags.h"
#include "support/sim/sim_main_queue.h"
#include "support/sim/sim_world.h"

namespace mavelorn::sim {

class SimDrags : public Drags {
public:
    SimDrags(SimWorld& world, SimMainQueue& queue) : world_(world), queue_(queue) {}

    void setHandler(std::function<void(const DragEvent&)> handler) override { handler_ = std::move(handler); }
    bool reportsModifiers() const override { return showsModifiers; }
    void setMoveWanted(std::function<bool(WindowId, Modifiers)> wanted) override { moveWanted = std::move(wanted); }
    // Runs work when the window manager has finished the move (moveEndsAfter), at the latest
    // after bound, on the virtual clock.
    void afterMoveEnds(double bound, std::function<void()> work) override;

    // The user grabs the window (by its title bar at at, or at an edge for a resize) with mods
    // held. False, and nothing happens, when the window is gone or a drag is on.
    bool begin(WindowId window, Point at, Modifiers mods = {});
    bool beginResize(WindowId window, Edges edges, Point at, Modifiers mods = {});
    // The pointer moves; the window (or its grabbed edges, as its size hints allow) goes along
    // before the program hears of it.
    void step(Point to);
    void stepBy(double dx, double dy) { step({pointer_.x + dx, pointer_.y + dy}); }
    // The held modifiers change while the pointer stays put.
    void keys(Modifiers mods);
    // The button is let go where the pointer is.
    void end();
    // A whole move: grabs the window at from, goes to to in steps even steps with stepInterval
    // of virtual time before each, and lets go.
    void drag(WindowId window, Point from, Point to, Modifiers mods = {}, int steps = 4);

    // Where the title bar of a window with this frame is grabbed: 40 in from its left, 10 down.
    static Point titleBar(const Rect& frame) { return {frame.x + 40, frame.y + 10}; }

    bool dragging() const { return window_ != 0; }
    Point pointer() const { return pointer_; }
    Modifiers mods() const { return mods_; }
    bool hasHandler() const { return static_cast<bool>(handler_); }

    bool showsModifiers = true;         // false: the events carry no modifiers and no keys events come
    bool showsFrames = true;            // false: the events carry the pointer only, not the window's frame
    bool showsEdgesAsTheyMove = false;  // true: a resize's events name only the sides that moved yet
    double moveEndsAfter = 0.05;        // the window manager finishes a move this long after the release
    double stepInterval = 0.05;         // virtual time before each step of drag()
    std::vector<double> moveEndBounds;  // the bound of every afterMoveEnds
    // What the program said it wants asked at a title-bar press with keys held; empty when unset.
    std::function<bool(WindowId, Modifiers)> moveWanted;

private:
    bool start(WindowId window, GrabOp op, Edges edges, Point at, Modifiers mods);
    void send(DragEvent::Phase phase);
    SimWorld& world_;
    SimMainQueue& queue_;
    std::function<void(const DragEvent&)> handler_;
    WindowId window_ = 0;
    GrabOp op_ = GrabOp::move;
    Edges edges_;
    Point grabbed_;  // where the drag began
    Point pointer_;
    Modifiers mods_;
    Rect startFrame_;
};

}  // namespace mavelorn::sim
