// SPDX-License-Identifier: MIT
// Reading the facts of many windows costs one round trip, whatever their number.
#include "backends/x11/window_facts.h"

#include <xcb/res.h>

#include <algorithm>
#include <cstdlib>

namespace mavelorn::x11 {

bool ClientFacts::hasState(xcb_atom_t a) const { return std::find(states.begin(), states.end(), a) != states.end(); }

std::vector<ClientFacts> readFacts(Connection& conn, const std::vector<xcb_window_t>& windows, unsigned what,
                                   Deadline timeout) {
    struct Slots {
        std::size_t pid = 0, cls = 0, type = 0, transient = 0, state = 0, desktop = 0, frame = 0, gtk = 0, opacity = 0,
                    netName = 0, name = 0, hints = 0, strutPartial = 0, strutPlain = 0;
        std::optional<xcb_get_window_attributes_cookie_t> attrs;
        bool viewable = false;  // when kept
    };
    PropertyBatch batch(conn, timeout);
    std::vector<Slots> slotsOf(windows.size());
    std::vector<std::size_t> probe(windows.size());
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const xcb_window_t w = windows[i];
        Slots& s = slotsOf[i];
        // Every window gets at least this one read, which tells whether it still exists.
        s.pid = batch.add(w, conn.atom(Atom::_NET_WM_PID), 1);
        probe[i] = s.pid;
        if (what & Facts::identity) s.cls = batch.add(w, XCB_ATOM_WM_CLASS, 256);
        if (what & Facts::kind) {
            s.type = batch.add(w, conn.atom(Atom::_NET_WM_WINDOW_TYPE), 32);
            s.transient = batch.add(w, XCB_ATOM_WM_TRANSIENT_FOR, 1);
            s.state = batch.add(w, conn.atom(Atom::_NET_WM_STATE), 64);
        }
        if (what & Facts::place) {
            s.desktop = batch.add(w, conn.atom(Atom::_NET_WM_DESKTOP), 1);
            s.frame = batch.add(w, conn.atom(Atom::_NET_FRAME_EXTENTS), 4);
            s.gtk = batch.add(w, conn.atom(Atom::_GTK_FRAME_EXTENTS), 4);
            s.opacity = batch.add(w, conn.atom(Atom::_NET_WM_WINDOW_OPACITY), 1);
            if (const CachedGeometry* g = conn.trusted() ? conn.cachedGeometry(w) : nullptr)
                s.viewable = g->viewable;
            else
                s.attrs = xcb_get_window_attributes(conn.raw(), w);
        }
        if (what & Facts::struts) {
            s.strutPartial = batch.add(w, conn.atom(Atom::_NET_WM_STRUT_PARTIAL), 12);
            s.strutPlain = batch.add(w, conn.atom(Atom::_NET_WM_STRUT), 4);
        }
        if (what & Facts::title) {
            s.netName = batch.add(w, conn.atom(Atom::_NET_WM_NAME), 1024);
            s.name = batch.add(w, XCB_ATOM_WM_NAME, 1024);
        }
        if (what & Facts::hints) s.hints = batch.add(w, XCB_ATOM_WM_NORMAL_HINTS, 18);
    }
    batch.run();

    std::vector<ClientFacts> out(windows.size());
    for (std::size_t i = 0; i < windows.size(); ++i) {
        ClientFacts& f = out[i];
        const Slots& s = slotsOf[i];
        if (what & Facts::place) {
            if (s.attrs) {
                auto a = conn.reply<xcb_get_window_attributes_reply_t>(s.attrs->sequence, timeout);
                f.viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
            } else {
                f.viewable = s.viewable;
            }
        }
        f.exists = batch.get(probe[i]).answered;
        f.gone = batch.get(probe[i]).windowGone();
        if (!f.exists) continue;
        if (auto pid = batch.get(s.pid).first(); pid && *pid > 0 && *pid <= 0x7fffffffu) f.pid = static_cast<Pid>(*pid);
        if (what & Facts::identity) {
            const Property& c = batch.get(s.cls);
            if (c.present && c.format == 8) {
                // "instance\0class\0"
                const auto nul = c.bytes.find('\0');
                if (nul != std::string::npos) {
                    std::string cls = c.bytes.substr(nul + 1);
                    if (auto end = cls.find('\0'); end != std::string::npos) cls.resize(end);
                    if (!cls.empty()) f.wmClass = cls;
                    if (nul > 0) f.wmInstance = c.bytes.substr(0, nul);
                }
            }
        }
        if (what & Facts::kind) {
            const Property& t = batch.get(s.type);
            if (t.present && t.format == 32) f.types.assign(t.longs.begin(), t.longs.end());
            auto tr = batch.get(s.transient).first();
            f.transient = tr && *tr != XCB_WINDOW_NONE;
            const Property& st = batch.get(s.state);
            if (st.present && st.format == 32) f.states.assign(st.longs.begin(), st.longs.end());
        }
        if (what & Facts::place) {
            f.desktop = batch.get(s.desktop).first();
            f.frame = extentsFrom(batch.get(s.frame));
            f.gtk = extentsFrom(batch.get(s.gtk));
            if (auto o = batch.get(s.opacity).first()) f.opacity = static_cast<double>(*o) / 4294967295.0;
        }
        if (what & Facts::title) {
            const Property& n = batch.get(s.netName);
            f.title = n.present && n.format == 8 ? n.bytes : batch.get(s.name).bytes;
        }
        if (what & Facts::hints) f.hints = hintsFrom(batch.get(s.hints));
        if (what & Facts::struts) f.strut = strutFrom(batch.get(s.strutPartial), batch.get(s.strutPlain));
    }
    ownersFromServer(conn, windows, out, timeout);
    return out;
}

