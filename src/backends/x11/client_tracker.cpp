// SPDX-License-Identifier: MIT
// Window ids, owners and application notices, kept from the window manager's client list.
#include "backends/x11/client_tracker.h"

#include <algorithm>
#include <set>

namespace mavelorn::x11 {

namespace {
constexpr std::uint8_t kBadWindow = 3;
constexpr std::uint8_t kChangeWindowAttributes = 2;
}  // namespace

ClientTracker::ClientTracker(Connection& conn) : conn_(conn) {
    // The root's properties, its own size (monitors), and every top-level window's changes,
    // which carry the clients inside them along.
    const std::uint32_t mask =
        XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    const unsigned int since =
        xcb_change_window_attributes(conn_.raw(), conn_.root(), XCB_CW_EVENT_MASK, &mask).sequence;
    conn_.watched(conn_.root(), since);
    conn_.topLevelsWatched(since);
    conn_.addListener([this](const xcb_generic_event_t& ev) { onEvent(ev); });

    const double t = conn_.defaultTimeout;
    const auto clients = clientList(t);
    for (xcb_window_t w : clients) snapshot_.emplace_back(idFor(w), w);
    apps_ = appsOf(clients, readFacts(conn_, clients, Facts::identity | Facts::kind, t));
    if (xcb_window_t a = activeWindow(t)) {
        activePid_ = pidOf(a, t);
        activeId_ = idFor(a);
    }
}

WindowId ClientTracker::idFor(xcb_window_t window) {
    if (window == XCB_WINDOW_NONE) return 0;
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

std::vector<xcb_window_t> ClientTracker::clientList(double timeout) {
    PropertyBatch b(conn_, timeout);
    const auto i = b.add(conn_.root(), conn_.atom(Atom::_NET_CLIENT_LIST));
    b.run();
    // Events sent before this answer (a destroyed window whose XID came back) are queued by
    // now; handling them first keeps a reused XID from inheriting the old window's id.
    conn_.pump(false);
    const Property& p = b.get(i);
    if (!p.present || p.format != 32) return {};
    return {p.longs.begin(), p.longs.end()};
}

std::optional<std::vector<xcb_window_t>> ClientTracker::stackingTopFirst(double timeout) {
    const Deadline deadline(timeout);
    PropertyBatch b(conn_, timeout);
    const auto i = b.add(conn_.root(), conn_.atom(Atom::_NET_CLIENT_LIST_STACKING));
    const auto tree = xcb_query_tree(conn_.raw(), conn_.root());
    b.run();
    auto children = conn_.reply<xcb_query_tree_reply_t>(tree.sequence, deadline);
    conn_.pump(false);
    const Property& p = b.get(i);
    if (!p.present || p.format != 32) return std::nullopt;
    // The list as the window manager writes it, bottom first by the standard.
    std::vector<xcb_window_t> listed(p.longs.begin(), p.longs.end());
    if (!children) return std::vector<xcb_window_t>(listed.rbegin(), listed.rend());
    for (xcb_window_t w : listed) idFor(w);
    findTopLevels(listed, deadline.left());
    std::unordered_map<xcb_window_t, int> height;  // of each child of the root, 0 at the bottom
    const xcb_window_t* kids = xcb_query_tree_children(children.get());
    for (int k = 0; k < xcb_query_tree_children_length(children.get()); ++k) height[kids[k]] = k;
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

std::map<Pid, RunningApp> ClientTracker::appsOf(const std::vector<xcb_window_t>& clients,
                                                const std::vector<ClientFacts>& facts) {
    std::map<Pid, RunningApp> apps;
    for (std::size_t i = 0; i < clients.size(); ++i) {
        const ClientFacts& f = facts[i];
        if (!f.exists) continue;
        if (auto it = tracked_.find(clients[i]); it != tracked_.end()) {
            it->second.pid = f.pid;
            it->second.pidRead = true;
        }
        // A process with panels or a desktop alone is part of the desktop, not an application.
        if (!f.pid || !isApplicationKind(kindOf(conn_, f))) continue;
        auto [it, fresh] = apps.try_emplace(*f.pid);
        RunningApp& app = it->second;
        if (fresh) app.pid = *f.pid;
        if (app.appClass.empty() && f.wmClass) {
            app.appClass = *f.wmClass;
            app.instance = f.wmInstance.value_or("");
            app.name = *f.wmClass;
        }
    }
    return apps;
}

std::vector<RunningApp> ClientTracker::applications(double timeout) {
    const auto clients = clientList(timeout);
    for (xcb_window_t w : clients) idFor(w);
    const auto facts = readFacts(conn_, clients, Facts::identity | Facts::kind, timeout);
    const auto apps = appsOf(clients, facts);
    std::vector<RunningApp> out;
    std::set<Pid> seen;
    for (const ClientFacts& f : facts)
        if (f.pid && apps.count(*f.pid) && seen.insert(*f.pid).second) out.push_back(apps.at(*f.pid));
    return out;
}

std::optional<RunningApp> ClientTracker::application(Pid pid, double timeout) {
    // Only the windows of that process are looked at; the others' owners are known already.
    std::vector<xcb_window_t> mine;
    for (xcb_window_t w : clientList(timeout)) {
        idFor(w);
        if (pidOf(w, timeout) == pid) mine.push_back(w);
    }
    const auto apps = appsOf(mine, readFacts(conn_, mine, Facts::identity | Facts::kind, timeout));
    auto it = apps.find(pid);
    if (it == apps.end()) return std::nullopt;
    return it->second;
}

void ClientTracker::notify(const ClientChange& change) {
    for (auto& o : observers_) o(change);
}

void ClientTracker::clientListChanged() {
    const double t = conn_.defaultTimeout;
    const auto clients = clientList(t);
    // New windows are watched before their facts are read, so that the answers may be kept.
    std::vector<std::pair<WindowId, xcb_window_t>> now;
    for (xcb_window_t w : clients) now.emplace_back(idFor(w), w);
    // Struts too: the usable area is worked out afresh after this change and finds them kept.
    const auto facts = readFacts(conn_, clients, Facts::identity | Facts::kind | Facts::struts, t);
    // Their frames are known before anyone asks for the stacking order.
    findTopLevels(clients, t);
    auto apps = appsOf(clients, facts);

    // By id: a window destroyed and one made with its XID are two windows.
    std::set<WindowId> before, after;
    for (const auto& [id, w] : snapshot_) before.insert(id);
    for (const auto& [id, w] : now) after.insert(id);
    std::set<Pid> launchedPids;
    for (std::size_t i = 0; i < clients.size(); ++i) {
        const auto pid = facts[i].pid;
        if (!pid || !apps.count(*pid) || apps_.count(*pid) || !launchedPids.insert(*pid).second) continue;
        notify({ClientChange::launched, apps.at(*pid), 0, 0, pid});
    }
    for (std::size_t i = 0; i < now.size(); ++i)
        if (!before.count(now[i].first)) notify({ClientChange::came, {}, now[i].first, now[i].second, facts[i].pid});
    for (const auto& [id, w] : snapshot_)
        if (!after.count(id)) notify({ClientChange::went, {}, id, w, std::nullopt});
    for (const auto& [pid, app] : apps_)
        if (!apps.count(pid)) notify({ClientChange::terminated, app, 0, 0, pid});

    snapshot_ = std::move(now);
    apps_ = std::move(apps);
}

void ClientTracker::activeChanged() {
    const double t = conn_.defaultTimeout;
    const xcb_window_t w = activeWindow(t);
    const std::optional<Pid> pid = w ? pidOf(w, t) : std::nullopt;
    const WindowId id = idFor(w);
    if (id != activeId_) notify({ClientChange::focused, {}, id, w, pid});
    activeId_ = id;
    if (pid && pid != activePid_) {
        RunningApp app;
        if (auto it = apps_.find(*pid); it != apps_.end()) {
            app = it->second;
        } else {
            const auto one = appsOf({w}, readFacts(conn_, {w}, Facts::identity | Facts::kind, t));
            if (auto found = one.find(*pid); found != one.end()) app = found->second;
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
    tracked_.erase(it);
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
                for (auto& f : configured_) f(e.window);
            }
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto& e = reinterpret_cast<const xcb_property_notify_event_t&>(ev);
            if (e.window == conn_.root()) {
                if (e.atom == conn_.atom(Atom::_NET_CLIENT_LIST)) {
                    clientListChanged();
                    for (auto& f : strutsChanged_) f();
                } else if (e.atom == conn_.atom(Atom::_NET_ACTIVE_WINDOW)) {
                    activeChanged();
                } else if (e.atom == conn_.atom(Atom::_NET_WORKAREA) ||
                           e.atom == conn_.atom(Atom::_NET_CURRENT_DESKTOP)) {
                    for (auto& f : strutsChanged_) f();
                }
            } else if (auto it = tracked_.find(e.window); it != tracked_.end()) {
                ++it->second.properties;
                if (e.atom == conn_.atom(Atom::_NET_WM_PID)) it->second.pidRead = false;
                if (e.atom == conn_.atom(Atom::_NET_WM_STRUT) || e.atom == conn_.atom(Atom::_NET_WM_STRUT_PARTIAL))
                    for (auto& f : strutsChanged_) f();
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace mavelorn::x11
