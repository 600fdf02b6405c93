// SPDX-License-Identifier: MIT
// The user's moves and resizes of windows, told from XInput 2 raw button and motion events and
// the frames that follow a press on a title bar or a border.
#pragma once

#include <xcb/xcb.h>

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "backends/x11/client_tracker.h"
#include "backends/x11/connection.h"
#include "backends/x11/keyed_moves.h"
#include "backends/x11/x11_session.h"
#include "backends/x11/x11_windows.h"
#include "dragsnap/move_detector.h"
#include "seams/drags.h"

namespace mavelorn::x11 {

class X11Drags : public Drags {
public:
    X11Drags(Connection& conn, ClientTracker& tracker, X11Windows& windows, X11Session& session);
    ~X11Drags() override;
    X11Drags(const X11Drags&) = delete;
    X11Drags& operator=(const X11Drags&) = delete;

    // Raw button events are selected while a handler is set.
    void setHandler(std::function<void(const DragEvent&)> handler) override;
    // Where the window manager starts no move from a title-bar press with the keys held then,
    // the backend starts it (KeyedMoves) when this says the program wants it.
    void setMoveWanted(std::function<bool(WindowId, Modifiers)> wanted) override { moveWanted_ = std::move(wanted); }
    // The move is over once the window manager lets the pointer go after the release: the
    // pointer's crossing with the mode NotifyUngrab into the moved window's frame, or into the
    // root where the window did not follow the pointer all the way. A window manager that sends
    // none (its grab was on the window the pointer is in) waits the bound.
    void afterMoveEnds(double bound, std::function<void()> work) override;

    // Raw motion and key events that reached the backend so far, for tests and benchmarks.
    std::uint64_t rawMotions() const { return rawMotions_; }
    std::uint64_t rawKeys() const { return rawKeys_; }
    // Left presses looked at so far (where the pointer was then and the window there), for tests.
    std::uint64_t presses() const { return presses_; }
    // Whether raw keys are asked for (a move is under way), for tests.
    bool hearsKeys() const { return keysSelected_; }

private:
    struct PointerState {
        Point at;
        Modifiers mods;
    };
    std::optional<PointerState> queryPointer();
    bool selectRawEvents(bool on);
    // Raw motion is asked for only while the left button is down and raw keys only while a move
    // is under way, so moving the mouse around or typing wakes the program not at all; sent
    // from the listener without waiting for the answer.
    void selectRaw(bool motion, bool keys);
    void onEvent(const xcb_generic_event_t& ev);
    void pressed();
    void moved();
    void keysChanged();
    void released();
    // Reads the candidate's frame: a move begins once it has moved.
    void checkMoved(const PointerState& state);
    // frame: the window's frame where it was just read (the begin); the steps tell the pointer only.
    void report(DragEvent::Phase phase, const PointerState& state, std::optional<Rect> frame = std::nullopt);

    // The window manager's end of the move: the crossings of the moved window's frame are heard
    // from the move's beginning to the end of its grab; during a resize its geometry too.
    void watchFrame(WindowId window, bool geometry);
    // A resize's step: the frame window's new geometry gives the outer frame's sides.
    void frameConfigured(const xcb_configure_notify_event_t& e);
    void resized();
    void unwatchFrame();
    void moveFinished();

    Connection& conn_;
    ClientTracker& tracker_;
    X11Windows& windows_;
    MoveDetector detector_;
    KeyedMoves keyed_;
    std::function<void(const DragEvent&)> handler_;
    std::function<bool(WindowId, Modifiers)> moveWanted_;
    bool versionAnnounced_ = false;
    bool selected_ = false;
    bool leftDown_ = false;
    bool keysSelected_ = false;
    std::uint64_t rawMotions_ = 0, rawKeys_ = 0, presses_ = 0;
    bool motionPending_ = false, keysPending_ = false;
    bool recheckArmed_ = false;
    PointerState last_;  // where the last event of the move was

    enum class Move { none, moving, released, over } move_ = Move::none;
    xcb_window_t frame_ = XCB_WINDOW_NONE;  // whose crossings are selected
    std::uint32_t frameMask_ = 0;           // what this connection selects on it otherwise
    // A resize under way: the outer frame and the frame window's geometry at its begin, and the
    // outer frame now, moved side by side as the frame window's geometry moves.
    struct Resizing {
        Rect outerStart;
        Rect windowStart;
        Rect outer;
    };
    std::optional<Resizing> resizing_;
    bool resizePending_ = false;
    // Work waiting for the end of the move, each run once: at the end or at its bound.
    std::vector<std::shared_ptr<std::function<void()>>> waiting_;
    QObject context_;
};

}  // namespace mavelorn::x11