void ownersFromServer(Connection& conn, const std::vector<xcb_window_t>& windows, std::vector<ClientFacts>& facts,
                      Deadline timeout) {
    // Many programs never say who they are (_NET_WM_PID); the server knows which local client
    // made the window. Asked once per window, in one round trip for all that need it.
    if (!conn.res.present) return;
    auto& owners = conn.owners();
    std::vector<std::pair<std::size_t, xcb_res_query_client_ids_cookie_t>> asked;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        ClientFacts& f = facts[i];
        if (!f.exists || f.pid) continue;
        if (auto it = owners.find(windows[i]); it != owners.end()) {
            if (it->second) f.pid = static_cast<Pid>(*it->second);
            continue;
        }
        const xcb_res_client_id_spec_t spec{windows[i], XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
        asked.emplace_back(i, xcb_res_query_client_ids(conn.raw(), 1, &spec));
    }
    for (const auto& [i, cookie] : asked) {
        std::uint8_t error = 0;
        auto r = conn.reply<xcb_res_query_client_ids_reply_t>(cookie.sequence, timeout, &error);
        if (!r) {
            // A window that is gone or a client across the network has no local process.
            if (error && conn.isWatched(windows[i])) owners[windows[i]] = std::nullopt;
            continue;
        }
        std::optional<std::uint32_t> pid;
        for (auto it = xcb_res_query_client_ids_ids_iterator(r.get()); it.rem; xcb_res_client_id_value_next(&it)) {
            if (!(it.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) || it.data->length < 4) continue;
            const std::uint32_t v = *xcb_res_client_id_value_value(it.data);
            if (v > 0 && v <= 0x7fffffffu) pid = v;
        }
        // Kept only while the window's destruction will be heard of: XIDs come back.
        if (conn.isWatched(windows[i])) owners[windows[i]] = pid;
        if (pid) facts[i].pid = static_cast<Pid>(*pid);
    }
}

std::vector<Framed> framesOf(Connection& conn, const std::vector<xcb_window_t>& windows, unsigned what, Deadline t) {
    struct Asked {
        std::optional<XRect> kept;
        xcb_get_geometry_cookie_t geometry{};
        xcb_translate_coordinates_cookie_t translate{};
    };
    if (conn.trusted()) conn.pump(false);
    std::vector<Asked> asked(windows.size());
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const xcb_window_t w = windows[i];
        if (const CachedGeometry* g = conn.trusted() ? conn.cachedGeometry(w) : nullptr) {
            asked[i].kept = XRect{g->x, g->y, g->w, g->h};
            continue;
        }
        asked[i].geometry = xcb_get_geometry(conn.raw(), w);
        asked[i].translate = xcb_translate_coordinates(conn.raw(), w, conn.root(), 0, 0);
    }
    auto facts = readFacts(conn, windows, what | Facts::place, t);
    std::vector<Framed> out(windows.size());
    for (std::size_t i = 0; i < windows.size(); ++i) {
        out[i].facts = std::move(facts[i]);
        if (asked[i].kept) {
            out[i].client = asked[i].kept;
        } else {
            auto g = conn.reply<xcb_get_geometry_reply_t>(asked[i].geometry.sequence, t);
            auto tr = conn.reply<xcb_translate_coordinates_reply_t>(asked[i].translate.sequence, t);
            if (!g || !tr || !out[i].facts.exists) continue;
            const int bw = g->border_width;
            out[i].client = XRect{tr->dst_x - bw, tr->dst_y - bw, g->width + 2 * bw, g->height + 2 * bw};
            conn.keepGeometry(
                windows[i], asked[i].geometry.sequence,
                {out[i].client->x, out[i].client->y, out[i].client->w, out[i].client->h, out[i].facts.viewable});
        }
        if (!out[i].facts.exists) {
            out[i].client.reset();
            continue;
        }
        out[i].outer = outerFrom(*out[i].client, out[i].facts.frame, out[i].facts.gtk);
    }
    return out;
}

bool onCurrentDesktop(const ClientFacts& f, std::optional<std::uint32_t> current) {
    return !f.desktop || !current || *f.desktop == 0xffffffffu || *f.desktop == *current;
}

