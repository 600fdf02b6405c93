// SPDX-License-Identifier: MIT
// What the window managers of the test matrix do with a keyed title-bar press, as Debian 12
// ships them; the others start their own move from it.
#include "backends/x11/keyed_moves.h"

#include <cmath>
#include <string_view>

#include "backends/x11/props.h"
#include "base/log.h"
#include "dragsnap/move_detector.h"

namespace mavelorn::x11 {

namespace {

constexpr Modifiers alt = Modifier::alt, ctrl = Modifier::ctrl, super = Modifier::super;

// Window managers whose title-bar binding asks for no key held, and the keys with which a press
// there starts something of their own all the same: a move by a key anywhere in a window (Alt),
// Fluxbox's drag of a window's tab (Ctrl), Window Maker's move without raising (Ctrl). JWM
// starts its move on _NET_WM_MOVERESIZE without naming it in _NET_SUPPORTED; moved by the
// program instead, it starts no move from the next press on a title bar.
struct NoKeyedMove {
    std::string_view name;
    Modifiers ownKeys;
    bool takesUnnamedMoveRequests = false;
};
constexpr NoKeyedMove noKeyedMoves[] = {{"Openbox", alt}, {"Fluxbox", alt | ctrl}, {"JWM", {}, true}};
constexpr NoKeyedMove windowMaker = {"Window Maker", alt | ctrl | super};

constexpr std::uint32_t moveResizeMove = 8;  // _NET_WM_MOVERESIZE_MOVE
constexpr std::uint32_t fromApplication = 1;

}  // namespace

KeyedPress keyedPress(const std::optional<std::string>& name, bool isWindowMaker, bool namesMoveRequests,
                      Modifiers held) {
    const NoKeyedMove* known = isWindowMaker ? &windowMaker : nullptr;
    for (const NoKeyedMove& w : noKeyedMoves)
        if (name && *name == w.name) known = &w;
    if (!known || held.empty() || (held.bits & known->ownKeys.bits)) return KeyedPress::itsOwnMove;
    return namesMoveRequests || known->takesUnnamedMoveRequests ? KeyedPress::askForAMove : KeyedPress::moveItHere;
}

KeyedMoves::KeyedMoves(Connection& conn, ClientTracker& tracker, X11Windows& windows, X11Session& session)
    : conn_(conn), tracker_(tracker), windows_(windows), session_(session) {}

void KeyedMoves::pressed(WindowId window, Point at, Modifiers held,
                         const std::function<bool(WindowId, Modifiers)>& wanted) {
    reset();
    asked_ = false;
    if (held.empty() || !wanted) return;
    if (log::enabled(log::Category::x11)) log::write(log::Category::x11, "a press with keys held");
    PropertyBatch b(conn_, conn_.defaultTimeout);
    const auto supported = b.add(conn_.root(), conn_.atom(Atom::_NET_SUPPORTED));
    b.run();
    const KeyedPress way = keyedPress(session_.windowManagerName(), session_.windowMaker(),
                                      b.get(supported).contains(conn_.atom(Atom::_NET_WM_MOVERESIZE)), held);
    if (way == KeyedPress::itsOwnMove) return;
    // Only the window manager's title bar: a press in the window is the application's own.
    const auto bar = windows_.titleBar(window);
    if (!bar || !bar->contains(at)) {
        if (log::enabled(log::Category::x11)) log::write(log::Category::x11, "a keyed press off the title bar");
        return;
    }
    const auto frame = windows_.frame(window);
    if (!frame || !wanted(window, held)) {
        if (log::enabled(log::Category::x11)) log::write(log::Category::x11, "a keyed press the program leaves alone");
        return;
    }
    if (log::enabled(log::Category::x11))
        log::write(log::Category::x11, way == KeyedPress::askForAMove
                                           ? "a keyed press: the window manager is asked to move"
                                           : "a keyed press: the program moves the window");
    way_ = way;
    window_ = window;
    press_ = at;
    start_ = *frame;
}

void KeyedMoves::moved(Point at) {
    if (way_ == KeyedPress::itsOwnMove) return;
    const double dx = at.x - press_.x, dy = at.y - press_.y;
    if (way_ == KeyedPress::moveItHere) {
        windows_.requestFrame(window_, {start_.x + dx, start_.y + dy, start_.width, start_.height});
        return;
    }
    // A click stays a click: the move is asked for once the pointer has gone on from the press.
    if (asked_ || std::max(std::abs(dx), std::abs(dy)) < MoveDetector::moveThreshold) return;
    asked_ = true;
    const auto client = tracker_.windowOf(window_);
    if (!client) return;
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = *client;
    ev.type = conn_.atom(Atom::_NET_WM_MOVERESIZE);
    // From where the press was: the window catches up with the pointer at its next step.
    ev.data.data32[0] = static_cast<std::uint32_t>(std::lround(press_.x));
    ev.data.data32[1] = static_cast<std::uint32_t>(std::lround(press_.y));
    ev.data.data32[2] = moveResizeMove;
    ev.data.data32[3] = 1;  // the left button
    ev.data.data32[4] = fromApplication;
    xcb_send_event(conn_.raw(), 0, conn_.root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&ev));
    conn_.flush();
}

bool KeyedMoves::released() {
    const bool here = way_ == KeyedPress::moveItHere;
    reset();
    return here;
}

}  // namespace mavelorn::x11
