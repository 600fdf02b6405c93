// SPDX-License-Identifier: MIT
// Raw events reach the root even while the window manager grabs the pointer to move a window.
#include "backends/x11/x11_event_monitors.h"

#include <xcb/xinput.h>

#include <utility>

#include "base/key_map.h"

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
}  // namespace

X11EventMonitors::X11EventMonitors(Connection& conn, X11Screens& screens, LocalKeySource local)
    : conn_(conn), screens_(screens), local_(std::move(local)) {
    conn_.addListener([this](const xcb_generic_event_t& ev) { onEvent(ev); });
}

X11EventMonitors::~X11EventMonitors() {
    if (selected_) selectRawEvents(false);
    if (local_.remove)
        for (const auto& [token, _] : localTokens_) local_.remove(token);
}

bool X11EventMonitors::selectRawEvents(bool on) {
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

void X11EventMonitors::selectMotion(bool on) {
    if (!selected_) return;
    RawMask mask(kButtons | (on ? std::uint32_t(XCB_INPUT_XI_EVENT_MASK_RAW_MOTION) : 0u));
    xcb_input_xi_select_events(conn_.raw(), conn_.root(), 1, &mask.head);
    conn_.flush();
}

std::optional<MonitorToken> X11EventMonitors::addGlobalMonitor(MouseEventType type,
                                                               std::function<void(const MouseEvent&)> handler) {
    if (!handler) return std::nullopt;
    if (!selected_ && !selectRawEvents(true)) return std::nullopt;
    const MonitorToken token = ++next_;
    global_[token] = {type, std::move(handler)};
    return token;
}

std::optional<MonitorToken> X11EventMonitors::addLocalKeyMonitor(std::function<bool(const KeyEvent&)> handler) {
    if (!handler || !local_.add) return std::nullopt;
    const MonitorToken token = ++next_;
    if (!local_.add(token, std::move(handler))) return std::nullopt;
    localTokens_[token] = true;
    return token;
}

void X11EventMonitors::removeMonitor(MonitorToken token) {
    if (localTokens_.erase(token)) {
        if (local_.remove) local_.remove(token);
        return;
    }
    if (!global_.erase(token)) return;
    if (global_.empty() && selected_) selectRawEvents(false);
}

std::optional<X11EventMonitors::PointerState> X11EventMonitors::queryPointer() {
    if (duringDelivery_) return duringDelivery_;
    const double t = conn_.defaultTimeout;
    auto r = conn_.reply<xcb_query_pointer_reply_t>(xcb_query_pointer(conn_.raw(), conn_.root()).sequence, t);
    if (!r) return std::nullopt;
    const auto o = screens_.origin();
    return PointerState{{double(r->root_x - o.x), double(o.height - (r->root_y - o.y))},
                        modifierFlagsForXState(r->mask)};
}

Point X11EventMonitors::mouseLocation() {
    auto p = queryPointer();
    return p ? p->cocoa : Point{};
}

std::uint64_t X11EventMonitors::modifierFlags() {
    auto p = queryPointer();
    return p ? p->flags : 0;
}

void X11EventMonitors::onEvent(const xcb_generic_event_t& ev) {
    if ((ev.response_type & 0x7f) != XCB_GE_GENERIC || !selected_) return;
    const auto& ge = reinterpret_cast<const xcb_ge_generic_event_t&>(ev);
    if (ge.extension != conn_.xinput.opcode) return;
    const auto& raw = reinterpret_cast<const xcb_input_raw_button_press_event_t&>(ev);
    switch (ge.event_type) {
        case XCB_INPUT_RAW_BUTTON_PRESS:
            if (raw.detail != kLeftButton) return;
            leftDown_ = true;
            selectMotion(true);
            conn_.post([this] { deliver(MouseEventType::leftMouseDown); });
            break;
        case XCB_INPUT_RAW_BUTTON_RELEASE:
            if (raw.detail != kLeftButton || !leftDown_) return;
            leftDown_ = false;
            selectMotion(false);
            conn_.post([this] { deliver(MouseEventType::leftMouseUp); });
            break;
        case XCB_INPUT_RAW_MOTION:
            ++rawMotions_;
            // Motions queued faster than they are handled fold into one: each delivery asks
            // for the pointer as it is then.
            if (!leftDown_ || dragPending_) return;
            dragPending_ = true;
            conn_.post([this] {
                dragPending_ = false;
                deliver(MouseEventType::leftMouseDragged);
            });
            break;
        default:
            break;
    }
}

void X11EventMonitors::deliver(MouseEventType type) {
    std::vector<MonitorToken> due;
    for (const auto& [token, m] : global_)
        if (m.first == type) due.push_back(token);
    if (due.empty()) return;
    const auto outer = std::exchange(duringDelivery_, std::nullopt);
    const auto state = queryPointer();
    if (!state) {
        duringDelivery_ = outer;
        return;
    }
    MouseEvent event{type, state->flags, state->cocoa};
    // Handlers asking for the pointer get the state this event was made with.
    duringDelivery_ = state;
    for (MonitorToken token : due) {
        auto it = global_.find(token);
        if (it == global_.end()) continue;
        auto handler = it->second.second;
        handler(event);
    }
    duringDelivery_ = outer;
}

}  // namespace mavelorn::x11
