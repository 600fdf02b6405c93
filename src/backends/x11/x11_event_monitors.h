// SPDX-License-Identifier: MIT
// Global left-button monitors from XInput2 raw events; pointer and modifiers from the server.
#pragma once

#include <xcb/xcb.h>

#include <functional>
#include <map>
#include <optional>

#include "backends/x11/connection.h"
#include "backends/x11/x11_screens.h"
#include "seams/event_monitors.h"

namespace mavelorn::x11 {

// Where key presses of the program's own windows come from (the toolkit's event filter).
struct LocalKeySource {
    std::function<bool(MonitorToken, std::function<bool(const KeyEvent&)>)> add;
    std::function<void(MonitorToken)> remove;
};

class X11EventMonitors : public EventMonitors {
public:
    X11EventMonitors(Connection& conn, X11Screens& screens, LocalKeySource local = {});
    ~X11EventMonitors() override;

    std::optional<MonitorToken> addGlobalMonitor(MouseEventType type,
                                                 std::function<void(const MouseEvent&)> handler) override;
    std::optional<MonitorToken> addLocalKeyMonitor(std::function<bool(const KeyEvent&)> handler) override;
    void removeMonitor(MonitorToken token) override;
    Point mouseLocation() override;
    std::uint64_t modifierFlags() override;

    // Raw motion events that reached the backend so far, for tests and benchmarks.
    std::uint64_t rawMotions() const { return rawMotions_; }

private:
    struct PointerState {
        Point cocoa;
        std::uint64_t flags = 0;
    };
    std::optional<PointerState> queryPointer();
    bool selectRawEvents(bool on);
    // Raw motion is asked for only while the left button is down, so moving the mouse around
    // wakes the program not at all; sent from the listener without waiting for the answer.
    void selectMotion(bool on);
    void onEvent(const xcb_generic_event_t& ev);
    void deliver(MouseEventType type);

    Connection& conn_;
    X11Screens& screens_;
    LocalKeySource local_;
    bool versionAnnounced_ = false;
    bool selected_ = false;
    bool leftDown_ = false;
    std::uint64_t rawMotions_ = 0;
    bool dragPending_ = false;
    std::map<MonitorToken, std::pair<MouseEventType, std::function<void(const MouseEvent&)>>> global_;
    std::map<MonitorToken, bool> localTokens_;
    MonitorToken next_ = 0;
    std::optional<PointerState> duringDelivery_;
};

}  // namespace mavelorn::x11
