// SPDX-License-Identifier: MIT
// Raw events reach the root even while the window manager grabs the pointer to move a window;
// they carry no place, so the pointer and the modifiers are asked for with each of them.
#include "backends/x11/x11_drags.h"

#include <xcb/xinput.h>

#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "backends/x11/x_mods.h"
#include "base/log.h"

namespace mavelorn::x11 {

namespace {
constexpr std::uint32_t kLeftButton = 1;
constexpr std::uint32_t kButtons =
    XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE;
constexpr std::uint32_t kKeys = XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE;
constexpr std::uint32_t kCrossings = XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW;

// One event mask for all master devices, as XISelectEvents takes it.
struct RawMask {
    explicit RawMask(std::uint32_t b) : bits(b) {
        head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
        head.mask_len = 1;
    }
    xcb_input_event_mask_t head{};
    std::uint32_t bits;
};

double secondsNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

X11Drags::X11Drags(Connection& conn, ClientTracker& tracker, X11Windows& windows, X11Session& session)
    : conn_(conn), tracker_(tracker), windows_(windows), keyed_(conn, tracker, windows, session) {
    conn_.addListener([this](const xcb_generic_event_t& ev) { onEvent(ev); });
}

X11Drags::~X11Drags() {
    unwatchFrame();
    if (selected_) selectRawEvents(false);
}

void X11Drags::setHandler(std::function<void(const DragEvent&)> handler) {
    handler_ = std::move(handler);
    if (handler_ && !selected_ && !selectRawEvents(true))
        log::write(log::Category::x11, "the server gives no raw pointer events (XInput 2.1): no drags are seen");
    if (!handler_ && selected_) selectRawEvents(false);
    if (!handler_) {
        detector_.reset();
        keyed_.reset();
    }
}

void X11Drags::afterMoveEnds(double bound, std::function<void()> work) {
    // Nothing under way, or its end seen already: at once, from the event loop.
    if (move_ == Move::none || move_ == Move::over) {
        QTimer::singleShot(0, &context_, std::move(work));
        return;
    }
    auto waiting = std::make_shared<std::function<void()>>(std::move(work));
    waiting_.push_back(waiting);
    const auto ms = static_cast<int>(std::ceil(std::clamp(bound, 0.0, 60.0) * 1000));
    QTimer::singleShot(ms, &context_, [this, waiting] {
        const auto it = std::find(waiting_.begin(), waiting_.end(), waiting);
        if (it == waiting_.end()) return;  // the end came first
        waiting_.erase(it);
        // No word of the end within the bound: the crossings are not listened to any longer.
        if (move_ == Move::released) {
            unwatchFrame();
            move_ = Move::over;
        }
        (*waiting)();
    });
}

void X11Drags::watchFrame(WindowId window, bool geometry) {
    unwatchFrame();
    const auto client = tracker_.windowOf(window);
    if (!client) return;
    const xcb_window_t frame = tracker_.topLevelOf(*client, conn_.defaultTimeout);
    if (!frame) return;
    // Where the client is its own frame, its other events stay selected.
    frameMask_ = frame == *client ? XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE : 0;
    const std::uint32_t mask =
        frameMask_ | kCrossings | (geometry ? std::uint32_t{XCB_EVENT_MASK_STRUCTURE_NOTIFY} : 0u);
    xcb_change_window_attributes(conn_.raw(), frame, XCB_CW_EVENT_MASK, &mask);
    // Where the window manager held the window back (a screen edge), the pointer is let go over
    // the bare desktop: the root hears that crossing.
    const std::uint32_t rootMask = ClientTracker::rootEvents | kCrossings;
    xcb_change_window_attributes(conn_.raw(), conn_.root(), XCB_CW_EVENT_MASK, &rootMask);
    frame_ = frame;
    if (!geometry) {
        conn_.flush();
        return;
    }
    // The frame window's geometry from now on comes with its events; where it starts is read
    // once. Its sides move as the outer frame's do, whatever the window manager keeps around it.
    const auto g =
        conn_.reply<xcb_get_geometry_reply_t>(xcb_get_geometry(conn_.raw(), frame).sequence, conn_.defaultTimeout);
    if (g && resizing_)
        resizing_->windowStart = {double(g->x), double(g->y), double(g->width), double(g->height)};
    else
        resizing_.reset();
}

void X11Drags::frameConfigured(const xcb_configure_notify_event_t& e) {
    if (!resizing_) return;
    const Rect now{double(e.x), double(e.y), double(e.width), double(e.height)};
    const Rect& w = resizing_->windowStart;
    const Rect& o = resizing_->outerStart;
    const double left = o.minX() + now.minX() - w.minX(), right = o.maxX() + now.maxX() - w.maxX();
    const double top = o.minY() + now.minY() - w.minY(), bottom = o.maxY() + now.maxY() - w.maxY();
    const Rect outer{left, top, right - left, bottom - top};
    if (outer == resizing_->outer) return;
    resizing_->outer = outer;
    // Reports that come faster than they are handled fold into one step with the latest frame.
    if (resizePending_) return;
    resizePending_ = true;
    conn_.post([this] {
        resizePending_ = false;
        resized();
    });
}

void X11Drags::resized() {
    if (!handler_ || !resizing_ || !detector_.decided() || !leftDown_) return;
    report(DragEvent::step, last_, resizing_->outer);
}

void X11Drags::unwatchFrame() {
    if (!frame_) return;
    // Crossings of other programs' windows would wake the program for nothing.
    xcb_change_window_attributes(conn_.raw(), frame_, XCB_CW_EVENT_MASK, &frameMask_);
    const std::uint32_t rootMask = ClientTracker::rootEvents;
    xcb_change_window_attributes(conn_.raw(), conn_.root(), XCB_CW_EVENT_MASK, &rootMask);
    conn_.flush();
    frame_ = XCB_WINDOW_NONE;
}

void X11Drags::moveFinished() {
    unwatchFrame();
    move_ = Move::over;
    auto due = std::move(waiting_);
    waiting_.clear();
    for (auto& w : due) conn_.post([w] { (*w)(); });
}

bool X11Drags::selectRawEvents(bool on) {
    if (!conn_.xinput.present) return false;
    const double t = conn_.defaultTimeout;
    if (!versionAnnounced_) {
        // Raw events during another client's grab need a client that speaks XInput 2.1 or later.
        auto v =
            conn_.reply<xcb_input_xi_query_version_reply_t>(xcb_input_xi_query_version(conn_.raw(), 2, 2).sequence, t);
        if (!v || v->major_version < 2 || (v->major_version == 2 && v->minor_version < 1)) return false;
        versionAnnounced_ = true;
    }
    RawMask mask(on ? kButtons : 0u);
    const auto code = conn_.check(xcb_input_xi_select_events_checked(conn_.raw(), conn_.root(), 1, &mask.head), t);
    if (!code || *code != 0) return false;
    selected_ = on;
    if (!on) leftDown_ = false;
    return true;
}

void X11Drags::selectRaw(bool motion, bool keys) {
    if (!selected_) return;
    RawMask mask(kButtons | (motion ? std::uint32_t(XCB_INPUT_XI_EVENT_MASK_RAW_MOTION) : 0u) | (keys ? kKeys : 0u));
    xcb_input_xi_select_events(conn_.raw(), conn_.root(), 1, &mask.head);
    conn_.flush();
    keysSelected_ = keys;
}

std::optional<X11Drags::PointerState> X11Drags::queryPointer() {
    auto r = conn_.reply<xcb_query_pointer_reply_t>(xcb_query_pointer(conn_.raw(), conn_.root()).sequence,
                                                    conn_.defaultTimeout);
    if (!r) return std::nullopt;
    return PointerState{{double(r->root_x), double(r->root_y)}, modifiersOf(r->mask)};
}

void X11Drags::onEvent(const xcb_generic_event_t& ev) {
    const int type = ev.response_type & 0x7f;
    if (type == XCB_CONFIGURE_NOTIFY) {
        const auto& e = reinterpret_cast<const xcb_configure_notify_event_t&>(ev);
        if (frame_ && e.window == frame_) frameConfigured(e);
        return;
    }
    if (type == XCB_ENTER_NOTIFY || type == XCB_LEAVE_NOTIFY) {
        // Enter and leave events start with the same fields.
        const auto& e = reinterpret_cast<const xcb_enter_notify_event_t&>(ev);
        if (frame_ && (e.event == frame_ || e.event == conn_.root()) && e.mode == XCB_NOTIFY_MODE_UNGRAB &&
            move_ == Move::released)
            moveFinished();
        return;
    }
    if (type != XCB_GE_GENERIC || !selected_) return;
    const auto& ge = reinterpret_cast<const xcb_ge_generic_event_t&>(ev);
    if (ge.extension != conn_.xinput.opcode) return;
    const auto& raw = reinterpret_cast<const xcb_input_raw_button_press_event_t&>(ev);
    switch (ge.event_type) {
        case XCB_INPUT_RAW_BUTTON_PRESS:
            if (raw.detail != kLeftButton) return;
            leftDown_ = true;
            selectRaw(true, false);
            conn_.post([this] { pressed(); });
            break;
        case XCB_INPUT_RAW_BUTTON_RELEASE:
            if (raw.detail != kLeftButton || !leftDown_) return;
            leftDown_ = false;
            selectRaw(false, false);
            // From here on the window manager's letting go of the pointer ends the move.
            if (move_ == Move::moving) move_ = Move::released;
            conn_.post([this] { released(); });
            break;
        case XCB_INPUT_RAW_MOTION:
            ++rawMotions_;
            // Motions queued faster than they are handled fold into one: each delivery asks
            // for the pointer as it is then.
            if (!leftDown_ || motionPending_) return;
            motionPending_ = true;
            conn_.post([this] {
                motionPending_ = false;
                moved();
            });
            break;
        case XCB_INPUT_RAW_KEY_PRESS:
        case XCB_INPUT_RAW_KEY_RELEASE:
            ++rawKeys_;
            if (!keysSelected_ || keysPending_) return;
            keysPending_ = true;
            conn_.post([this] {
                keysPending_ = false;
                keysChanged();
            });
            break;
        default:
            break;
    }
}

void X11Drags::pressed() {
    detector_.reset();
    keyed_.reset();
    resizing_.reset();
    // A new press: the last move's end is no longer waited for.
    if (move_ == Move::released) {
        unwatchFrame();
        move_ = Move::none;
    }
    if (!handler_) return;
    const auto state = queryPointer();
    ++presses_;
    if (!state) return;
    // A press on the title-bar band or the border of the window there makes it a candidate;
    // without a window there, one whose border lies just beyond its frame.
    auto window = windows_.at(state->at);
    if (!window) window = windows_.at(state->at, static_cast<int>(MoveDetector::borderDepth));
    if (!window) return;
    if (const auto frame = windows_.frame(*window); frame && detector_.press(*window, *frame, state->at))
        keyed_.pressed(*window, state->at, state->mods, moveWanted_);
}

void X11Drags::moved() {
    if (!handler_ || !detector_.candidate()) return;
    // A resize steps with the frame window's reports, which tell its frame: nothing is asked.
    if (resizing_) return;
    const auto state = queryPointer();
    if (!state) return;
    keyed_.moved(state->at);
    if (detector_.decided()) {
        report(DragEvent::step, *state);
        return;
    }
    // Until the window has moved or changed its size, its frame is read at most so often; the motion that came too
    // soon is looked at again once a read is due, so that the last one of a burst is not lost.
    if (!detector_.readDue(secondsNow())) {
        if (!recheckArmed_) {
            recheckArmed_ = true;
            const int ms = static_cast<int>(std::ceil(MoveDetector::frameReadInterval * 1000));
            QTimer::singleShot(ms, &context_, [this] {
                recheckArmed_ = false;
                if (leftDown_) moved();
            });
        }
        return;
    }
    checkMoved(*state);
}

void X11Drags::checkMoved(const PointerState& state) {
    const auto frame = windows_.frame(*detector_.candidate());
    if (!frame) {
        detector_.reset();  // gone
        return;
    }
    if (!detector_.frameSeen(*frame)) return;
    move_ = leftDown_ ? Move::moving : Move::released;
    const bool resize = detector_.op() == GrabOp::resize;
    if (resize) resizing_ = Resizing{*frame, {}, *frame};
    watchFrame(*detector_.candidate(), resize);
    // The trigger key alone, with the mouse still, counts while the button is down.
    if (leftDown_) selectRaw(true, true);
    report(DragEvent::begin, state, *frame);
}

void X11Drags::keysChanged() {
    if (!handler_ || !detector_.decided() || !leftDown_) return;
    const auto state = queryPointer();
    if (state && !(state->mods == last_.mods))
        report(DragEvent::keys, *state, resizing_ ? std::optional<Rect>(resizing_->outer) : std::nullopt);
}

void X11Drags::released() {
    const auto state = handler_ && detector_.candidate() ? queryPointer() : std::nullopt;
    // A move too quick for any read between its motions is seen now, and begins and ends at once.
    if (state && !detector_.decided()) checkMoved(*state);
    // A move the program made itself holds no grab of the window manager's to wait for.
    if (keyed_.released() && move_ == Move::released) {
        unwatchFrame();
        move_ = Move::over;
    }
    if (detector_.decided() && handler_) {
        // A move that began always ends, where the pointer was last seen if the server is silent.
        report(DragEvent::end, state ? *state : last_,
               resizing_ ? std::optional<Rect>(resizing_->outer) : std::nullopt);
    }
    detector_.reset();
    resizing_.reset();
}

void X11Drags::report(DragEvent::Phase phase, const PointerState& state, std::optional<Rect> frame) {
    DragEvent e;
    e.phase = phase;
    e.window = *detector_.candidate();
    e.op = detector_.op().value_or(GrabOp::move);
    if (e.op == GrabOp::resize) e.edges = detector_.edges();
    e.pointer = state.at;
    e.frame = frame;
    e.mods = state.mods;
    e.startFrame = detector_.startFrame();
    last_ = state;
    // The handler may end the drags (an empty handler) while it runs.
    const auto handler = handler_;
    handler(e);
}

}  // namespace mavelorn::x11
