// SPDX-License-Identifier: MIT
// Reads answer from the server within the connection's time-out; a frame is set by one request to
// the window manager and returns once the window reports its new geometry or after a short bound.
#include "backends/x11/x11_windows.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "base/log.h"

namespace mavelorn::x11 {

namespace {

// X coordinates are 16-bit; a value out of range or not finite cannot be asked for.
std::optional<int> coordinate(double v, int lo, int hi) {
    if (!std::isfinite(v)) return std::nullopt;
    return static_cast<int>(std::clamp(std::round(v), double(lo), double(hi)));
}

// What a window gives beyond its frame, read for the seam's facts.
constexpr unsigned kAllFacts = Facts::identity | Facts::kind | Facts::title | Facts::hints;

// The window's client rectangle is the one asked for, or as near as its size hints allow.
bool takes(const XRect& c, const XRect& asked, const ClientHints& hints) {
    return c.x == asked.x && c.y == asked.y && takesSize(hints, asked.w, asked.h, c.w, c.h);
}

std::string text(const XRect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) + ", " +
           std::to_string(r.h) + ")";
}

}  // namespace

X11Windows::X11Windows(Connection& conn, ClientTracker& tracker)
    : conn_(conn), tracker_(tracker), ownPid_(static_cast<Pid>(::getpid())) {
    tracker_.observe([this](const ClientChange& change) {
        WindowNotice notice;
        switch (change.kind) {
            case ClientChange::came:
                notice = {WindowNotice::came, change.window};
                break;
            case ClientChange::went:
                notice = {WindowNotice::went, change.window};
                break;
            case ClientChange::focused:
                // The program's own windows are never the focused window of the seam.
                notice = {WindowNotice::focused, change.windowPid == ownPid_ ? 0 : change.window};
                break;
            default:
                return;
        }
        if (handlers_.empty()) return;
        conn_.post([this, notice] {
            const auto handlers = handlers_;
            for (const auto& h : handlers) h(notice);
        });
    });
    tracker_.onForgotten([this](WindowId id) {
        unsettled_.erase(id);
        extents_.erase(id);
        shadowShown_.erase(id);
    });
}

void X11Windows::showShadow(WindowId id, xcb_window_t window, const Extents& gtk) {
    if ((!gtk.left && !gtk.right && !gtk.top && !gtk.bottom) || !shadowShown_.insert(id).second) return;
    // Sent before the request, so the window manager has read it again by the time that comes.
    xcb_change_property(conn_.raw(), XCB_PROP_MODE_APPEND, window, conn_.atom(Atom::_GTK_FRAME_EXTENTS),
                        XCB_ATOM_CARDINAL, 32, 0, nullptr);
}

void X11Windows::subscribe(std::function<void(const WindowNotice&)> handler) {
    handlers_.push_back(std::move(handler));
}

WindowFacts X11Windows::factsOf(WindowId id, const Framed& f) const {
    const ClientFacts& c = f.facts;
    WindowFacts out;
    out.id = id;
    out.pid = c.pid;
    out.appClass = c.wmClass.value_or("");
    out.instance = c.wmInstance.value_or("");
    out.title = c.title;
    out.kind = kindOf(conn_, c);
    out.transient = c.transient;
    out.minimized = c.hasState(conn_.atom(Atom::_NET_WM_STATE_HIDDEN));
    out.fullscreen = c.hasState(conn_.atom(Atom::_NET_WM_STATE_FULLSCREEN));
    out.maximized = c.hasState(conn_.atom(Atom::_NET_WM_STATE_MAXIMIZED_VERT)) &&
                    c.hasState(conn_.atom(Atom::_NET_WM_STATE_MAXIMIZED_HORZ));
    out.above = c.hasState(conn_.atom(Atom::_NET_WM_STATE_ABOVE));
    out.below = c.hasState(conn_.atom(Atom::_NET_WM_STATE_BELOW));
    out.opacity = c.opacity.value_or(1.0);
    if (f.outer) out.frame = rectOf(*f.outer);
    out.hints = outerHints(c.hints, c.frame, c.gtk);
    return out;
}

std::optional<WindowFacts> X11Windows::facts(WindowId id) {
    const auto window = tracker_.windowOf(id);
    if (!window) return std::nullopt;
    const Connection::Fresh fresh(conn_, conn_.defaultTimeout);
    if (!fresh) return std::nullopt;
    const auto f = framesOf(conn_, {*window}, kAllFacts, conn_.defaultTimeout);
    if (!f[0].outer) return std::nullopt;
    return factsOf(id, f[0]);
}

