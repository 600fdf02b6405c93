// SPDX-License-Identifier: MIT
// Monitors and struts are kept until the server reports a change: RandR events, or the root's
// own ConfigureNotify, which is all that setting or deleting a monitor sends.
#include "backends/x11/x11_screens.h"

#include <xcb/randr.h>

#include <algorithm>

namespace mavelorn::x11 {

X11Screens::X11Screens(Connection& conn, ClientTracker& tracker) : conn_(conn), tracker_(tracker) {
    tracker_.onStrutsChanged([this] {
        reserved_.reset();
        reservedChanged();
    });
    conn_.addListener([this](const xcb_generic_event_t& ev) {
        if ((ev.response_type & 0x7f) != XCB_CONFIGURE_NOTIFY) return;
        if (reinterpret_cast<const xcb_configure_notify_event_t&>(ev).window == conn_.root()) {
            layout_.reset();
            changed();
        }
    });
    if (conn_.randr.present) {
        xcb_randr_select_input(conn_.raw(), conn_.root(),
                               XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE);
        conn_.addListener([this](const xcb_generic_event_t& ev) {
            const int t = ev.response_type & 0x7f;
            if (t == conn_.randr.firstEvent + XCB_RANDR_SCREEN_CHANGE_NOTIFY ||
                t == conn_.randr.firstEvent + XCB_RANDR_NOTIFY) {
                reserved_.reset();
                layout_.reset();
                changed();
            }
        });
        conn_.flush();
    }
}

void X11Screens::subscribe(std::function<void()> changed) {
    if (subscribers_.empty()) lastUsable_ = usableAreas();
    subscribers_.push_back(std::move(changed));
}

std::vector<XRect> X11Screens::usableAreas() const {
    std::vector<XRect> out;
    for (const Monitor& m : monitors()) out.push_back(m.usable);
    return out;
}

void X11Screens::changed() {
    // Listeners run inside waits: the subscribers are told from the event loop, once per burst.
    if (subscribers_.empty() || changePosted_) return;
    changePosted_ = true;
    conn_.post([this] {
        changePosted_ = false;
        lastUsable_ = usableAreas();
        const auto due = subscribers_;
        for (const auto& s : due) s();
    });
}

void X11Screens::reservedChanged() {
    // A window coming or going changes the struts seen often, the usable areas seldom.
    if (subscribers_.empty() || checkPosted_ || changePosted_) return;
    checkPosted_ = true;
    conn_.post([this] {
        checkPosted_ = false;
        auto now = usableAreas();
        if (now == lastUsable_ || changePosted_) return;
        lastUsable_ = std::move(now);
        const auto due = subscribers_;
        for (const auto& s : due) s();
    });
}

bool X11Screens::nameMonitors(std::vector<Monitor>& monitors, double timeout) const {
    std::vector<std::pair<std::uint32_t, unsigned int>> asked;
    for (const Monitor& m : monitors) {
        const auto atom = static_cast<std::uint32_t>(m.id);
        if (!names_.contains(atom) &&
            std::none_of(asked.begin(), asked.end(), [&](auto& a) { return a.first == atom; }))
            asked.emplace_back(atom, xcb_get_atom_name(conn_.raw(), atom).sequence);
    }
    const Deadline deadline(timeout);
    for (const auto& [atom, sequence] : asked) {
        if (auto r = conn_.reply<xcb_get_atom_name_reply_t>(sequence, deadline))
            names_[atom] = std::string(xcb_get_atom_name_name(r.get()), xcb_get_atom_name_name_length(r.get()));
    }
    bool all = true;
    for (Monitor& m : monitors) {
        auto it = names_.find(static_cast<std::uint32_t>(m.id));
        if (it != names_.end())
            m.name = it->second;
        else
            all = false;
    }
    return all;
}

X11Screens::Layout X11Screens::layout() const {
    // Kept answers serve the event loop's handlers, and other callers once caught up.
    if (conn_.trusted()) {
        conn_.pump(false);
        if (layout_) return *layout_;
    }
    const double t = conn_.defaultTimeout;
    auto rootCookie = xcb_get_geometry(conn_.raw(), conn_.root());
    std::optional<xcb_randr_get_monitors_cookie_t> monCookie;
    if (conn_.randr.present) monCookie = xcb_randr_get_monitors(conn_.raw(), conn_.root(), 1);

    Layout l;
    l.rootW = conn_.screen()->width_in_pixels;
    l.rootH = conn_.screen()->height_in_pixels;
    bool answered = true;
    if (auto g = conn_.reply<xcb_get_geometry_reply_t>(rootCookie.sequence, t)) {
        l.rootW = g->width;
        l.rootH = g->height;
    } else {
        answered = false;
    }
    std::vector<Monitor>& out = l.monitors;
    if (monCookie) {
        if (auto r = conn_.reply<xcb_randr_get_monitors_reply_t>(monCookie->sequence, t)) {
            std::vector<Monitor> rest;
            for (auto it = xcb_randr_get_monitors_monitors_iterator(r.get()); it.rem;
                 xcb_randr_monitor_info_next(&it)) {
                const xcb_randr_monitor_info_t* m = it.data;
                const auto rect = onRoot({m->x, m->y, m->width, m->height}, l.rootW, l.rootH);
                if (!rect) continue;
                Monitor mon{m->name ? m->name : 1u, "", *rect, {}};
                (m->primary && out.empty() ? out : rest).push_back(mon);
            }
            out.insert(out.end(), rest.begin(), rest.end());
        } else {
            answered = false;
        }
    }
    if (out.empty())
        out.push_back({1, "", {0, 0, l.rootW, l.rootH}, {}});
    else if (monCookie && !nameMonitors(out, t))
        answered = false;
    // Only a whole answer is kept; the root's own changes are heard of since the tracker began.
    if (answered) layout_ = l;
    return l;
}

std::optional<XRect> X11Screens::onRoot(const XRect& m, int rootW, int rootH) {
    const int minX = std::max(m.x, 0), minY = std::max(m.y, 0);
    const int maxX = std::min(m.x + m.w, rootW), maxY = std::min(m.y + m.h, rootH);
    if (maxX <= minX || maxY <= minY) return std::nullopt;
    return XRect{minX, minY, maxX - minX, maxY - minY};
}

std::vector<X11Screens::Monitor> X11Screens::monitors() const {
    const Connection::Fresh fresh(conn_, conn_.defaultTimeout);
    Layout l = layout();
    const Reserved& res = reserved();
    Reserved perMonitor = res;
    perMonitor.workArea = workAreaFor(res, l.monitors.size());
    for (Monitor& m : l.monitors) m.usable = usableArea(m.rect, l.rootW, l.rootH, perMonitor);
    return l.monitors;
}

std::vector<Screen> X11Screens::screens() const {
    std::vector<Screen> out;
    for (const Monitor& m : monitors()) out.push_back({m.id, rectOf(m.rect), rectOf(m.usable), m.name});
    return out;
}

const X11Screens::Reserved& X11Screens::reserved() const {
    // Cleared by every change of struts, work area or current desktop; outside the event loop's
    // handlers the server is caught up with first.
    tracker_.refresh(conn_.defaultTimeout);
    if (reserved_ && conn_.trusted()) return *reserved_;
    const double t = conn_.defaultTimeout;
    Reserved r;
    r.struts = tracker_.struts(t);
    PropertyBatch b(conn_, t);
    const auto desk = b.add(conn_.root(), conn_.atom(Atom::_NET_CURRENT_DESKTOP), 1);
    const auto area = b.add(conn_.root(), conn_.atom(Atom::_NET_WORKAREA));
    b.run();
    const Property& a = b.get(area);
    const std::uint32_t d = b.get(desk).first().value_or(0);
    if (a.present && a.format == 32 && a.longs.size() >= 4 * (std::size_t(d) + 1)) {
        const auto* w = &a.longs[4 * std::size_t(d)];
        if (w[2] > 0 && w[3] > 0 && w[2] < 100000 && w[3] < 100000)
            r.workArea = XRect{int(w[0]), int(w[1]), int(w[2]), int(w[3])};
    }
    reserved_ = std::move(r);
    return *reserved_;
}

std::optional<XRect> X11Screens::workAreaFor(const Reserved& r, std::size_t monitorCount) {
    // Window managers differ in what they write there with several monitors: the first
    // monitor's height across the whole desktop, the largest monitor, the part all monitors
    // share. The struts on each monitor tell its own area instead.
    if (monitorCount > 1) return std::nullopt;
    return r.workArea;
}

XRect X11Screens::usableArea(const XRect& m, int rootW, int rootH, const Reserved& r) const {
    int minX = m.x, minY = m.y, maxX = m.x + m.w, maxY = m.y + m.h;
    // A band given by its inclusive start and end overlaps the monitor's span [lo, hi).
    auto spans = [](int start, int end, int lo, int hi) { return start < hi && end >= lo; };
    for (const Strut& s : r.struts) {
        if (s.left > 0 && spans(s.leftStart, s.leftEnd, m.y, m.y + m.h) && s.left > m.x) minX = std::max(minX, s.left);
        if (s.right > 0 && spans(s.rightStart, s.rightEnd, m.y, m.y + m.h) && rootW - s.right < m.x + m.w)
            maxX = std::min(maxX, rootW - s.right);
        if (s.top > 0 && spans(s.topStart, s.topEnd, m.x, m.x + m.w) && s.top > m.y) minY = std::max(minY, s.top);
        if (s.bottom > 0 && spans(s.bottomStart, s.bottomEnd, m.x, m.x + m.w) && rootH - s.bottom < m.y + m.h)
            maxY = std::min(maxY, rootH - s.bottom);
    }
    // Struts that leave nothing are a panel's mistake; the whole monitor stays usable then.
    if (maxX <= minX || maxY <= minY) return m;
    const XRect byStruts{minX, minY, maxX - minX, maxY - minY};
    if (!r.workArea) return byStruts;
    const XRect& w = *r.workArea;
    minX = std::max(minX, w.x);
    minY = std::max(minY, w.y);
    maxX = std::min(maxX, w.x + w.w);
    maxY = std::min(maxY, w.y + w.h);
    // A work area that misses this monitor altogether says nothing about it.
    if (maxX <= minX || maxY <= minY) return byStruts;
    return {minX, minY, maxX - minX, maxY - minY};
}

X11Workspaces::X11Workspaces(Connection& conn, ClientTracker& tracker) : conn_(conn), tracker_(tracker) {
    tracker_.onDesktopChanged([this] {
        const auto before = known_ ? *known_ : std::nullopt;
        known_.reset();
        // Told only when the reading really differs: a window manager may set the same value again.
        if (current() == before) return;
        for (auto& h : handlers_) h();
    });
}

std::optional<int> X11Workspaces::current() {
    if (!known_) {
        const auto d = tracker_.currentDesktop(conn_.defaultTimeout);
        known_ = d ? std::optional<int>(static_cast<int>(*d)) : std::nullopt;
    }
    return *known_;
}

}  // namespace mavelorn::x11
