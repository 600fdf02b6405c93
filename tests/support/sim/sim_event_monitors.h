// SPDX-License-Identifier: MIT
// Simulated EventMonitors: tests deliver key presses and mouse events and see who got them.
#pragma once

#include <functional>
#include <map>

#include "seams/event_monitors.h"

namespace mavelorn::sim {

class SimEventMonitors : public EventMonitors {
public:
    std::optional<MonitorToken> addGlobalMonitor(MouseEventType type,
                                                 std::function<void(const MouseEvent&)> handler) override;
    std::optional<MonitorToken> addLocalKeyMonitor(std::function<bool(const KeyEvent&)> handler) override;
    void removeMonitor(MonitorToken token) override;
    Point mouseLocation() override { return pointer; }
    std::uint64_t modifierFlags() override { return flags; }

    // A key press in one of the program's windows: each local monitor in turn may swallow it.
    // True when it reaches the window.
    bool pressKey(const KeyEvent& event);
    // A mouse event of another application, seen by every global monitor of its type.
    void sendMouse(const MouseEvent& event);

    std::size_t localKeyMonitorCount() const { return keyMonitors_.size(); }
    std::size_t globalMonitorCount() const { return mouseMonitors_.size(); }

    Point pointer;            // Cocoa space
    std::uint64_t flags = 0;  // ModifierFlag bits held now
    bool refuseGlobal = false;

private:
    struct MouseMonitor {
        MouseEventType type;
        std::function<void(const MouseEvent&)> handler;
    };
    std::map<MonitorToken, std::function<bool(const KeyEvent&)>> keyMonitors_;
    std::map<MonitorToken, MouseMonitor> mouseMonitors_;
    MonitorToken last_ = 0;
};

}  // namespace mavelorn::sim