std::optional<Rect> X11Windows::frame(WindowId id) {
    const auto window = tracker_.windowOf(id);
    if (!window) return std::nullopt;
    const Connection::Fresh fresh(conn_, conn_.defaultTimeout);
    if (!fresh) return std::nullopt;
    const auto f = framesOf(conn_, {*window}, 0, conn_.defaultTimeout);
    if (!f[0].outer) return std::nullopt;
    return rectOf(*f[0].outer);
}

std::optional<Rect> X11Windows::titleBar(WindowId id) {
    const auto window = tracker_.windowOf(id);
    if (!window) return std::nullopt;
    const Connection::Fresh fresh(conn_, conn_.defaultTimeout);
    if (!fresh) return std::nullopt;
    const auto f = framesOf(conn_, {*window}, 0, conn_.defaultTimeout);
    const Extents& frame = f[0].facts.frame;
    if (!f[0].client || frame.top <= 0) return std::nullopt;
    const XRect& c = *f[0].client;
    return Rect(c.x - frame.left, c.y - frame.top, c.w + frame.left + frame.right, frame.top);
}

std::optional<WindowId> X11Windows::focused() {
    const double t = conn_.defaultTimeout;
    const Connection::Fresh fresh(conn_, t);
    if (!fresh) return std::nullopt;
    const xcb_window_t active = tracker_.activeWindow(t);
    if (!active) return std::nullopt;
    const WindowId id = tracker_.idFor(active);
    if (!id || tracker_.pidOf(active, t) == ownPid_) return std::nullopt;
    return id;
}

std::optional<WindowId> X11Windows::at(Point p, int reach) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
    const double t = conn_.defaultTimeout;
    const Connection::Fresh fresh(conn_, t);
    if (!fresh) return std::nullopt;
    const auto stacking = tracker_.stackingTopFirst(t);
    if (!stacking) return std::nullopt;
    const auto current = tracker_.currentDesktop(t);
    const auto frames = framesOf(conn_, *stacking, Facts::kind, t);
    const int px = static_cast<int>(std::floor(p.x)), py = static_cast<int>(std::floor(p.y));
    for (std::size_t i = 0; i < stacking->size(); ++i) {
        const Framed& f = frames[i];
        if (!f.outer || !f.facts.viewable || f.facts.hasState(conn_.atom(Atom::_NET_WM_STATE_HIDDEN)) ||
            !onCurrentDesktop(f.facts, current) ||
            !XRect{f.outer->x - reach, f.outer->y - reach, f.outer->w + 2 * reach, f.outer->h + 2 * reach}.contains(px,
                                                                                                                    py))
            continue;
        // The topmost window there decides; over a panel or the desktop there is no window.
        if (!isApplicationKind(kindOf(conn_, f.facts))) return std::nullopt;
        return tracker_.idFor((*stacking)[i]);
    }
    return std::nullopt;
}

bool X11Windows::frontToBack(const std::function<bool(const WindowFacts&)>& visit) {
    const double t = conn_.defaultTimeout;
    const Connection::Fresh fresh(conn_, t);
    if (!fresh) return false;
    // Without a window manager's list there is no order to report.
    const auto stacking = tracker_.stackingTopFirst(t);
    if (!stacking) return false;
    const auto current = tracker_.currentDesktop(t);
    // A scan usually stops within the first windows; each further group costs one round trip.
    constexpr std::size_t group = 12;
    for (std::size_t from = 0; from < stacking->size(); from += group) {
        const std::vector<xcb_window_t> some(stacking->begin() + from,
                                             stacking->begin() + std::min(stacking->size(), from + group));
        // Watched before they are read, so that what is read may be kept.
        std::vector<WindowId> ids;
        for (xcb_window_t w : some) ids.push_back(tracker_.idFor(w));
        const auto frames = framesOf(conn_, some, kAllFacts, t);
        for (std::size_t i = 0; i < some.size(); ++i) {
            const Framed& f = frames[i];
            if (!f.outer || !f.facts.viewable || f.facts.hasState(conn_.atom(Atom::_NET_WM_STATE_HIDDEN)) ||
                !onCurrentDesktop(f.facts, current) || isOwn(f.facts) || !isApplicationKind(kindOf(conn_, f.facts)))
                continue;
            if (!visit(factsOf(ids[i], f))) return true;
        }
    }
    return true;
}

