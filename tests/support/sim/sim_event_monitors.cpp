// SPDX-License-Identifier: MIT
// Delivery of simulated key and mouse events to the installed monitors.
#include "support/sim/sim_event_monitors.h"

#include <vector>

namespace mavelorn::sim {

std::optional<MonitorToken> SimEventMonitors::addGlobalMonitor(MouseEventType type,
                                                               std::function<void(const MouseEvent&)> handler) {
    if (refuseGlobal) return std::nullopt;
    const MonitorToken t = ++last_;
    mouseMonitors_[t] = {type, std::move(handler)};
    return t;
}

std::optional<MonitorToken> SimEventMonitors::addLocalKeyMonitor(std::function<bool(const KeyEvent&)> handler) {
    const MonitorToken t = ++last_;
    keyMonitors_[t] = std::move(handler);
    return t;
}

void SimEventMonitors::removeMonitor(MonitorToken token) {
    keyMonitors_.erase(token);
    mouseMonitors_.erase(token);
}

bool SimEventMonitors::pressKey(const KeyEvent& event) {
    // Newest monitor first; a handler may remove monitors, so walk over a copy of the tokens.
    std::vector<MonitorToken> order;
    for (auto it = keyMonitors_.rbegin(); it != keyMonitors_.rend(); ++it) order.push_back(it->first);
    for (MonitorToken t : order) {
        auto it = keyMonitors_.find(t);
        if (it == keyMonitors_.end()) continue;
        auto handler = it->second;  // the handler may remove its own monitor
        if (!handler(event)) return false;
    }
    return true;
}

void SimEventMonitors::sendMouse(const MouseEvent& event) {
    std::vector<std::function<void(const MouseEvent&)>> due;
    for (auto& [t, m] : mouseMonitors_)
        if (m.type == event.type) due.push_back(m.handler);
    for (auto& h : due) h(event);
}

}  // namespace mavelorn::sim
