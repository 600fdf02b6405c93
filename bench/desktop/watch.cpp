// SPDX-License-Identifier: MIT
// Events are read as soon as they arrive (poll on the socket) and stamped on arrival.
#include "watch.h"

#include <poll.h>
#include <xcb/xtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace mavelorn::bench {

std::optional<Watch> Watch::open() {
    Watch w;
    w.c_ = xcb_connect(nullptr, nullptr);
    if (!w.c_ || xcb_connection_has_error(w.c_)) return std::nullopt;
    w.root_ = xcb_setup_roots_iterator(xcb_get_setup(w.c_)).data->root;
    w.syms_ = xcb_key_symbols_alloc(w.c_);
    return w;
}

Watch::Watch(Watch&& o) noexcept : c_(o.c_), root_(o.root_), syms_(o.syms_), watched_(o.watched_), probe_(o.probe_) {
    o.c_ = nullptr;
    o.syms_ = nullptr;
}

Watch::~Watch() {
    if (syms_) xcb_key_symbols_free(syms_);
    if (c_) xcb_disconnect(c_);
}

xcb_keycode_t Watch::keycode(std::uint32_t keysym) {
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(syms_, keysym);
    const xcb_keycode_t k = codes ? codes[0] : 0;
    std::free(codes);
    return k;
}

void Watch::sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

void Watch::tap(xcb_keycode_t key) {
    xcb_test_fake_input(c_, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    xcb_test_fake_input(c_, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    xcb_flush(c_);
}

bool Watch::waitReadable(double ms) {
    pollfd p{xcb_get_file_descriptor(c_), POLLIN, 0};
    return ::poll(&p, 1, ms <= 0 ? 0 : static_cast<int>(std::ceil(ms))) > 0;
}

void Watch::handle(xcb_generic_event_t* ev, Clock::time_point at) {
    const bool synthetic = (ev->response_type & 0x80) != 0;
    switch (ev->response_type & 0x7f) {
        case XCB_CONFIGURE_NOTIFY: {
            const auto* e = reinterpret_cast<xcb_configure_notify_event_t*>(ev);
            if (e->window != watched_) break;
            bool changed = e->width != w_ || e->height != h_;
            w_ = e->width;
            h_ = e->height;
            // Only the window manager's own notices carry root coordinates.
            if (synthetic && (e->x != x_ || e->y != y_)) {
                changed = true;
                x_ = e->x;
                y_ = e->y;
            }
            if (!changed) break;
            const double ms = msBetween(start_, at);
            if (changes_.count++ == 0) changes_.firstMs = ms;
            changes_.lastMs = ms;
            break;
        }
        case XCB_KEY_PRESS: {
            const auto* e = reinterpret_cast<xcb_key_press_event_t*>(ev);
            if (e->event == probe_) probeKeys_.insert(e->detail);
            break;
        }
        case XCB_CREATE_NOTIFY: {
            const auto* e = reinterpret_cast<xcb_create_notify_event_t*>(ev);
            if (e->parent != root_) break;
            fresh_.insert(e->window);
            const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(c_, e->window, XCB_CW_EVENT_MASK, &mask);
            xcb_flush(c_);
            break;
        }
        case XCB_REPARENT_NOTIFY: {
            const auto* e = reinterpret_cast<xcb_reparent_notify_event_t*>(ev);
            if (!fresh_.count(e->window)) break;
            if (e->parent != root_)
                reparented_.insert(e->window);
            else
                reparented_.erase(e->window);
            break;
        }
        case XCB_MAP_NOTIFY: {
            const auto* e = reinterpret_cast<xcb_map_notify_event_t*>(ev);
            if (fresh_.count(e->window)) mapped_.insert(e->window);
            if (e->event == root_ && e->override_redirect && overrideMapped_.insert(e->window).second &&
                !overrideMappedAt_)
                overrideMappedAt_ = at;
            break;
        }
        case XCB_UNMAP_NOTIFY: {
            const auto* e = reinterpret_cast<xcb_unmap_notify_event_t*>(ev);
            mapped_.erase(e->window);
            if (e->event == root_) overrideMapped_.erase(e->window);
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* e = reinterpret_cast<xcb_destroy_notify_event_t*>(ev);
            if (e->event == root_) overrideMapped_.erase(e->window);
            break;
        }
        default:
            break;
    }
    // Embedded: taken in by another window and shown there.
    if (!embedded_)
        for (xcb_window_t w : reparented_)
            if (mapped_.count(w)) embedded_ = at;
}

void Watch::watchGeometry(xcb_window_t window) {
    watched_ = window;
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, window, XCB_CW_EVENT_MASK, &mask);
    sync();
    resetGeometry();
}

void Watch::resetGeometry() {
    while (xcb_generic_event_t* ev = xcb_poll_for_event(c_)) std::free(ev);
    auto* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, watched_), nullptr);
    auto* t = xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, watched_, root_, 0, 0), nullptr);
    if (g && t) {
        w_ = g->width;
        h_ = g->height;
        x_ = t->dst_x - g->border_width;
        y_ = t->dst_y - g->border_width;
    }
    std::free(g);
    std::free(t);
    changes_ = {};
}