std::vector<WindowId> X11Windows::windowsOf(Pid pid) {
    const double t = conn_.defaultTimeout;
    std::vector<WindowId> out;
    // Owners are kept per window, so no request is needed beyond catching up.
    for (const auto& [id, w] : tracker_.clients(t))
        if (tracker_.pidOf(w, t) == pid) out.push_back(id);
    return out;
}

std::optional<WindowId> X11Windows::byUserId(std::uint64_t id) {
    if (id == XCB_WINDOW_NONE || id > 0xffffffffu) return std::nullopt;
    const auto named = static_cast<xcb_window_t>(id);
    // The root holds every window and is none of them.
    if (named == conn_.root()) return std::nullopt;
    const Deadline t(conn_.defaultTimeout);
    const Connection::Fresh fresh(conn_, t.left());
    if (!fresh) return std::nullopt;
    const auto clients = tracker_.clientList(t.left());
    if (std::find(clients.begin(), clients.end(), named) != clients.end()) return tracker_.idFor(named);

    // Otherwise it may be a frame: the window manager reparents each client into one, a level or
    // a few below the root. Every client's ancestors are walked up together, a level per round trip.
    constexpr int deepestFrame = 8;
    struct Walk {
        xcb_window_t client, at;
    };
    std::vector<Walk> walks;
    for (xcb_window_t c : clients) walks.push_back({c, c});
    for (int level = 0; level < deepestFrame && !walks.empty(); ++level) {
        std::vector<unsigned int> asked;
        for (const Walk& w : walks) asked.push_back(xcb_query_tree(conn_.raw(), w.at).sequence);
        std::vector<Walk> higher;
        for (std::size_t i = 0; i < walks.size(); ++i) {
            const auto tree = conn_.reply<xcb_query_tree_reply_t>(asked[i], t);
            // A window gone meanwhile is no answer, not a fault.
            if (!tree) continue;
            if (tree->parent == named) return tracker_.idFor(walks[i].client);
            if (tree->parent != XCB_WINDOW_NONE && tree->parent != tree->root)
                higher.push_back({walks[i].client, tree->parent});
        }
        walks = std::move(higher);
    }
    return std::nullopt;
}

bool X11Windows::activate(WindowId id) {
    const auto window = tracker_.windowOf(id);
    if (!window) return false;
    const auto f = readFacts(conn_, {*window}, 0, conn_.defaultTimeout);
    if (f[0].gone) return false;
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = *window;
    ev.type = conn_.atom(Atom::_NET_ACTIVE_WINDOW);
    ev.data.data32[0] = 2;  // from a pager-like tool, which window managers obey
    ev.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(conn_.raw(), 0, conn_.root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&ev));
    conn_.flush();
    return true;
}

void X11Windows::restore(xcb_window_t window, const Framed& now, const Deadline& bound) {
    const xcb_atom_t maxV = conn_.atom(Atom::_NET_WM_STATE_MAXIMIZED_VERT);
    const xcb_atom_t maxH = conn_.atom(Atom::_NET_WM_STATE_MAXIMIZED_HORZ);
    const bool wasMaxV = now.facts.hasState(maxV), wasMaxH = now.facts.hasState(maxH);
    // The client's own size: the frame's borders change with the state on their own.
    const XRect maximised = now.client.value_or(*now.outer);
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = window;
    ev.type = conn_.atom(Atom::_NET_WM_STATE);
    ev.data.data32[0] = 0;  // remove
    ev.data.data32[1] = maxV;
    ev.data.data32[2] = maxH;
    ev.data.data32[3] = 2;  // from a pager-like tool, which window managers obey
    // Geometry reports already on their way are counted first, so only the answer to this
    // request ends the wait.
    conn_.sync(bound.left());
    conn_.pump(false);
    std::uint64_t seen = tracker_.configureCount(window);
    std::uint64_t properties = tracker_.propertyCount(window);
    xcb_send_event(conn_.raw(), 0, conn_.root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&ev));
    // Done when the state says so and the window has left the maximised size; a frame set
    // before the restore is over would be undone by its last steps.
    conn_.waitUntil(
        [&] {
            if (tracker_.configureCount(window) == seen && tracker_.propertyCount(window) == properties) return false;
            seen = tracker_.configureCount(window);
            properties = tracker_.propertyCount(window);
            auto f = framesOf(conn_, {window}, Facts::kind, bound);
            if (!f[0].facts.exists || !f[0].client) return true;
            if (f[0].facts.hasState(maxV) || f[0].facts.hasState(maxH)) return false;
            return (!wasMaxV || f[0].client->h != maximised.h) && (!wasMaxH || f[0].client->w != maximised.w);
        },
        bound.left());
}

