// SPDX-License-Identifier: MIT
// The global left-button monitors from KWin's interactive moves; the pointer as the bridge saw it.
#pragma once

#include <map>

#include "backends/kwin/kwin_link.h"
#include "backends/qt/qt_key_monitor.h"
#include "seams/event_monitors.h"

namespace mavelorn::kwin {

class KWinEventMonitors : public EventMonitors {
public:
    explicit KWinEventMonitors(Link& link) : link_(link) {}

    // A move's start stands for the press, its steps for the drags, its end for the release:
    // KWin shows no other window's clicks to a client.
    std::optional<MonitorToken> addGlobalMonitor(MouseEventType type,
                                                 std::function<void(const MouseEvent&)> handler) override;
    std::optional<MonitorToken> addLocalKeyMonitor(std::function<bool(const KeyEvent&)> handler) override;
    void removeMonitor(MonitorToken token) override;
    Point mouseLocation() override;
    // KWin tells scripts nothing of the keys held: no flags are ever reported.
    std::uint64_t modifierFlags() override { return 0; }
    bool showsModifiersWhileMoving() const override { return false; }

    void noticed(const Notice& n);

private:
    Link& link_;
    std::map<MonitorToken, std::pair<MouseEventType, std::function<void(const MouseEvent&)>>> monitors_;
    qt::QtKeyMonitor keys_;
    MonitorToken next_ = 0;
    std::optional<Point> delivering_;  // the pointer of the event being delivered, global
};

}  // namespace mavelorn::kwin