Watch::Changes Watch::collect(Clock::time_point start, double firstBound, double quietMs) {
    start_ = start;
    changes_ = {};
    for (;;) {
        const auto now = Clock::now();
        const double waited = msBetween(start, now);
        const double left = changes_.count == 0 ? firstBound - waited : changes_.lastMs + quietMs - waited;
        if (left <= 0) break;
        if (!waitReadable(left)) continue;
        const auto at = Clock::now();
        while (xcb_generic_event_t* ev = xcb_poll_for_event(c_)) {
            handle(ev, at);
            std::free(ev);
        }
        if (xcb_connection_has_error(c_)) break;
    }
    return changes_;
}

xcb_window_t Watch::makeProbeWindow() {
    const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    probe_ = xcb_generate_id(c_);
    const std::uint32_t values[] = {s->white_pixel, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, probe_, root_, 900, 500, 300, 200, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      s->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    const char cls[] = "mavelorn-bench-probe\0MavelornBenchProbe";
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, probe_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof cls, cls);
    xcb_map_window(c_, probe_);
    sync();
    return probe_;
}

bool Watch::probeSawKey(xcb_keycode_t key) {
    sync();  // the press has been delivered (or not) once this returns
    while (xcb_generic_event_t* ev = xcb_poll_for_event(c_)) {
        handle(ev, Clock::now());
        std::free(ev);
    }
    const bool saw = probeKeys_.count(key) != 0;
    probeKeys_.clear();
    return saw;
}

void Watch::watchNewWindows() {
    fresh_.clear();
    reparented_.clear();
    mapped_.clear();
    embedded_.reset();
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
    sync();
}

void Watch::stopWatchingNewWindows() {
    const std::uint32_t none = 0;
    xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &none);
    sync();
    while (xcb_generic_event_t* ev = xcb_poll_for_event(c_)) std::free(ev);
    fresh_.clear();
    reparented_.clear();
    mapped_.clear();
    overrideMapped_.clear();
}

std::optional<Clock::time_point> Watch::embedded() {
    const auto at = Clock::now();
    while (xcb_generic_event_t* ev = xcb_poll_for_event(c_)) {
        handle(ev, at);
        std::free(ev);
    }
    return embedded_;
}

bool Watch::pumpFor(double ms) {
    if (ms <= 0 || !waitReadable(ms)) return false;
    const auto at = Clock::now();
    while (xcb_generic_event_t* ev = xcb_poll_for_event(c_)) {
        handle(ev, at);
        std::free(ev);
    }
    return !xcb_connection_has_error(c_);
}

std::optional<double> Watch::waitOverrideMapped(Clock::time_point start, double boundMs) {
    overrideMappedAt_.reset();
    overrideMapped_.clear();
    while (!overrideMappedAt_) {
        const double left = boundMs - msBetween(start, Clock::now());
        if (left <= 0) break;
        pumpFor(left);
    }
    if (!overrideMappedAt_) return std::nullopt;
    return msBetween(start, *overrideMappedAt_);
}

bool Watch::waitOverrideUnmapped(double boundMs) {
    const auto start = Clock::now();
    for (;;) {
        if (overrideMapped_.empty()) return true;
        const double left = boundMs - msBetween(start, Clock::now());
        if (left <= 0) return false;
        pumpFor(left);
    }
}

}  // namespace mavelorn::bench
