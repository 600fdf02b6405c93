// SPDX-License-Identifier: MIT
// Screens from RandR monitors, with usable areas from panel struts and the work area; root
// coordinates are the desktop's.
#pragma once

#include <xcb/xcb.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backends/x11/client_tracker.h"
#include "backends/x11/connection.h"
#include "backends/x11/props.h"
#include "seams/screens.h"
#include "seams/workspaces.h"

namespace mavelorn::x11 {

// The workspace from _NET_CURRENT_DESKTOP, read once per change.
class X11Workspaces : public Workspaces {
public:
    X11Workspaces(Connection& conn, ClientTracker& tracker);
    std::optional<int> current() override;
    void subscribe(std::function<void()> changed) override { handlers_.push_back(std::move(changed)); }

private:
    Connection& conn_;
    ClientTracker& tracker_;
    std::optional<std::optional<int>> known_;  // the last reading, until the property changes
    std::vector<std::function<void()>> handlers_;
};

class X11Screens : public Screens {
public:
    X11Screens(Connection& conn, ClientTracker& tracker);

    std::vector<Screen> screens() const override;
    // Told once per burst of monitor events, and when a usable area changed, from the event loop.
    void subscribe(std::function<void()> changed) override;

    struct Monitor {
        std::uint64_t id = 0;
        std::string name;  // the monitor's name atom as text; empty without RandR
        XRect rect;        // root coordinates
        XRect usable;      // root coordinates
    };
    // Primary first; one monitor covering the root when RandR gives none.
    std::vector<Monitor> monitors() const;

    // The part of a monitor that lies on the root window; absent when none does, since no window
    // placed there could be seen.
    static std::optional<XRect> onRoot(const XRect& monitor, int rootW, int rootH);

private:
    struct Reserved {
        std::vector<Strut> struts;
        std::optional<XRect> workArea;
    };
    const Reserved& reserved() const;
    XRect usableArea(const XRect& monitor, int rootW, int rootH, const Reserved& r) const;
    // The window manager's work area where it can speak for each monitor: one rectangle for the
    // whole desktop (as _NET_WORKAREA is) says nothing reliable about one of several monitors.
    static std::optional<XRect> workAreaFor(const Reserved& r, std::size_t monitorCount);

    struct Layout {
        std::vector<Monitor> monitors;  // without usable areas
        int rootW = 0, rootH = 0;
    };
    Layout layout() const;

    // Monitors changed: the subscribers are told, once per burst.
    void changed();
    // Struts or the work area changed: the subscribers are told if a usable area did.
    void reservedChanged();
    std::vector<XRect> usableAreas() const;
    // Names of monitor atoms, asked once each: atoms live as long as the server.
    bool nameMonitors(std::vector<Monitor>& monitors, double timeout) const;

    Connection& conn_;
    ClientTracker& tracker_;
    mutable std::map<std::uint32_t, std::string> names_;
    std::vector<std::function<void()>> subscribers_;
    bool changePosted_ = false;
    bool checkPosted_ = false;
    std::vector<XRect> lastUsable_;  // as the subscribers last heard of them
    mutable std::optional<Reserved> reserved_;
    mutable std::optional<Layout> layout_;  // until the root or RandR reports a change
};

}  // namespace mavelorn::x11
