// SPDX-License-Identifier: MIT
// Reads answer from the server within the element's time-out; frames are set through the
// window manager and return once the window reports its new geometry or after a short bound.
#include "backends/x11/x11_accessibility.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "backends/x11/window_facts.h"

namespace mavelorn::x11 {

namespace {

// X coordinates are 16-bit; a value out of range or not finite cannot be asked for.
std::optional<int> coordinate(double v, int lo, int hi) {
    if (!std::isfinite(v)) return std::nullopt;
    return static_cast<int>(std::clamp(std::round(v), double(lo), double(hi)));
}

}  // namespace

std::optional<xcb_window_t> windowManagerCheck(Connection& conn, double timeout) {
    PropertyBatch b(conn, timeout);
    const auto i = b.add(conn.root(), conn.atom(Atom::_NET_SUPPORTING_WM_CHECK), 1);
    b.run();
    const auto check = b.get(i).first();
    if (!check || *check == XCB_WINDOW_NONE) return std::nullopt;
    if (!conn.isWatched(*check)) {
        // Its changes and its end are heard of from now on, so its answer may be kept.
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        conn.watched(*check, xcb_change_window_attributes(conn.raw(), *check, XCB_CW_EVENT_MASK, &mask).sequence);
    }
    PropertyBatch c(conn, timeout);
    const auto j = c.add(*check, conn.atom(Atom::_NET_SUPPORTING_WM_CHECK), 1);
    c.run();
    // A stale property left by a window manager that died names a window that is gone.
    if (c.get(j).first() != check) return std::nullopt;
    return *check;
}

bool windowManagerRunning(Connection& conn, double timeout) { return windowManagerCheck(conn, timeout).has_value(); }

bool inWaylandSession(const char* sessionType, const char* waylandDisplay) {
    return (sessionType && std::string_view(sessionType) == "wayland") || (waylandDisplay && *waylandDisplay);
}

X11Accessibility::X11Accessibility(Connection& conn, ClientTracker& tracker, X11Screens& screens)
    : conn_(conn), tracker_(tracker), screens_(screens) {
    tracker_.observe([this](const ClientChange& change) {
        if (change.kind == ClientChange::terminated) observers_.processEnded(change.pid);
        if (change.kind != ClientChange::windowCreated) return;
        conn_.post([this, pid = change.pid, window = change.window] { observers_.windowCreated(pid, window); });
    });
    tracker_.onForgotten([this](std::uint64_t key) {
        timeouts_.forget(key);
        unsettled_.erase(key);
    });
}

double X11Accessibility::timeoutFor(Element element) const { return timeouts_.of(element, conn_.defaultTimeout); }

AXError X11Accessibility::setMessagingTimeout(Element element, double seconds) {
    // Only a window that still exists gets a time-out of its own.
    if (element && element.ref != ElementRef::systemWide && std::isfinite(seconds) && seconds > 0 &&
        !ElementRef::isApplication(element.ref) && !tracker_.windowOf(element))
        return AXError::invalidElement;
    return timeouts_.set(element, seconds);
}

std::vector<xcb_window_t> X11Accessibility::windowsOf(Pid pid, double t) {
    std::vector<xcb_window_t> out;
    // Owners are remembered per window, so usually no request is needed beyond the list.
    for (xcb_window_t w : tracker_.clientList(t)) {
        tracker_.elementFor(w);
        if (tracker_.pidOf(w, t) == pid) out.push_back(w);
    }
    return out;
}

AXRead X11Accessibility::copyAttribute(Element element, const std::string& attribute) {
    if (!element) return readFailure(AXError::illegalArgument);
    const double t = timeoutFor(element);
    if (element.ref == ElementRef::systemWide) {
        if (attribute == "AXFocusedApplication") {
            const xcb_window_t active = tracker_.activeWindow(t);
            if (auto pid = active ? tracker_.pidOf(active, t) : std::nullopt)
                return readValue(ElementRef::application(*pid));
            return readFailure(AXError::noValue);
        }
        return readFailure(AXError::attributeUnsupported);
    }
    if (ElementRef::isApplication(element.ref)) return readApplication(ElementRef::pidOf(element.ref), attribute, t);
    const auto window = tracker_.windowOf(element);
    if (!window) return readFailure(AXError::invalidElement);
    return readWindow(*window, element, attribute, t);
}

AXRead X11Accessibility::readApplication(Pid pid, const std::string& attribute, double t) {
    if (attribute == "AXRole") return readValue(std::string("AXApplication"));
    if (attribute == "AXWindows") {
        std::vector<Element> out;
        for (xcb_window_t w : windowsOf(pid, t)) out.push_back(tracker_.elementFor(w));
        return readValue(out);
    }
    if (attribute == "AXFocusedWindow") {
        const xcb_window_t active = tracker_.activeWindow(t);
        if (active && tracker_.pidOf(active, t) == pid) return readValue(tracker_.elementFor(active));
        // Not in front: its window highest in the stacking order stands for its focus.
        const auto mine = windowsOf(pid, t);
        const auto stacking = tracker_.stackingTopFirst(t);
        for (xcb_window_t w : stacking)
            if (std::find(mine.begin(), mine.end(), w) != mine.end()) return readValue(tracker_.elementFor(w));
        return readFailure(AXError::noValue);
    }
    if (attribute == "AXTitle") {
        for (const RunningApp& app : tracker_.applications(t))
            if (app.pid == pid) return readValue(app.name);
        return readFailure(AXError::noValue);
    }
    // No program here has an enhanced user interface to switch off, and so on.
    return readFailure(AXError::attributeUnsupported);
}

AXRead X11Accessibility::readWindow(xcb_window_t window, Element element, const std::string& attribute, double t) {
    if (attribute == "AXPosition" || attribute == "AXSize") {
        auto f = framesOf(conn_, {window}, 0, t);
        if (f[0].facts.gone) return readFailure(AXError::invalidElement);
        if (!f[0].outer) return readFailure(AXError::cannotComplete);
        const Rect r = X11Screens::toAX(screens_.origin(), *f[0].outer);
        if (attribute == "AXPosition") return readValue(r.origin());
        return readValue(r.size());
    }
    if (attribute == "AXWindow") return readValue(element);
    const bool kindAttribute =
        attribute == "AXRole" || attribute == "AXSubrole" || attribute == "AXMinimized" || attribute == "AXFullScreen";
    if (!kindAttribute && attribute != "AXTitle") return readFailure(AXError::attributeUnsupported);

    auto facts = readFacts(conn_, {window}, kindAttribute ? Facts::kind : Facts::title, t);
    const WindowFacts& f = facts[0];
    if (f.gone) return readFailure(AXError::invalidElement);
    if (!f.exists) return readFailure(AXError::cannotComplete);
    if (attribute == "AXTitle") return readValue(f.title);
    if (attribute == "AXMinimized") return readValue(f.hasState(conn_.atom(Atom::_NET_WM_STATE_HIDDEN)));
    if (attribute == "AXFullScreen") return readValue(f.hasState(conn_.atom(Atom::_NET_WM_STATE_FULLSCREEN)));
    const WindowKind k = kindOf(conn_, f);
    if (attribute == "AXRole") return readValue(std::string(isApplicationWindow(k) ? "AXWindow" : "AXUnknown"));
    switch (k) {
        case WindowKind::normal:
            return readValue(std::string("AXStandardWindow"));
        case WindowKind::dialog:
            return readValue(std::string("AXDialog"));
        case WindowKind::utility:
        case WindowKind::menu:
            return readValue(std::string("AXFloatingWindow"));
        case WindowKind::splash:
        case WindowKind::notification:
            return readValue(std::string("AXSystemDialog"));
        default:
            return readValue(std::string("AXUnknown"));
    }
}

AXError X11Accessibility::setAttribute(Element element, const std::string& attribute, const AXValue& value) {
    if (!element) return AXError::illegalArgument;
    if (ElementRef::isApplication(element.ref) || element.ref == ElementRef::systemWide)
        return AXError::attributeUnsupported;
    const auto window = tracker_.windowOf(element);
    if (!window) return AXError::invalidElement;
    const double t = timeoutFor(element);
    if (attribute == "AXPosition") {
        const Point* p = std::get_if<Point>(&value);
        return p ? setFrame(*window, element, *p, std::nullopt, t) : AXError::illegalArgument;
    }
    if (attribute == "AXSize") {
        const Size* s = std::get_if<Size>(&value);
        return s ? setFrame(*window, element, std::nullopt, *s, t) : AXError::illegalArgument;
    }
    return AXError::attributeUnsupported;
}

AXError X11Accessibility::setFrame(xcb_window_t window, Element element, std::optional<Point> origin,
                                   std::optional<Size> size, double t) {
    const auto o = screens_.origin();
    std::optional<int> x, y, w, h;
    if (origin) {
        x = coordinate(origin->x + o.x, -32768, 32767);
        y = coordinate(origin->y + o.y, -32768, 32767);
        if (!x || !y) return AXError::illegalArgument;
    }
    if (size) {
        w = coordinate(size->width, 1, 32767);
        h = coordinate(size->height, 1, 32767);
        if (!w || !h) return AXError::illegalArgument;
    }
    const double bound = std::min(settleBound, t);
    // Geometry reports already on their way are counted first, so only the answer to the
    // request made next ends the wait.
    auto reportsSoFar = [&] {
        conn_.sync(t);
        conn_.pump(false);
        return tracker_.configureCount(window);
    };

    auto current = framesOf(conn_, {window}, Facts::kind, t);
    if (current[0].facts.gone) return AXError::invalidElement;
    if (!current[0].outer) return AXError::cannotComplete;

    // A maximised window ignores new frames in most window managers: it is restored first.
    const xcb_atom_t maxV = conn_.atom(Atom::_NET_WM_STATE_MAXIMIZED_VERT);
    const xcb_atom_t maxH = conn_.atom(Atom::_NET_WM_STATE_MAXIMIZED_HORZ);
    const bool wasMaxV = current[0].facts.hasState(maxV), wasMaxH = current[0].facts.hasState(maxH);
    if (wasMaxV || wasMaxH) {
        // The client's own size: the frame's borders change with the state on their own.
        const XRect maximised = current[0].client.value_or(*current[0].outer);
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = window;
        ev.type = conn_.atom(Atom::_NET_WM_STATE);
        ev.data.data32[0] = 0;  // remove
        ev.data.data32[1] = maxV;
        ev.data.data32[2] = maxH;
        ev.data.data32[3] = 2;  // from a pager-like tool, which window managers obey
        const auto before = reportsSoFar();
        xcb_send_event(conn_.raw(), 0, conn_.root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&ev));
        // Done when the state says so and the window has left the maximised size; a frame set
        // before the restore is over would be undone by its last steps.
        std::uint64_t seen = before;
        std::uint64_t properties = tracker_.propertyCount(window);
        conn_.waitUntil(
            [&] {
                if (tracker_.configureCount(window) == seen && tracker_.propertyCount(window) == properties)
                    return false;
                seen = tracker_.configureCount(window);
                properties = tracker_.propertyCount(window);
                auto f = framesOf(conn_, {window}, Facts::kind, t);
                if (!f[0].facts.exists || !f[0].client) return true;
                if (f[0].facts.hasState(maxV) || f[0].facts.hasState(maxH)) return false;
                return (!wasMaxV || f[0].client->h != maximised.h) && (!wasMaxH || f[0].client->w != maximised.w);
            },
            t);
        current = framesOf(conn_, {window}, Facts::kind, t);
        if (current[0].facts.gone) return AXError::invalidElement;
        if (!current[0].outer) return AXError::cannotComplete;
    }

