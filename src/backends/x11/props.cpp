// SPDX-License-Identifier: MIT
// Batched property reads and the outer-frame arithmetic.
#include "backends/x11/props.h"

#include <algorithm>
#include <cstring>

namespace mavelorn::x11 {

bool Property::contains(std::uint32_t v) const {
    return present && format == 32 && std::find(longs.begin(), longs.end(), v) != longs.end();
}

std::size_t PropertyBatch::add(xcb_window_t window, xcb_atom_t property, std::uint32_t maxLongs) {
    Slot slot{window, property, maxLongs, std::nullopt};
    if (conn_.trusted()) {
        // Events already read may clear kept answers: they are looked at first.
        if (!refreshed_) conn_.pump(false);
        refreshed_ = true;
    }
    if (!conn_.trusted() || !conn_.cachedProperty(window, property))
        slot.cookie = xcb_get_property(conn_.raw(), 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, maxLongs);
    slots_.push_back(slot);
    return slots_.size() - 1;
}

void PropertyBatch::run() {
    results_.assign(slots_.size(), Property{});
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Property& p = results_[i];
        const Slot& slot = slots_[i];
        if (!slot.cookie) {
            const CachedProperty* kept = conn_.cachedProperty(slot.window, slot.property);
            if (!kept) continue;  // cleared meanwhile: as if unanswered
            p.answered = true;
            p.present = kept->type != XCB_ATOM_NONE;
            p.type = kept->type;
            p.format = kept->format;
            p.longs.assign(kept->longs.begin(),
                           kept->longs.begin() + std::min<std::size_t>(kept->longs.size(), slot.maxLongs));
            p.bytes = kept->bytes.substr(0, std::size_t(slot.maxLongs) * 4);
            continue;
        }
        auto r = conn_.reply<xcb_get_property_reply_t>(slot.cookie->sequence, deadline_, &p.error);
        if (!r) continue;
        p.answered = true;
        p.present = r->type != XCB_ATOM_NONE;
        p.type = r->type;
        p.format = r->format;
        const int len = xcb_get_property_value_length(r.get());
        const auto* data = static_cast<const char*>(xcb_get_property_value(r.get()));
        if (len > 0 && data) {
            if (r->format == 32) {
                p.longs.resize(static_cast<std::size_t>(len) / 4);
                std::memcpy(p.longs.data(), data, p.longs.size() * 4);
            } else if (r->format == 8) {
                p.bytes.assign(data, static_cast<std::size_t>(len));
            }
        }
        // Only a whole value can serve a later read, whatever length that one asks for.
        if (r->bytes_after == 0)
            conn_.keepProperty(slot.window, slot.property, slot.cookie->sequence,
                               CachedProperty{p.type, p.format, p.longs, p.bytes, true});
    }
    slots_.clear();
}

Extents extentsFrom(const Property& p) {
    Extents e;
    if (!p.present || p.format != 32 || p.longs.size() < 4) return e;
    // Values beyond a screen's size are nonsense from a confused client; treat them as none.
    auto v = [&](std::size_t i) { return p.longs[i] > 10000 ? 0 : static_cast<int>(p.longs[i]); };
    e.left = v(0);
    e.right = v(1);
    e.top = v(2);
    e.bottom = v(3);
    return e;
}

std::optional<XRect> clientRect(Connection& conn, xcb_window_t window, Deadline timeout) {
    if (conn.trusted()) {
        conn.pump(false);
        if (const CachedGeometry* g = conn.cachedGeometry(window)) return XRect{g->x, g->y, g->w, g->h};
    }
    auto gc = xcb_get_geometry(conn.raw(), window);
    auto tc = xcb_translate_coordinates(conn.raw(), window, conn.root(), 0, 0);
    auto g = conn.reply<xcb_get_geometry_reply_t>(gc.sequence, timeout);
    auto t = conn.reply<xcb_translate_coordinates_reply_t>(tc.sequence, timeout);
    if (!g || !t) return std::nullopt;
    const int bw = g->border_width;
    return XRect{t->dst_x - bw, t->dst_y - bw, g->width + 2 * bw, g->height + 2 * bw};
}

XRect outerFrom(const XRect& c, const Extents& f, const Extents& g) {
    return {c.x - f.left + g.left, c.y - f.top + g.top, c.w + f.left + f.right - g.left - g.right,
            c.h + f.top + f.bottom - g.top - g.bottom};
}

XRect clientFor(const XRect& o, const Extents& f, const Extents& g) {
    return {o.x + f.left - g.left, o.y + f.top - g.top, o.w - f.left - f.right + g.left + g.right,
            o.h - f.top - f.bottom + g.top + g.bottom};
}

}  // namespace mavelorn::x11
