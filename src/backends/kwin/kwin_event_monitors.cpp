// SPDX-License-Identifier: MIT
// Move notices become mouse events in Cocoa space, delivered in the order KWin sent them.
#include "backends/kwin/kwin_event_monitors.h"

#include "backends/kwin/kwin_screens.h"

namespace mavelorn::kwin {

std::optional<MonitorToken> KWinEventMonitors::addGlobalMonitor(MouseEventType type,
                                                                std::function<void(const MouseEvent&)> handler) {
    if (!handler) return std::nullopt;
    const MonitorToken t = ++next_;
    monitors_[t] = {type, std::move(handler)};
    return t;
}

std::optional<MonitorToken> KWinEventMonitors::addLocalKeyMonitor(std::function<bool(const KeyEvent&)> handler) {
    if (!handler) return std::nullopt;
    const MonitorToken t = ++next_;
    if (!keys_.add(t, std::move(handler))) return std::nullopt;
    return t;
}

void KWinEventMonitors::removeMonitor(MonitorToken token) {
    monitors_.erase(token);
    keys_.remove(token);
}

Point KWinEventMonitors::mouseLocation() {
    // While an event is delivered, the pointer is where that event says, not where later reports
    // have moved it since.
    return link_.read([&](const Mirror& m) { return Space::of(m).toCocoa(delivering_.value_or(m.cursor())); });
}

void KWinEventMonitors::noticed(const Notice& n) {
    MouseEventType type;
    switch (n.kind) {
        case Notice::moveStart:
            type = MouseEventType::leftMouseDown;
            break;
        case Notice::moveStep:
            type = MouseEventType::leftMouseDragged;
            break;
        case Notice::moveEnd:
            type = MouseEventType::leftMouseUp;
            break;
        default:
            return;
    }
    MouseEvent e;
    e.type = type;
    e.locationInCocoa = link_.read([&](const Mirror& m) { return Space::of(m).toCocoa(n.cursor); });
    std::vector<std::function<void(const MouseEvent&)>> due;
    for (const auto& [t, m] : monitors_)
        if (m.first == type) due.push_back(m.second);
    delivering_ = n.cursor;
    for (const auto& h : due) h(e);
    delivering_.reset();
}

}  // namespace mavelorn::kwin
