// SPDX-License-Identifier: MIT
// Window properties and geometry read in batches: all requests first, then one bounded wait.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backends/x11/connection.h"
#include "base/geometry.h"

namespace mavelorn::x11 {

struct Property {
    bool answered = false;   // false: the window is gone, or the server did not answer in time
    std::uint8_t error = 0;  // the X error, when there was one
    bool present = false;    // the property exists on the window
    xcb_atom_t type = XCB_ATOM_NONE;
    std::uint8_t format = 0;
    std::vector<std::uint32_t> longs;  // format 32 values
    std::string bytes;                 // format 8 values

    std::optional<std::uint32_t> first() const {
        if (!present || format != 32 || longs.empty()) return std::nullopt;
        return longs.front();
    }
    bool contains(std::uint32_t v) const;
    bool windowGone() const { return error == 3; }  // BadWindow
};

class PropertyBatch {
public:
    PropertyBatch(Connection& conn, Deadline deadline) : conn_(conn), deadline_(deadline) {}
    // Returns the index of the property in the batch.
    std::size_t add(xcb_window_t window, xcb_atom_t property, std::uint32_t maxLongs = 4096);
    // Waits for every answer; afterwards get() holds them.
    void run();
    const Property& get(std::size_t i) const { return results_.at(i); }

private:
    struct Slot {
        xcb_window_t window = XCB_WINDOW_NONE;
        xcb_atom_t property = XCB_ATOM_NONE;
        std::uint32_t maxLongs = 0;
        std::optional<xcb_get_property_cookie_t> cookie;  // none: served from the kept answers
    };
    Connection& conn_;
    Deadline deadline_;
    bool refreshed_ = false;
    std::vector<Slot> slots_;
    std::vector<Property> results_;
};

// Left, right, top, bottom, as in _NET_FRAME_EXTENTS.
struct Extents {
    int left = 0, right = 0, top = 0, bottom = 0;
};
Extents extentsFrom(const Property& p);

// Integer rectangle in root coordinates.
struct XRect {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const XRect&, const XRect&) = default;
    bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};
inline Rect rectOf(const XRect& r) { return {double(r.x), double(r.y), double(r.w), double(r.h)}; }

// The client window's own rectangle in root coordinates (border included), or absent when
// the window is gone or the server did not answer.
std::optional<XRect> clientRect(Connection& conn, xcb_window_t window, Deadline deadline);

// What the user sees as the window: the client grown by the frame the window manager draws,
// less the invisible shadow a self-decorating program draws around itself.
XRect outerFrom(const XRect& client, const Extents& frame, const Extents& gtk);
// The inverse: the client rectangle that gives an outer frame.
XRect clientFor(const XRect& outer, const Extents& frame, const Extents& gtk);

}  // namespace mavelorn::x11
