// SPDX-License-Identifier: MIT
// The managed client windows: their ids, owners, and the notices their coming and going gives.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "backends/x11/connection.h"
#include "backends/x11/window_facts.h"
#include "seams/apps.h"
#include "seams/windows.h"

namespace mavelorn::x11 {

struct ClientChange {
    enum Kind {
        launched,    // app: its first window came
        activated,   // app: one of its windows took the focus
        terminated,  // app: its last window went
        came,        // window: it entered the client list
        went,        // window: it left the client list
        focused      // window: it took the focus (0: none has it)
    } kind = launched;
    RunningApp app;                // as last seen (also for terminated)
    WindowId window = 0;           // for came, went and focused
    xcb_window_t xid = 0;          // the same, as the server names it (0 for none)
    std::optional<Pid> windowPid;  // whose window it is, where known
};

class ClientTracker {
public:
    explicit ClientTracker(Connection& conn);
    ClientTracker(const ClientTracker&) = delete;
    ClientTracker& operator=(const ClientTracker&) = delete;

    // The id of a window, tracking it from now on: (counter << 32) | XID, with a counter assigned
    // when the window is first seen, so a later window with a reused XID never shares an id with
    // an old one.
    WindowId idFor(xcb_window_t window);
    // The window of an id while that very window exists; absent for anything else.
    std::optional<xcb_window_t> windowOf(WindowId id) const;

    // Fresh from the server; empty when unreadable.
    std::vector<xcb_window_t> clientList(double timeout);
    // The managed clients top first, in the order the server stacks their frames: the window
    // manager's stacking list says which windows there are, not always in which order. Absent
    // when there is no list (no window manager, or no answer).
    std::optional<std::vector<xcb_window_t>> stackingTopFirst(double timeout);
    xcb_window_t activeWindow(double timeout);
    std::optional<std::uint32_t> currentDesktop(double timeout);

    // Owner, remembered per window once read.
    std::optional<Pid> pidOf(xcb_window_t window, double timeout);

    // Running applications computed from the current client list, in the order of their
    // first window.
    std::vector<RunningApp> applications(double timeout);
    // The running application of one process, from its own windows only.
    std::optional<RunningApp> application(Pid pid, double timeout);

    // Told about every change, during the event pump: observers only queue their deliveries.
    void observe(std::function<void(const ClientChange&)> observer) { observers_.push_back(std::move(observer)); }
    // Told when a tracked window reports a new geometry or a strut change, during the pump.
    void onConfigured(std::function<void(xcb_window_t)> f) { configured_.push_back(std::move(f)); }
    void onStrutsChanged(std::function<void()> f) { strutsChanged_.push_back(std::move(f)); }
    void onForgotten(std::function<void(WindowId)> f) { forgotten_.push_back(std::move(f)); }

    // Number of geometry reports and of property changes seen for a window so far.
    std::uint64_t configureCount(xcb_window_t window) const;
    std::uint64_t propertyCount(xcb_window_t window) const;
    // A geometry report reached the backend after the server carried out the request of this
    // sequence (reports carry the sequence of the last request the server had done).
    bool configuredSince(xcb_window_t window, unsigned int sequence) const;

private:
    struct Tracked {
        std::uint32_t counter = 0;
        unsigned int since = 0;  // sequence of the request that started the tracking
        std::optional<Pid> pid;
        bool pidRead = false;
        std::uint64_t configures = 0;
        unsigned int lastConfigure = 0;  // sequence the last geometry report carried
        std::uint64_t properties = 0;
        xcb_window_t topLevel = XCB_WINDOW_NONE;  // the child of the root that holds it, once known
    };
    // Finds (and keeps) the top-level ancestor of each of these windows, a level per round trip.
    void findTopLevels(const std::vector<xcb_window_t>& windows, double timeout);

    void onEvent(const xcb_generic_event_t& ev);
    void forget(xcb_window_t window);
    void clientListChanged();
    void activeChanged();
    std::map<Pid, RunningApp> appsOf(const std::vector<xcb_window_t>& clients, const std::vector<ClientFacts>& facts);
    void notify(const ClientChange& change);

    Connection& conn_;
    std::unordered_map<xcb_window_t, Tracked> tracked_;
    std::uint32_t nextCounter_ = 0;
    // The client list as last seen, by id, in its order.
    std::vector<std::pair<WindowId, xcb_window_t>> snapshot_;
    std::map<Pid, RunningApp> apps_;
    std::optional<Pid> activePid_;
    WindowId activeId_ = 0;
    std::vector<std::function<void(const ClientChange&)>> observers_;
    std::vector<std::function<void(xcb_window_t)>> configured_;
    std::vector<std::function<void()>> strutsChanged_;
    std::vector<std::function<void(WindowId)>> forgotten_;
};

}  // namespace mavelorn::x11