WindowKind kindOf(const Connection& conn, const ClientFacts& f) {
    const std::pair<Atom, WindowKind> known[] = {
        {Atom::_NET_WM_WINDOW_TYPE_NORMAL, WindowKind::normal},
        {Atom::_NET_WM_WINDOW_TYPE_DIALOG, WindowKind::dialog},
        {Atom::_NET_WM_WINDOW_TYPE_UTILITY, WindowKind::utility},
        {Atom::_NET_WM_WINDOW_TYPE_TOOLBAR, WindowKind::utility},
        {Atom::_NET_WM_WINDOW_TYPE_MENU, WindowKind::menu},
        {Atom::_NET_WM_WINDOW_TYPE_SPLASH, WindowKind::splash},
        {Atom::_NET_WM_WINDOW_TYPE_DOCK, WindowKind::dock},
        {Atom::_NET_WM_WINDOW_TYPE_DESKTOP, WindowKind::desktop},
        {Atom::_NET_WM_WINDOW_TYPE_NOTIFICATION, WindowKind::notification},
    };
    // The list is in order of preference; the first type known here decides.
    for (xcb_atom_t t : f.types)
        for (const auto& [a, k] : known)
            if (conn.atom(a) == t) return k;
    return f.transient ? WindowKind::dialog : WindowKind::normal;
}

std::optional<Strut> strutFrom(const Property& p, const Property& q) {
    auto v = [](const Property& prop, std::size_t i) {
        return prop.longs[i] > 100000 ? 0 : static_cast<int>(prop.longs[i]);
    };
    if (p.present && p.format == 32 && p.longs.size() >= 12)
        return Strut{v(p, 0), v(p, 1), v(p, 2), v(p, 3), v(p, 4),  v(p, 5),
                     v(p, 6), v(p, 7), v(p, 8), v(p, 9), v(p, 10), v(p, 11)};
    if (q.present && q.format == 32 && q.longs.size() >= 4) {
        constexpr int all = 100000;
        return Strut{v(q, 0), v(q, 1), v(q, 2), v(q, 3), 0, all, 0, all, 0, all, 0, all};
    }
    return std::nullopt;
}

ClientHints hintsFrom(const Property& p) {
    ClientHints h;
    if (!p.present || p.format != 32 || p.longs.size() < 17) return h;
    // flags, x, y, width, height, min, max, increments, aspects, base (ICCCM 4.1.2.3)
    constexpr std::uint32_t minSize = 16, maxSize = 32, resizeInc = 64, baseSize = 256;
    const std::uint32_t flags = p.longs[0];
    // Signed numbers; a negative one or one beyond any screen is a confused client's.
    auto pair = [&](std::size_t i, std::uint32_t flag) -> std::optional<std::pair<int, int>> {
        if (!(flags & flag) || i + 1 >= p.longs.size()) return std::nullopt;
        const auto a = static_cast<std::int32_t>(p.longs[i]), b = static_cast<std::int32_t>(p.longs[i + 1]);
        if (a < 0 || b < 0 || a > 32767 || b > 32767) return std::nullopt;
        return std::pair{int(a), int(b)};
    };
    const auto min = pair(5, minSize), max = pair(7, maxSize), inc = pair(9, resizeInc), base = pair(15, baseSize);
    // A maximum of zero is a client's way of saying none.
    if (max && max->first > 0 && max->second > 0) {
        h.maxW = max->first, h.maxH = max->second;
        h.hasMaximum = true;
    }
    // Each of the minimum and the base size stands for the other where only one is given.
    if (const auto m = min ? min : base) {
        h.minW = m->first, h.minH = m->second;
        h.hasMinimum = true;
    }
    if (const auto b = base ? base : min) h.baseW = b->first, h.baseH = b->second;
    // An increment of one pixel is none.
    if (inc) {
        h.incW = inc->first > 1 ? inc->first : 0;
        h.incH = inc->second > 1 ? inc->second : 0;
    }
    return h;
}

bool takesSize(const ClientHints& hints, int askedW, int askedH, int w, int h) {
    auto axis = [](int asked, int got, int min, int max, bool hasMax, int base, int inc) {
        if (got == asked) return true;
        int held = std::max(asked, min);
        if (hasMax && max >= min) held = std::min(held, max);
        if (got == held) return true;
        if (inc <= 1 || got < min || (hasMax && got > max)) return false;
        return (got - base) % inc == 0 && std::abs(got - held) < inc;
    };
    return axis(askedW, w, hints.minW, hints.maxW, hints.hasMaximum, hints.baseW, hints.incW) &&
           axis(askedH, h, hints.minH, hints.maxH, hints.hasMaximum, hints.baseH, hints.incH);
}

SizeHints outerHints(const ClientHints& h, const Extents& f, const Extents& g) {
    const double dw = f.left + f.right - g.left - g.right, dh = f.top + f.bottom - g.top - g.bottom;
    SizeHints out;
    if (h.hasMinimum) out.minimum = {std::max(0.0, h.minW + dw), std::max(0.0, h.minH + dh)};
    out.increment = {double(h.incW), double(h.incH)};
    if (h.incW || h.incH) out.base = {std::max(0.0, h.baseW + dw), std::max(0.0, h.baseH + dh)};
    return out;
}

}  // namespace mavelorn::x11
