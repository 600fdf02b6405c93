// SPDX-License-Identifier: MIT
// Seam: the monitors with their whole and usable areas, in desktop coordinates (y down).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/geometry.h"

namespace mavelorn {

// Desktop coordinates: the origin at the top left of the whole desktop as the window manager
// counts it, y down, the space windows are placed in on X11, KWin and GNOME alike.
struct Screen {
    std::uint64_t id = 0;  // stable for one monitor while it exists
    Rect frame;            // the whole monitor
    Rect usable;           // less the panels and docks on it
    // The monitor's name as the desktop knows it (a RandR output or monitor, a connector); the
    // same monitor gets the same name when it comes back. Empty where the desktop names none.
    std::string name;
    // Screens are the same object when their ids agree.
    friend bool operator==(const Screen& a, const Screen& b) { return a.id == b.id; }
};

class Screens {
public:
    virtual ~Screens() = default;
    // Primary monitor first.
    virtual std::vector<Screen> screens() const = 0;
    // Calls changed on the main thread after monitors came, went or changed, or a usable area
    // changed; a desktop that cannot tell never calls it.
    virtual void subscribe(std::function<void()> changed) { (void)changed; }
};

}  // namespace mavelorn
