// SPDX-License-Identifier: MIT
// What the program remembers of the windows it placed: the frame each had before the program
// first moved it (for restore), the frame it really took last, and the zones it was put into.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "base/geometry.h"
#include "placement/zone_geometry.h"
#include "seams/windows.h"

namespace mavelorn {

// Where the program put a window into zones: the zones (one, or several it spans) of the layout
// of the monitor of that name.
struct ZoneSpot {
    std::string monitor;
    Geo::ZoneSet zones = 0;
    friend bool operator==(const ZoneSpot&, const ZoneSpot&) = default;
};

// In memory only. Entries of a window go with the window, through a restore, or when the
// program places it otherwise.
class PlacementMemory {
public:
    // The frame from before the program began moving the window.
    std::optional<Rect> original(WindowId window) const { return find(original_, window); }
    // The frame the window really had after the latest move.
    std::optional<Rect> lastPlaced(WindowId window) const { return find(lastPlaced_, window); }
    // The zones the program put the window into, while it is in zones.
    std::optional<ZoneSpot> snapped(WindowId window) const { return find(snapped_, window); }
    // The zones a window had on a monitor that went away; it moved to the primary meanwhile.
    std::optional<ZoneSpot> displaced(WindowId window) const { return find(displaced_, window); }

    void setOriginal(WindowId w, const Rect& r) { original_[w] = r; }
    void setLastPlaced(WindowId w, const Rect& r) { lastPlaced_[w] = r; }
    void setSnapped(WindowId w, const std::optional<ZoneSpot>& spot) { put(snapped_, w, spot); }
    void setDisplaced(WindowId w, const std::optional<ZoneSpot>& spot) { put(displaced_, w, spot); }
    // Back where it was before the program moved it: nothing is remembered of it any more.
    void restored(WindowId w) { forget(w); }
    // The window is gone.
    void forget(WindowId w) {
        original_.erase(w);
        lastPlaced_.erase(w);
        snapped_.erase(w);
        displaced_.erase(w);
    }

    const std::map<WindowId, ZoneSpot>& allSnapped() const { return snapped_; }
    const std::map<WindowId, ZoneSpot>& allDisplaced() const { return displaced_; }
    // How many windows anything is remembered of.
    std::size_t size() const;

private:
    template <class T>
    static std::optional<T> find(const std::map<WindowId, T>& m, WindowId w) {
        auto it = m.find(w);
        return it == m.end() ? std::nullopt : std::optional<T>(it->second);
    }
    template <class T>
    static void put(std::map<WindowId, T>& m, WindowId w, const std::optional<T>& v) {
        if (v)
            m[w] = *v;
        else
            m.erase(w);
    }

    std::map<WindowId, Rect> original_;
    std::map<WindowId, Rect> lastPlaced_;
    std::map<WindowId, ZoneSpot> snapped_;
    std::map<WindowId, ZoneSpot> displaced_;
};

}  // namespace mavelorn
