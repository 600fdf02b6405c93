// SPDX-License-Identifier: MIT
// Window ids, owners and application notices, kept from the window manager's client list.
#include "backends/x11/client_tracker.h"

#include <algorithm>
#include <set>
#include <utility>

namespace mavelorn::x11 {

namespace {
constexpr std::uint8_t kBadWindow = 3;
constexpr std::uint8_t kChangeWindowAttributes = 2;
}  // namespace

ClientTracker::ClientTracker(Connection& conn) : conn_(conn) {
    const std::uint32_t mask = rootEvents;
    const unsigned int since =
        xcb_change_window_attributes(conn_.raw(), conn_.root(), XCB_CW_EVENT_MASK, &mask).sequence;
    conn_.watched(conn_.root(), since);
    conn_.topLevelsWatched(since);
    conn_.addListener([this](const xcb_generic_event_t& ev) { onEvent(ev); });
    // The windows there are now are there from the start: no notices for them.
    const double t = conn_.defaultTimeout;
    if (const auto clients = readClientList(t)) {
        for (xcb_window_t w : *clients)
            if (const WindowId id = idFor(w)) {
                snapshot_.emplace_back(id, w);
                tracked_[w].listed = true;
            }
        readSaid(*clients, t);
        listDirty_ = false;
    }
    apps_ = appsNow();
    if (xcb_window_t a = activeWindow(t)) {
        activePid_ = pidOf(a, t);
        activeId_ = idFor(a);
    }
    activeDirty_ = false;
}

WindowId ClientTracker::idFor(xcb_window_t window) {
    // The root is no window of the seam (and its own events stay as selected).
    if (window == XCB_WINDOW_NONE || window == conn_.root() || gone_.count(window)) return 0;
    auto it = tracked_.find(window);
    if (it == tracked_.end()) {
        Tracked t;
        t.counter = ++nextCounter_;
        // Destruction, geometry and struts of the window reach the tracker from now on.
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
        t.since = xcb_change_window_attributes(conn_.raw(), window, XCB_CW_EVENT_MASK, &mask).sequence;
        conn_.watched(window, t.since);
        conn_.geometryWatched(window);
        conn_.flush();
        it = tracked_.emplace(window, t).first;
    }
    return (static_cast<std::uint64_t>(it->second.counter) << 32) | window;
}

std::optional<xcb_window_t> ClientTracker::windowOf(WindowId id) const {
    const auto window = static_cast<xcb_window_t>(id & 0xffffffffu);
    const auto counter = static_cast<std::uint32_t>(id >> 32);
    if (!window || !counter) return std::nullopt;
    auto it = tracked_.find(window);
    if (it == tracked_.end() || it->second.counter != counter) return std::nullopt;
    return window;
}

std::uint64_t ClientTracker::configureCount(xcb_window_t window) const {
    auto it = tracked_.find(window);
    return it == tracked_.end() ? 0 : it->second.configures;
}

bool ClientTracker::configuredSince(xcb_window_t window, unsigned int sequence) const {
    auto it = tracked_.find(window);
    return it != tracked_.end() && it->second.configures > 0 &&
           static_cast<int>(it->second.lastConfigure - sequence) >= 0;
}

std::uint64_t ClientTracker::propertyCount(xcb_window_t window) const {
    auto it = tracked_.find(window);
    return it == tracked_.end() ? 0 : it->second.properties;
}

std::optional<std::vector<xcb_window_t>> ClientTracker::readClientList(double timeout) {
    PropertyBatch b(conn_, timeout);
    const auto i = b.add(conn_.root(), conn_.atom(Atom::_NET_CLIENT_LIST));
    b.run();
    // Events sent before this answer (a destroyed window whose XID came back) are queued by
    // now; handling them first keeps a reused XID from inheriting the old window's id.
    conn_.pump(false);
    const Property& p = b.get(i);
    if (!p.answered) return std::nullopt;
    if (!p.present || p.format != 32) return std::vector<xcb_window_t>{};
    return std::vector<xcb_window_t>(p.longs.begin(), p.longs.end());
}

void ClientTracker::refresh(double timeout) {
    const Connection::Fresh fresh(conn_, timeout);
    // A silent server leaves the work for the next time.
    if (!fresh) return;
    if (listDirty_) clientListChanged(timeout);
    if (activeDirty_) activeChanged(timeout);
}

void ClientTracker::schedule() {
    if (scheduled_) return;
    scheduled_ = true;
    conn_.post([this] {
        scheduled_ = false;
        refresh(conn_.defaultTimeout);
    });
}

const std::vector<std::pair<WindowId, xcb_window_t>>& ClientTracker::clients(double timeout) {
    refresh(timeout);
    return snapshot_;
}

std::vector<xcb_window_t> ClientTracker::clientList(double timeout) {
    std::vector<xcb_window_t> out;
    for (const auto& [id, w] : clients(timeout)) out.push_back(w);
    return out;
}

std::optional<std::vector<xcb_window_t>> ClientTracker::stackingTopFirst(double timeout) {
    const Deadline deadline(timeout);
    const Connection::Fresh fresh(conn_, timeout);
    if (!fresh) return std::nullopt;
    PropertyBatch b(conn_, timeout);
    const auto i = b.add(conn_.root(), conn_.atom(Atom::_NET_CLIENT_LIST_STACKING));
    // The order of the root's children is kept from its events.
    const std::vector<xcb_window_t>* kept = conn_.trusted() ? conn_.cachedRootChildren() : nullptr;
    std::optional<xcb_query_tree_cookie_t> tree;
    if (!kept) tree = xcb_query_tree(conn_.raw(), conn_.root());
    b.run();
    std::vector<xcb_window_t> children;
    bool haveChildren = kept != nullptr;
    if (kept) {
        children = *kept;
    } else if (auto r = conn_.reply<xcb_query_tree_reply_t>(tree->sequence, deadline)) {
        const xcb_window_t* kids = xcb_query_tree_children(r.get());
        children.assign(kids, kids + xcb_query_tree_children_length(r.get()));
        haveChildren = true;
        conn_.keepRootChildren(tree->sequence, children);
    }
    conn_.pump(false);
    const Property& p = b.get(i);
    if (!p.present || p.format != 32) return std::nullopt;
    // The list as the window manager writes it, bottom first by the standard.
    std::vector<xcb_window_t> listed(p.longs.begin(), p.longs.end());
    std::erase_if(listed, [&](xcb_window_t w) { return gone_.count(w) != 0; });
    if (!haveChildren) return std::vector<xcb_window_t>(listed.rbegin(), listed.rend());
    for (xcb_window_t w : listed) idFor(w);
    findTopLevels(listed, deadline.left());
    std::unordered_map<xcb_window_t, int> height;  // of each child of the root, 0 at the bottom
    for (std::size_t k = 0; k < children.size(); ++k) height[children[k]] = static_cast<int>(k);
    auto heightOf = [&](xcb_window_t w) {
        auto t = tracked_.find(w);
        if (t == tracked_.end()) return -1;
        auto h = height.find(t->second.topLevel);
        return h == height.end() ? -1 : h->second;
    };
    // Top first; windows of one frame (tabs) and windows not found keep the list's order.
    std::vector<xcb_window_t> out(listed.rbegin(), listed.rend());
    std::stable_sort(out.begin(), out.end(), [&](xcb_window_t a, xcb_window_t b) { return heightOf(a) > heightOf(b); });
    return out;
}

void ClientTracker::findTopLevels(const std::vector<xcb_window_t>& windows, double timeout) {
    const Deadline deadline(timeout);
    // Each client climbs from itself towards the root, all of them a level at a time.
    std::vector<std::pair<xcb_window_t, xcb_window_t>> climbing;  // client, window reached
    for (xcb_window_t w : windows)
        if (auto t = tracked_.find(w); t != tracked_.end() && !t->second.topLevel) climbing.emplace_back(w, w);
    for (int level = 0; !climbing.empty() && level < 8; ++level) {
        std::vector<xcb_query_tree_cookie_t> cookies;
        for (const auto& [client, at] : climbing) cookies.push_back(xcb_query_tree(conn_.raw(), at));
        std::vector<std::pair<xcb_window_t, xcb_window_t>> next;
        for (std::size_t k = 0; k < climbing.size(); ++k) {
            auto r = conn_.reply<xcb_query_tree_reply_t>(cookies[k].sequence, deadline);
            if (!r) continue;  // gone, or no answer in time: looked for again next time
            const auto [client, at] = climbing[k];
            if (r->parent == conn_.root()) {
                if (auto t = tracked_.find(client); t != tracked_.end()) t->second.topLevel = at;
            } else if (r->parent != XCB_WINDOW_NONE) {
                next.emplace_back(client, r->parent);
            }
        }
        climbing = std::move(next);
    }
}

xcb_window_t ClientTracker::topLevelOf(xcb_window_t client, double timeout) {
    findTopLevels({client}, timeout);
    auto it = tracked_.find(client);
    return it == tracked_.end() ? xcb_window_t(XCB_WINDOW_NONE) : it->second.topLevel;
}

xcb_window_t ClientTracker::activeWindow(double timeout) {
    PropertyBatch b(conn_, timeout);
    const auto i = b.add(conn_.root(), conn_.atom(Atom::_NET_ACTIVE_WINDOW), 1);
    b.run();
    conn_.pump(false);
    return b.get(i).first().value_or(XCB_WINDOW_NONE);
}

std::optional<std::uint32_t> ClientTracker::currentDesktop(double timeout) {
    PropertyBatch b(conn_, timeout);
    const auto i = b.add(conn_.root(), conn_.atom(Atom::_NET_CURRENT_DESKTOP), 1);
    b.run();
    return b.get(i).first();
}

std::optional<Pid> ClientTracker::pidOf(xcb_window_t window, double timeout) {
    if (auto it = tracked_.find(window); it != tracked_.end() && it->second.pidRead) return it->second.pid;
    auto facts = readFacts(conn_, {window}, 0, timeout);
    if (!facts[0].exists) return std::nullopt;
    // A window without an owner stays so until it names one (a property change).
    if (auto it = tracked_.find(window); it != tracked_.end()) {
        it->second.pid = facts[0].pid;
        it->second.pidRead = true;
    }
    return facts[0].pid;
}

bool ClientTracker::readSaid(const std::vector<xcb_window_t>& windows, double timeout) {
    std::vector<xcb_window_t> due;
    for (xcb_window_t w : windows)
        if (auto it = tracked_.find(w); it != tracked_.end() && it->second.said.stale) due.push_back(w);
    if (due.empty()) return false;
    factsRead_ += due.size();
    const auto facts = readFacts(conn_, due, Facts::identity | Facts::kind | Facts::struts, timeout);
    // Their frames are known before anyone asks for the stacking order.
    findTopLevels(due, timeout);
    bool strutsMoved = false;
    for (std::size_t i = 0; i < due.size(); ++i) {
        const ClientFacts& f = facts[i];
        auto it = tracked_.find(due[i]);
        // Unanswered: what was known stands, and it is asked again next time.
        if (!f.exists || it == tracked_.end()) continue;
        Said& s = it->second.said;
        strutsMoved = strutsMoved || s.strut != f.strut;
        s.read = true;
        s.stale = false;
        s.pid = f.pid;
        s.wmClass = f.wmClass.value_or("");
        s.wmInstance = f.wmInstance.value_or("");
        s.application = isApplicationKind(kindOf(conn_, f));
        s.strut = f.strut;
        it->second.pid = f.pid;
        it->second.pidRead = true;
    }
    return strutsMoved;
}

std::vector<Strut> ClientTracker::struts(double timeout) {
    refresh(timeout);
    std::vector<Strut> out;
    for (const auto& [id, w] : snapshot_)
        if (auto it = tracked_.find(w); it != tracked_.end() && it->second.said.strut)
            out.push_back(*it->second.said.strut);
    return out;
}

std::map<Pid, RunningApp> ClientTracker::appsNow() const {
    std::map<Pid, RunningApp> apps;
    for (const auto& [id, w] : snapshot_) {
        auto it = tracked_.find(w);
        if (it == tracked_.end()) continue;
        const Said& s = it->second.said;
        // A process with panels or a desktop alone is part of the desktop, not an application.
        if (!s.read || !s.pid || !s.application) continue;
        auto [app, fresh] = apps.try_emplace(*s.pid);
        if (fresh) app->second.pid = *s.pid;
        if (app->second.appClass.empty() && !s.wmClass.empty()) {
            app->second.appClass = s.wmClass;
            app->second.instance = s.wmInstance;
            app->second.name = s.wmClass;
        }
    }
    return apps;
}

std::vector<RunningApp> ClientTracker::applications(double timeout) {
    refresh(timeout);
    std::vector<RunningApp> out;
    std::set<Pid> seen;
    for (const auto& [id, w] : snapshot_) {
        auto it = tracked_.find(w);
        if (it == tracked_.end() || !it->second.said.pid) continue;
        const Pid pid = *it->second.said.pid;
        if (auto app = apps_.find(pid); app != apps_.end() && seen.insert(pid).second) out.push_back(app->second);
    }
    return out;
}

std::optional<RunningApp> ClientTracker::application(Pid pid, double timeout) {
    refresh(timeout);
    auto it = apps_.find(pid);
    if (it == apps_.end()) return std::nullopt;
    return it->second;
}

void ClientTracker::notify(const ClientChange& change) {
    for (auto& o : observers_) o(change);
}

void ClientTracker::clientListChanged(double timeout) {
    // Cleared before the read: a change the read's events bring in is a change after it.
    listDirty_ = false;
    const auto clients = readClientList(timeout);
    // Without an answer the list stands as it was, and is read again next time.
    if (!clients) {
        listDirty_ = true;
        return;
    }
    // New windows are watched before their facts are read, so that the answers may be kept;
    // windows destroyed that are still listed cost nothing.
    std::vector<std::pair<WindowId, xcb_window_t>> now;
    std::vector<xcb_window_t> live;
    now.reserve(clients->size());
    live.reserve(clients->size());
    for (xcb_window_t w : *clients)
        if (const WindowId id = idFor(w)) {
            now.emplace_back(id, w);
            live.push_back(w);
        }
    if (!gone_.empty()) {
        const std::unordered_set<xcb_window_t> listed(clients->begin(), clients->end());
        std::erase_if(gone_, [&](xcb_window_t w) { return !listed.count(w); });
    }
    bool strutsMoved = readSaid(live, timeout) || std::exchange(strutsGone_, false);
    const auto before = std::exchange(snapshot_, std::move(now));
    for (const auto& [id, w] : before)
        if (auto it = tracked_.find(w); it != tracked_.end()) it->second.listed = false;
    for (const auto& [id, w] : snapshot_)
        if (auto it = tracked_.find(w); it != tracked_.end()) it->second.listed = true;
    auto appsAfter = appsNow();

    // By id: a window destroyed and one made with its XID are two windows.
    std::unordered_set<WindowId> had, has;
    had.reserve(before.size());
    has.reserve(snapshot_.size());
    for (const auto& [id, w] : before) had.insert(id);
    for (const auto& [id, w] : snapshot_) has.insert(id);
    for (const auto& [pid, app] : appsAfter)
        if (!apps_.count(pid)) notify({ClientChange::launched, app, 0, 0, pid});
    for (const auto& [id, w] : snapshot_) {
        if (had.count(id)) continue;
        auto it = tracked_.find(w);
        notify({ClientChange::came, {}, id, w, it == tracked_.end() ? std::nullopt : it->second.said.pid});
    }
    for (const auto& [id, w] : before) {
        if (has.count(id)) continue;
        // A window that reserved edges and went (withdrawn, not destroyed) leaves them free.
        if (auto it = tracked_.find(w); it != tracked_.end() && it->second.said.strut) strutsMoved = true;
        notify({ClientChange::went, {}, id, w, std::nullopt});
    }
    for (const auto& [pid, app] : apps_)
        if (!appsAfter.count(pid)) notify({ClientChange::terminated, app, 0, 0, pid});
    apps_ = std::move(appsAfter);
    if (strutsMoved)
        for (auto& f : strutsChanged_) f();
}

void ClientTracker::activeChanged(double timeout) {
    activeDirty_ = false;
    const xcb_window_t w = activeWindow(timeout);
    const std::optional<Pid> pid = w ? pidOf(w, timeout) : std::nullopt;
    const WindowId id = idFor(w);
    if (id != activeId_) notify({ClientChange::focused, {}, id, w, pid});
    activeId_ = id;
    if (pid && pid != activePid_) {
        RunningApp app;
        if (auto it = apps_.find(*pid); it != apps_.end()) {
            app = it->second;
        } else {
            app.pid = *pid;
        }
        notify({ClientChange::activated, app, 0, 0, pid});
    }
    activePid_ = pid;
}

void ClientTracker::forget(xcb_window_t window) {
    auto it = tracked_.find(window);
    if (it == tracked_.end()) return;
    const WindowId id = (static_cast<std::uint64_t>(it->second.counter) << 32) | window;
    if (it->second.said.strut) strutsGone_ = true;
    if (it->second.listed) gone_.insert(window);
    tracked_.erase(it);
    conn_.forget(window);
    for (auto& f : forgotten_) f(id);
}

void ClientTracker::onEvent(const xcb_generic_event_t& ev) {
    switch (ev.response_type & 0x7f) {
        case 0: {
            const auto& e = reinterpret_cast<const xcb_generic_error_t&>(ev);
            // The window was gone before the tracking began.
            if (e.error_code == kBadWindow && e.major_code == kChangeWindowAttributes) {
                auto it = tracked_.find(e.resource_id);
                if (it != tracked_.end() && it->second.since == e.full_sequence) forget(e.resource_id);
            }
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto& e = reinterpret_cast<const xcb_destroy_notify_event_t&>(ev);
            auto it = tracked_.find(e.window);
            // A notice older than the tracking is about an earlier window with this XID.
            if (it != tracked_.end() && ev.full_sequence >= it->second.since) forget(e.window);
            break;
        }
        case XCB_CREATE_NOTIFY:
            // A window made with the XID of one that went is a window again.
            gone_.erase(reinterpret_cast<const xcb_create_notify_event_t&>(ev).window);
            break;
        case XCB_REPARENT_NOTIFY: {
            // Into another frame: its top-level ancestor is looked for again.
            const auto& e = reinterpret_cast<const xcb_reparent_notify_event_t&>(ev);
            if (auto it = tracked_.find(e.window); it != tracked_.end()) it->second.topLevel = XCB_WINDOW_NONE;
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto& e = reinterpret_cast<const xcb_configure_notify_event_t&>(ev);
            if (auto it = tracked_.find(e.window); it != tracked_.end()) {
                ++it->second.configures;
                it->second.lastConfigure = ev.full_sequence;
            }
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto& e = reinterpret_cast<const xcb_property_notify_event_t&>(ev);
            if (e.window == conn_.root()) {
                if (e.atom == conn_.atom(Atom::_NET_CLIENT_LIST)) {
                    listDirty_ = true;
                    schedule();
                } else if (e.atom == conn_.atom(Atom::_NET_ACTIVE_WINDOW)) {
                    activeDirty_ = true;
                    schedule();
                } else if (e.atom == conn_.atom(Atom::_NET_WORKAREA) ||
                           e.atom == conn_.atom(Atom::_NET_CURRENT_DESKTOP)) {
                    for (auto& f : strutsChanged_) f();
                    if (e.atom == conn_.atom(Atom::_NET_CURRENT_DESKTOP))
                        for (auto& f : desktopChanged_) f();
                }
            } else if (auto it = tracked_.find(e.window); it != tracked_.end()) {
                ++it->second.properties;
                if (e.atom == conn_.atom(Atom::_NET_WM_PID)) it->second.pidRead = false;
                // What the window says of itself is read again with the next look at the list.
                if (e.atom == conn_.atom(Atom::_NET_WM_PID) || e.atom == XCB_ATOM_WM_CLASS ||
                    e.atom == conn_.atom(Atom::_NET_WM_WINDOW_TYPE) || e.atom == XCB_ATOM_WM_TRANSIENT_FOR ||
                    e.atom == conn_.atom(Atom::_NET_WM_STRUT) || e.atom == conn_.atom(Atom::_NET_WM_STRUT_PARTIAL)) {
                    it->second.said.stale = true;
                    listDirty_ = true;
                    schedule();
                }
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace mavelorn::x11
