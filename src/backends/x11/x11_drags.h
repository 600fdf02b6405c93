// SPDX-License-Identifier: MIT
// The user's moves of windows, told from XInput 2 raw button and motion events and the frames
// that follow a press on a title bar.
#pragma once

#include <xcb/xcb.h>

#include <QObject>
#include <functional>
#include <optional>

#include "backends/x11/connection.h"
#include "backends/x11/x11_windows.h"
#include "dragsnap/move_detector.h"
#include "seams/drags.h"

namespace mavelorn::x11 {

class X11Drags : public Drags {
public:
    X11Drags(Connection& conn, X11Windows& windows);
    ~X11Drags() override;
    X11Drags(const X11Drags&) = delete;
    X11Drags& operator=(const X11Drags&) = delete;

    // Raw button events are selected while a handler is set.
    void setHandler(std::function<void(const DragEvent&)> handler) override;
    // For now the bound alone: the work runs that long after the call.
    void afterMoveEnds(double bound, std::function<void()> work) override;

    // Raw motion events that reached the backend so far, for tests and benchmarks.
    std::uint64_t rawMotions() const { return rawMotions_; }

private:
    struct PointerState {
        Point at;
        Modifiers mods;
    };
    std::optional<PointerState> queryPointer();
    bool selectRawEvents(bool on);
    // Raw motion is asked for only while the left button is down, so moving the mouse around
    // wakes the program not at all; sent from the listener without waiting for the answer.
    void selectMotion(bool on);
    void onEvent(const xcb_generic_event_t& ev);
    void pressed();
    void moved();
    void released();
    // Reads the candidate's frame: a move begins once it has moved.
    void checkMoved(const PointerState& state);
    void report(DragEvent::Phase phase, const PointerState& state);

    Connection& conn_;
    X11Windows& windows_;
    MoveDetector detector_;
    std::function<void(const DragEvent&)> handler_;
    bool versionAnnounced_ = false;
    bool selected_ = false;
    bool leftDown_ = false;
    std::uint64_t rawMotions_ = 0;
    bool motionPending_ = false;
    bool recheckArmed_ = false;
    PointerState last_;  // where the last event of the move was
    QObject context_;
};

}  // namespace mavelorn::x11