unsigned int X11Windows::request(xcb_window_t window, const XRect& client, const Extents& frame, double t) {
    PropertyBatch b(conn_, t);
    const auto supported = b.add(conn_.root(), conn_.atom(Atom::_NET_SUPPORTED));
    b.run();
    moveResizeMessage_ = b.get(supported).contains(conn_.atom(Atom::_NET_MOVERESIZE_WINDOW));
    return send(window, client, frame, *moveResizeMessage_);
}

unsigned int X11Windows::send(xcb_window_t window, const XRect& client, const Extents& frame, bool message) {
    // The window manager places the frame's top-left corner where a north-west gravity asks.
    const int frameX = client.x - frame.left;
    const int frameY = client.y - frame.top;
    ++frameRequests_;
    unsigned int sequence = 0;
    if (message) {
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = window;
        ev.type = conn_.atom(Atom::_NET_MOVERESIZE_WINDOW);
        ev.data.data32[0] = 1u | (0xfu << 8) | (2u << 12);  // north-west; x, y, width, height; from a pager
        ev.data.data32[1] = static_cast<std::uint32_t>(frameX);
        ev.data.data32[2] = static_cast<std::uint32_t>(frameY);
        ev.data.data32[3] = static_cast<std::uint32_t>(client.w);
        ev.data.data32[4] = static_cast<std::uint32_t>(client.h);
        sequence = xcb_send_event(conn_.raw(), 0, conn_.root(),
                                  XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                                  reinterpret_cast<const char*>(&ev))
                       .sequence;
    } else {
        // Without the message, a configure request reaches the window manager as well (or moves
        // the window itself when none runs).
        const std::uint32_t values[] = {static_cast<std::uint32_t>(frameX), static_cast<std::uint32_t>(frameY),
                                        static_cast<std::uint32_t>(client.w), static_cast<std::uint32_t>(client.h)};
        sequence =
            xcb_configure_window(
                conn_.raw(), window,
                XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values)
                .sequence;
    }
    // Sent at once: what follows may be served from kept answers, with nothing that flushes.
    conn_.flush();
    return sequence;
}

std::optional<Rect> X11Windows::setFrame(WindowId id, const Rect& wanted) {
    const auto window = tracker_.windowOf(id);
    if (!window) return std::nullopt;
    const auto x = coordinate(wanted.x, -32768, 32767), y = coordinate(wanted.y, -32768, 32767);
    const auto w = coordinate(wanted.width, 1, 32767), h = coordinate(wanted.height, 1, 32767);
    if (!x || !y || !w || !h) return std::nullopt;
    const double t = conn_.defaultTimeout;
    const Connection::Fresh fresh(conn_, t);
    if (!fresh) return std::nullopt;
    // One bound for the whole placement, the restore of a maximised window included; a window
    // whose last request went unanswered waits only a moment.
    const auto pending = unsettled_.find(id);
    const bool silent = pending != unsettled_.end() && !pending->second.answered;
    const Deadline bound(std::min(silent ? settleQuiet : settleBound, t));

    auto current = framesOf(conn_, {*window}, Facts::kind | Facts::hints, t);
    if (!current[0].outer) return std::nullopt;
    // A maximised window ignores new frames in most window managers: it is restored first.
    if (current[0].facts.hasState(conn_.atom(Atom::_NET_WM_STATE_MAXIMIZED_VERT)) ||
        current[0].facts.hasState(conn_.atom(Atom::_NET_WM_STATE_MAXIMIZED_HORZ))) {
        restore(*window, current[0], bound);
        current = framesOf(conn_, {*window}, Facts::kind | Facts::hints, t);
        if (!current[0].outer) return std::nullopt;
    }

    const ClientFacts& f = current[0].facts;
    extents_[id] = {f.frame, f.gtk};
    XRect client = clientFor({*x, *y, *w, *h}, f.frame, f.gtk);
    client.w = std::max(client.w, 1);
    client.h = std::max(client.h, 1);
    // Where the window already is (or as near as its hints allow), nothing is asked. A request
    // that never showed within its bound may still be under way (a window manager on a loaded
    // machine): the frame seen now may be undone by it, so the request goes out anyway.
    if (pending == unsettled_.end() && current[0].client && takes(*current[0].client, client, f.hints))
        return rectOf(*current[0].outer);

    showShadow(id, *window, f.gtk);
    const unsigned int sent = request(*window, client, f.frame, t);
    Settled s = settle(*window, sent, client, f.hints, bound);
    // A window manager may take only part of a request (one still ending its own move at a drop
    // leaves the window where that move put it): it is asked once more within the same bound. One
    // that holds the window to another frame answers the same again.
    if (!s.settled && s.answered && bound.left() > 0) {
        const unsigned int again = request(*window, client, f.frame, t);
        s = settle(*window, again, client, f.hints, bound);
    }
    if (s.settled) {
        unsettled_.erase(id);
    } else {
        unsettled_[id] = {client, s.answered};
        if (log::enabled(log::Category::x11))
            log::write(log::Category::x11, "window " + std::to_string(*window) + " did not take " + text(client) +
                                               (s.answered ? " (it took another frame)" : " (no answer in time)"));
    }
    if (!s.last || !s.last->outer) return std::nullopt;
    return rectOf(*s.last->outer);
}