    const XRect now = *current[0].outer;
    XRect wanted{x.value_or(now.x), y.value_or(now.y), w.value_or(now.w), h.value_or(now.h)};
    if (size && !origin) {
        // A new size that would carry the window past its monitor's right or bottom edge makes
        // window managers move it back by themselves, some of them later than they report the
        // size, so that the move after it is undone. The corner moves in just as far with the size.
        for (const auto& m : screens_.monitors()) {
            const XRect& r = m.rect;
            if (now.x < r.x || now.y < r.y || now.x >= r.x + r.w || now.y >= r.y + r.h) continue;
            if (wanted.x + wanted.w > r.x + r.w) wanted.x = std::max(r.x, r.x + r.w - wanted.w);
            if (wanted.y + wanted.h > r.y + r.h) wanted.y = std::max(r.y, r.y + r.h - wanted.h);
            break;
        }
    }
    const WindowFacts& f = current[0].facts;
    XRect client = clientFor(wanted, f.frame, f.gtk);
    const bool moving = origin.has_value(), sizing = size.has_value();
    // A request that never showed within its bound may still be under way (a window manager on
    // a loaded machine): the part of it not set now stands as asked, rather than what the window
    // shows at this moment, which a new request would otherwise put back.
    if (auto p = unsettled_.find(element.ref); p != unsettled_.end()) {
        if (!moving) client.x = p->second.x, client.y = p->second.y;
        if (!sizing) client.w = p->second.w, client.h = p->second.h;
    }
    client.w = std::max(client.w, 1);
    client.h = std::max(client.h, 1);
    auto matches = [moving, sizing, client](const XRect& c) {
        return (!moving || (c.x == client.x && c.y == client.y)) && (!sizing || (c.w == client.w && c.h == client.h));
    };
    if (current[0].client && matches(*current[0].client)) return AXError::success;

