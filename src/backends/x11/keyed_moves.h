// SPDX-License-Identifier: MIT
// Moves the window manager would not start: a press on a title bar with keys held that its
// stock bindings give no move, while the program wants the window moved.
#pragma once

#include <functional>
#include <optional>

#include "backends/x11/client_tracker.h"
#include "backends/x11/connection.h"
#include "backends/x11/x11_session.h"
#include "backends/x11/x11_windows.h"
#include "base/geometry.h"
#include "base/keys.h"

namespace mavelorn::x11 {

// How a press on a window's title bar with these keys held goes on the running window manager:
// it starts its own move, it takes a request to start one (_NET_WM_MOVERESIZE), or only the
// program moving the window makes it follow the pointer.
enum class KeyedPress { itsOwnMove, askForAMove, moveItHere };
KeyedPress keyedPress(const std::optional<std::string>& name, bool isWindowMaker, bool namesMoveRequests,
                      Modifiers held);

class KeyedMoves {
public:
    KeyedMoves(Connection& conn, ClientTracker& tracker, X11Windows& windows, X11Session& session);

    // A left press at `at` over window with held down: where the window manager starts no move
    // from it, the press lies on its title bar and wanted says so, the move is started once the
    // pointer goes on.
    void pressed(WindowId window, Point at, Modifiers held, const std::function<bool(WindowId, Modifiers)>& wanted);
    // The pointer is at `at`, the button still down.
    void moved(Point at);
    // The button went up. True when the program moved the window itself, so that no move of the
    // window manager's is under way to end.
    bool released();
    // Forgets the press (a new one, or the drags stopped).
    void reset() { way_ = KeyedPress::itsOwnMove; }

private:
    Connection& conn_;
    ClientTracker& tracker_;
    X11Windows& windows_;
    X11Session& session_;
    KeyedPress way_ = KeyedPress::itsOwnMove;  // itsOwnMove: nothing to do
    WindowId window_ = 0;
    Point press_;
    Rect start_;
    bool asked_ = false;
};

}  // namespace mavelorn::x11
