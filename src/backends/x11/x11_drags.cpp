// SPDX-License-Identifier: MIT
// Raw events reach the root even while the window manager grabs the pointer to move a window;
// they carry no place, so the pointer and the modifiers are asked for with each of them.
#include "backends/x11/x11_drags.h"

#include <xcb/xinput.h>

#include <QTimer>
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

X11Drags::X11Drags(Connection& conn, X11Windows& windows) : conn_(conn), windows_(windows) {
    conn_.addListener([this](const xcb_generic_event_t& ev) { onEvent(ev); });
}

X11Drags::~X11Drags() {
    if (selected_) selectRawEvents(false);
}

void X11Drags::setHandler(std::function<void(const DragEvent&)> handler) {
    handler_ = std::move(handler);
    if (handler_ && !selected_ && !selectRawEvents(true))
        log::write(log::Category::x11, "the server gives no raw pointer events (XInput 2.1): no drags are seen");
    if (!handler_ && selected_) selectRawEvents(false);
    if (!handler_) detector_.reset();
}

void X11Drags::afterMoveEnds(double bound, std::function<void()> work) {
    const auto ms = static_cast<int>(std::ceil(std::clamp(bound, 0.0, 60.0) * 1000));
    QTimer::singleShot(ms, &context_, std::move(work));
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

void X11Drags::selectMotion(bool on) {
    if (!selected_) return;
    RawMask mask(kButtons | (on ? std::uint32_t(XCB_INPUT_XI_EVENT_MASK_RAW_MOTION) : 0u));
    xcb_input_xi_select_events(conn_.raw(), conn_.root(), 1, &mask.head);
    conn_.flush();
}

std::optional<X11Drags::PointerState> X11Drags::queryPointer() {
    auto r = conn_.reply<xcb_query_pointer_reply_t>(xcb_query_pointer(conn_.raw(), conn_.root()).sequence,
                                                    conn_.defaultTimeout);
    if (!r) return std::nullopt;
    return PointerState{{double(r->root_x), double(r->root_y)}, modifiersOf(r->mask)};
}

void X11Drags::onEvent(const xcb_generic_event_t& ev) {
    if ((ev.response_type & 0x7f) != XCB_GE_GENERIC || !selected_) return;
    const auto& ge = reinterpret_cast<const xcb_ge_generic_event_t&>(ev);
    if (ge.extension != conn_.xinput.opcode) return;
    const auto& raw = reinterpret_cast<const xcb_input_raw_button_press_event_t&>(ev);
    switch (ge.event_type) {
        case XCB_INPUT_RAW_BUTTON_PRESS:
            if (raw.detail != kLeftButton) return;
            leftDown_ = true;
            selectMotion(true);
            conn_.post([this] { pressed(); });
            break;
        case XCB_INPUT_RAW_BUTTON_RELEASE:
            if (raw.detail != kLeftButton || !leftDown_) return;
            leftDown_ = false;
            selectMotion(false);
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
        default:
            break;
    }
}

void X11Drags::pressed() {
    detector_.reset();
    if (!handler_) return;
    const auto state = queryPointer();
    if (!state) return;
    // A press on the title-bar band of the window there makes it a candidate for a move.
    const auto window = windows_.at(state->at);
    if (!window) return;
    if (const auto frame = windows_.frame(*window)) detector_.press(*window, *frame, state->at);
}

void X11Drags::moved() {
    if (!handler_ || !detector_.candidate()) return;
    const auto state = queryPointer();
    if (!state) return;
    if (detector_.moving()) {
        report(DragEvent::step, *state);
        return;
    }
    // Until the window has moved, its frame is read at most so often; the motion that came too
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
    if (detector_.frameSeen(*frame)) report(DragEvent::begin, state);
}

void X11Drags::released() {
    const auto state = handler_ && detector_.candidate() ? queryPointer() : std::nullopt;
    // A move too quick for any read between its motions is seen now, and begins and ends at once.
    if (state && !detector_.moving()) checkMoved(*state);
    if (detector_.moving() && handler_) {
        // A move that began always ends, where the pointer was last seen if the server is silent.
        report(DragEvent::end, state ? *state : last_);
    }
    detector_.reset();
}

void X11Drags::report(DragEvent::Phase phase, const PointerState& state) {
    DragEvent e;
    e.phase = phase;
    e.window = *detector_.candidate();
    e.op = GrabOp::move;
    e.pointer = state.at;
    e.mods = state.mods;
    e.startFrame = detector_.startFrame();
    last_ = state;
    // The handler may end the drags (an empty handler) while it runs.
    const auto handler = handler_;
    handler(e);
}

}  // namespace mavelorn::x11