    // The window manager places the frame's top-left corner where a north-west gravity asks.
    const int frameX = client.x - f.frame.left;
    const int frameY = client.y - f.frame.top;
    unsigned int request = 0;

    PropertyBatch b(conn_, t);
    const auto supported = b.add(conn_.root(), conn_.atom(Atom::_NET_SUPPORTED));
    b.run();
    if (b.get(supported).contains(conn_.atom(Atom::_NET_MOVERESIZE_WINDOW))) {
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
        request = xcb_send_event(conn_.raw(), 0, conn_.root(),
                                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                                 reinterpret_cast<const char*>(&ev))
                      .sequence;
    } else {
        // Without the message, a configure request reaches the window manager as well (or
        // moves the window itself when none runs).
        const std::uint32_t values[] = {static_cast<std::uint32_t>(frameX), static_cast<std::uint32_t>(frameY),
                                        static_cast<std::uint32_t>(client.w), static_cast<std::uint32_t>(client.h)};
        request =
            xcb_configure_window(
                conn_.raw(), window,
                XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values)
                .sequence;
    }
    if (settle(
            window, request, [client](const XRect& c) { return c == client; }, bound))
        unsettled_.erase(element.ref);
    else
        unsettled_[element.ref] = client;
    return AXError::success;
}

bool X11Accessibility::settle(xcb_window_t window, unsigned int request, const std::function<bool(const XRect&)>& asked,
                              double t) {
    // Reports carry the sequence of the last request the server had done: one at or after this
    // request's may still be the window manager's late answer to an earlier one (fvwm3 sends
    // such reports), or one step of several. So the window is read from the server after each
    // report: done once it is where it was asked to be, or once it has kept still for a moment
    // after an answer.
    const Deadline deadline(t);
    std::uint64_t seen = tracker_.configureCount(window);
    bool answered = false;
    for (;;) {
        const double left = deadline.left();
        if (left <= 0) return false;
        const bool changed =
            conn_.waitUntil([&] { return tracker_.configureCount(window) != seen; }, std::min(left, settleQuiet));
        if (!changed) {
            if (answered) return false;
            continue;
        }
        seen = tracker_.configureCount(window);
        if (!tracker_.configuredSince(window, request)) continue;
        answered = true;
        auto now = framesOf(conn_, {window}, 0, deadline.left());
        if (!now[0].facts.exists) return true;
        if (now[0].client && asked(*now[0].client)) return true;
    }
}

