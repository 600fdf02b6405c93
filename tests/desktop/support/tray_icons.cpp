// SPDX-License-Identifier: MIT
// Tree walks with plain requests; windows may vanish meanwhile, so every reply may be missing.
#include "support/tray_icons.h"

#include <cstdlib>
#include <memory>

namespace mavelorn::desktop {

namespace {

struct Free {
    void operator()(void* p) const { std::free(p); }
};

std::vector<xcb_window_t> children(xcb_connection_t* c, xcb_window_t w) {
    std::unique_ptr<xcb_query_tree_reply_t, Free> r(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
    if (!r) return {};
    const xcb_window_t* kids = xcb_query_tree_children(r.get());
    return {kids, kids + xcb_query_tree_children_length(r.get())};
}

bool viewable(xcb_connection_t* c, xcb_window_t w) {
    std::unique_ptr<xcb_get_window_attributes_reply_t, Free> r(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
    return r && r->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool hasProperty(XSession& x, xcb_window_t w, const std::string& name) {
    xcb_connection_t* c = x.raw();
    std::unique_ptr<xcb_get_property_reply_t, Free> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, x.atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr));
    return r && r->type != XCB_ATOM_NONE;
}

std::string title(XSession& x, xcb_window_t w) {
    xcb_connection_t* c = x.raw();
    std::unique_ptr<xcb_get_property_reply_t, Free> r(xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, x.atom("_NET_WM_NAME"), x.atom("UTF8_STRING"), 0, 256), nullptr));
    if (!r) return "";
    const char* v = static_cast<const char*>(xcb_get_property_value(r.get()));
    return std::string(v, static_cast<std::size_t>(xcb_get_property_value_length(r.get())));
}

// Windows the tray took in: children of windows made by the tray's own X client.
void collect(XSession& x, xcb_window_t w, std::uint32_t trayClient, std::uint32_t idMask, const std::string& wmClass,
             std::vector<xcb_window_t>& out) {
    const bool trays = (w & ~idMask) == trayClient;
    for (xcb_window_t child : children(x.raw(), w)) {
        if (trays && x.wmClass(child) == wmClass && hasProperty(x, child, "_XEMBED_INFO") && viewable(x.raw(), child))
            out.push_back(child);
        collect(x, child, trayClient, idMask, wmClass, out);
    }
}

}  // namespace

std::vector<xcb_window_t> trayIcons(XSession& x, const std::string& wmClass) {
    std::vector<xcb_window_t> out;
    const xcb_window_t tray = x.selectionOwner("_NET_SYSTEM_TRAY_S0");
    if (tray == XCB_WINDOW_NONE) return out;
    // Every window of one X client shares the bits outside the resource mask.
    const std::uint32_t idMask = xcb_get_setup(x.raw())->resource_id_mask;
    collect(x, x.root(), tray & ~idMask, idMask, wmClass, out);
    return out;
}

std::vector<xcb_window_t> shownPopups(XSession& x, const std::string& wmClass) {
    std::vector<xcb_window_t> out;
    xcb_connection_t* c = x.raw();
    for (xcb_window_t w : children(c, x.root())) {
        std::unique_ptr<xcb_get_window_attributes_reply_t, Free> a(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
        if (a && a->map_state == XCB_MAP_STATE_VIEWABLE && a->override_redirect && x.wmClass(w) == wmClass)
            out.push_back(w);
    }
    return out;
}

std::optional<std::pair<int, int>> middleOf(XSession& x, xcb_window_t w) {
    xcb_connection_t* c = x.raw();
    std::unique_ptr<xcb_get_geometry_reply_t, Free> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
    if (!g) return std::nullopt;
    std::unique_ptr<xcb_translate_coordinates_reply_t, Free> t(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, x.root(), 0, 0), nullptr));
    if (!t) return std::nullopt;
    return std::pair<int, int>{t->dst_x + g->width / 2, t->dst_y + g->height / 2};
}

std::vector<xcb_window_t> shownWindows(XSession& x, const std::string& wmClass, const std::string& wanted) {
    std::vector<xcb_window_t> out;
    for (xcb_window_t w : x.clientList())
        if (x.wmClass(w) == wmClass && x.isShown(w) && title(x, w) == wanted) out.push_back(w);
    return out;
}

}  // namespace mavelorn::desktop