void X11Windows::requestFrame(WindowId id, const Rect& wanted) {
    const auto window = tracker_.windowOf(id);
    if (!window) return;
    const auto x = coordinate(wanted.x, -32768, 32767), y = coordinate(wanted.y, -32768, 32767);
    const auto w = coordinate(wanted.width, 1, 32767), h = coordinate(wanted.height, 1, 32767);
    if (!x || !y || !w || !h) return;
    auto known = extents_.find(id);
    if (known == extents_.end() || !moveResizeMessage_) {
        // A window never placed before: what its requests need is read once, bounded.
        const double t = conn_.defaultTimeout;
        const Connection::Fresh fresh(conn_, t);
        if (!fresh) return;
        auto current = framesOf(conn_, {*window}, Facts::kind | Facts::hints, t);
        if (!current[0].outer) return;
        known = extents_.insert_or_assign(id, Extended{current[0].facts.frame, current[0].facts.gtk}).first;
        if (!moveResizeMessage_) {
            PropertyBatch b(conn_, t);
            const auto supported = b.add(conn_.root(), conn_.atom(Atom::_NET_SUPPORTED));
            b.run();
            moveResizeMessage_ = b.get(supported).contains(conn_.atom(Atom::_NET_MOVERESIZE_WINDOW));
        }
    }
    XRect client = clientFor({*x, *y, *w, *h}, known->second.frame, known->second.gtk);
    client.w = std::max(client.w, 1);
    client.h = std::max(client.h, 1);
    showShadow(id, *window, known->second.gtk);
    (void)send(*window, client, known->second.frame, *moveResizeMessage_);
}

X11Windows::Settled X11Windows::settle(xcb_window_t window, unsigned int request, const XRect& asked,
                                       const ClientHints& hints, const Deadline& deadline) {
    // Reports carry the sequence of the last request the server had done: one at or after this
    // request's may still be the window manager's late answer to an earlier one (fvwm3 sends
    // such reports), or one step of several. So the window is read from the server after each
    // report: done once it is where it was asked to be with the size asked or the nearest its
    // hints allow, or once it has kept still for a moment after an answer.
    std::uint64_t seen = tracker_.configureCount(window);
    Settled out;
    auto read = [&] {
        auto now = framesOf(conn_, {window}, 0, std::max(deadline.left(), settleQuiet));
        out.last.reset();
        if (now[0].facts.exists) out.last = std::move(now[0]);
    };
    auto taken = [&](const XRect& c) { return takes(c, asked, hints); };
    for (;;) {
        const double left = deadline.left();
        if (left <= 0) break;
        const bool changed =
            conn_.waitUntil([&] { return tracker_.configureCount(window) != seen; }, std::min(left, settleQuiet));
        if (!changed) {
            if (out.answered) return out;
            continue;
        }
        seen = tracker_.configureCount(window);
        if (!tracker_.configuredSince(window, request)) continue;
        out.answered = true;
        read();
        if (!out.last || (out.last->client && taken(*out.last->client))) {
            out.settled = true;
            return out;
        }
    }
    // No answer within the bound: the window as it is now.
    read();
    return out;
}

}  // namespace mavelorn::x11
