// SPDX-License-Identifier: MIT
// The managed client windows: their ids, what each says of itself, and the notices their coming
// and going gives.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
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

// A change of the client list costs a read of the list and of the windows that came; what a
// window says of itself (owner, class, kind, struts) is kept until it changes it.
class ClientTracker {
public:
    // What this connection selects on the root: its properties, its own size (monitors), and
    // every top-level window's changes, which carry the clients inside them along.
    static constexpr std::uint32_t rootEvents =
        XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;

    explicit ClientTracker(Connection& conn);
    ClientTracker(const ClientTracker&) = delete;
    ClientTracker& operator=(const ClientTracker&) = delete;

    // The id of a window, tracking it from now on: (counter << 32) | XID, with a counter assigned
    // when the window is first seen, so a later window with a reused XID never shares an id with
    // an old one.
    WindowId idFor(xcb_window_t window);
    // The window of an id while that very window exists; absent for anything else.
    std::optional<xcb_window_t> windowOf(WindowId id) const;

    // Catches up with the server and does the work its events left (the list, the focus) now,
    // rather than when the event loop comes to it.
    void refresh(double timeout);
    // The client list in its order (the order the windows came), up to date; empty when the
    // window manager gives none.
    const std::vector<std::pair<WindowId, xcb_window_t>>& clients(double timeout);
    // The XIDs of the same.
    std::vector<xcb_window_t> clientList(double timeout);
    // The managed clients top first, in the order the server stacks their frames: the window
    // manager's stacking list says which windows there are, not always in which order. Absent
    // when there is no list (no window manager, or no answer).
    std::optional<std::vector<xcb_window_t>> stackingTopFirst(double timeout);
    xcb_window_t activeWindow(double timeout);
    std::optional<std::uint32_t> currentDesktop(double timeout);

    // The child of the root that holds a client (its frame, or itself); none when not found.
    xcb_window_t topLevelOf(xcb_window_t client, double timeout);
    // Owner, kept per window once read.
    std::optional<Pid> pidOf(xcb_window_t window, double timeout);
    // The struts of the clients that reserve edges.
    std::vector<Strut> struts(double timeout);

    // Running applications of the client list, in the order of their first window.
    std::vector<RunningApp> applications(double timeout);
    std::optional<RunningApp> application(Pid pid, double timeout);

    // Told about every change, from the event loop: observers only queue their deliveries.
    void observe(std::function<void(const ClientChange&)> observer) { observers_.push_back(std::move(observer)); }
    // Told when the struts of the clients, the work area or the current desktop changed.
    void onStrutsChanged(std::function<void()> f) { strutsChanged_.push_back(std::move(f)); }
    // Told when _NET_CURRENT_DESKTOP changes: another workspace shows.
    void onDesktopChanged(std::function<void()> f) { desktopChanged_.push_back(std::move(f)); }
    void onForgotten(std::function<void(WindowId)> f) { forgotten_.push_back(std::move(f)); }

    // Number of geometry reports and of property changes seen for a window so far.
    std::uint64_t configureCount(xcb_window_t window) const;
    std::uint64_t propertyCount(xcb_window_t window) const;
    // A geometry report reached the backend after the server carried out the request of this
    // sequence (reports carry the sequence of the last request the server had done).
    bool configuredSince(xcb_window_t window, unsigned int sequence) const;

    // Windows something is kept of, for tests of what stays once windows went.
    std::size_t tracked() const { return tracked_.size() + gone_.size(); }
    // Windows whose facts were read so far, for tests of what a change of the list costs.
    std::uint64_t factsRead() const { return factsRead_; }

private:
    // What a client window says of itself, as last read.
    struct Said {
        bool read = false;  // read at least once
        bool stale = true;  // changed since (or never read)
        std::optional<Pid> pid;
        std::string wmClass, wmInstance;
        bool application = true;  // not a panel or the desktop
        std::optional<Strut> strut;
    };
    struct Tracked {
        std::uint32_t counter = 0;
        unsigned int since = 0;  // sequence of the request that started the tracking
        std::optional<Pid> pid;
        bool pidRead = false;
        std::uint64_t configures = 0;
        unsigned int lastConfigure = 0;  // sequence the last geometry report carried
        std::uint64_t properties = 0;
        xcb_window_t topLevel = XCB_WINDOW_NONE;  // the child of the root that holds it, once known
        bool listed = false;                      // in the client list as last seen
        Said said;
    };
    // Finds (and keeps) the top-level ancestor of each of these windows, a level per round trip.
    void findTopLevels(const std::vector<xcb_window_t>& windows, double timeout);

    void onEvent(const xcb_generic_event_t& ev);
    void forget(xcb_window_t window);
    void schedule();
    void clientListChanged(double timeout);
    void activeChanged(double timeout);
    // Reads what the windows say of themselves where it is not known or changed.
    bool readSaid(const std::vector<xcb_window_t>& windows, double timeout);
    std::map<Pid, RunningApp> appsNow() const;
    std::optional<std::vector<xcb_window_t>> readClientList(double timeout);
    void notify(const ClientChange& change);

    Connection& conn_;
    std::unordered_map<xcb_window_t, Tracked> tracked_;
    // Windows destroyed that the window manager may still list for a while (it takes them out
    // one by one): they are never tracked or read again, until the list lets them go or their
    // XID is made anew.
    std::unordered_set<xcb_window_t> gone_;
    std::uint32_t nextCounter_ = 0;
    std::uint64_t factsRead_ = 0;
    // The client list as last seen, by id, in its order.
    std::vector<std::pair<WindowId, xcb_window_t>> snapshot_;
    std::map<Pid, RunningApp> apps_;
    std::optional<Pid> activePid_;
    WindowId activeId_ = 0;
    // Events leave the work for one pass from the event loop, however many of them came.
    bool listDirty_ = true, activeDirty_ = true, scheduled_ = false;
    bool strutsGone_ = false;  // a window that reserved edges was destroyed
    std::vector<std::function<void(const ClientChange&)>> observers_;
    std::vector<std::function<void()>> strutsChanged_;
    std::vector<std::function<void()>> desktopChanged_;
    std::vector<std::function<void(WindowId)>> forgotten_;
};

}  // namespace mavelorn::x11