std::optional<Element> X11Accessibility::elementAtPosition(Element systemWide, Point p) {
    if (systemWide.ref != ElementRef::systemWide) return std::nullopt;
    const double t = timeoutFor(systemWide);
    const auto o = screens_.origin();
    const double rx = p.x + o.x, ry = p.y + o.y;
    if (!std::isfinite(rx) || !std::isfinite(ry)) return std::nullopt;
    const auto stacking = tracker_.stackingTopFirst(t);
    const auto current = tracker_.currentDesktop(t);
    const auto frames = framesOf(conn_, stacking, Facts::kind, t);
    const int px = static_cast<int>(std::floor(rx)), py = static_cast<int>(std::floor(ry));
    for (std::size_t i = 0; i < stacking.size(); ++i) {
        const Framed& f = frames[i];
        if (!f.outer || !f.facts.viewable || f.facts.hasState(conn_.atom(Atom::_NET_WM_STATE_HIDDEN)) ||
            !onCurrentDesktop(f.facts, current) || !f.outer->contains(px, py))
            continue;
        // The topmost window there decides; over a panel or the desktop there is no window.
        if (!isApplicationWindow(kindOf(conn_, f.facts))) return std::nullopt;
        return tracker_.elementFor(stacking[i]);
    }
    return std::nullopt;
}

std::optional<Pid> X11Accessibility::pid(Element element) {
    if (!element || element.ref == ElementRef::systemWide) return std::nullopt;
    if (ElementRef::isApplication(element.ref)) return ElementRef::pidOf(element.ref);
    const auto window = tracker_.windowOf(element);
    if (!window) return std::nullopt;
    return tracker_.pidOf(*window, timeoutFor(element));
}

std::optional<ObserverId> X11Accessibility::createObserver(Pid pid, ObserverCallback callback) {
    return observers_.create(pid, std::move(callback));
}

AXError X11Accessibility::addNotification(ObserverId observer, Element element, const std::string& notification) {
    return observers_.add(observer, element, notification);
}

void X11Accessibility::removeObserver(ObserverId observer) { observers_.remove(observer); }

bool X11Accessibility::isProcessTrusted() { return windowManagerRunning(conn_, conn_.defaultTimeout); }

std::optional<std::string> X11Accessibility::windowManagerName() {
    const Deadline t(conn_.defaultTimeout);
    const auto check = windowManagerCheck(conn_, t.left());
    if (!check) return std::nullopt;
    PropertyBatch b(conn_, t);
    const auto i = b.add(*check, conn_.atom(Atom::_NET_WM_NAME));
    b.run();
    const Property& name = b.get(i);
    if (!name.present || name.format != 8 || name.bytes.empty()) return std::nullopt;
    return name.bytes;
}

std::optional<Element> X11Accessibility::windowWithID(std::uint64_t id) {
    if (id == XCB_WINDOW_NONE || id > 0xffffffffu) return std::nullopt;
    const auto named = static_cast<xcb_window_t>(id);
    // The root holds every window and is none of them.
    if (named == conn_.root()) return std::nullopt;
    const Deadline t(conn_.defaultTimeout);
    const auto clients = tracker_.clientList(t.left());
    if (std::find(clients.begin(), clients.end(), named) != clients.end()) return tracker_.elementFor(named);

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
            if (tree->parent == named) return tracker_.elementFor(walks[i].client);
            if (tree->parent != XCB_WINDOW_NONE && tree->parent != tree->root)
                higher.push_back({walks[i].client, tree->parent});
        }
        walks = std::move(higher);
    }
    return std::nullopt;
}

bool X11Accessibility::placesOnlyX11Windows() {
    return inWaylandSession(std::getenv("XDG_SESSION_TYPE"), std::getenv("WAYLAND_DISPLAY"));
}

}  // namespace mavelorn::x11
