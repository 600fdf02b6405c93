// SPDX-License-Identifier: MIT
// Seam: the screen list with full and usable frames in Cocoa space (origin bottom left, y up).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/geometry.h"

namespace mavelorn {

struct Screen {
    std::uint64_t id = 0;  // stable for one monitor while it exists
    Rect frame;            // whole screen, Cocoa space
    Rect visibleFrame;     // usable area (less panels), Cocoa space
    // The monitor's name as the platform knows it (an output or monitor name); the same monitor
    // gets the same name when it comes back. Empty where the platform names none.
    std::string name;
    // Screens are the same object when their ids agree.
    friend bool operator==(const Screen& a, const Screen& b) { return a.id == b.id; }
};

class Screens {
public:
    virtual ~Screens() = default;
    // Primary screen first; its frame has its origin at (0, 0).
    virtual std::vector<Screen> screens() const = 0;
    // The screen holding the active window, if any.
    virtual std::optional<Screen> mainScreen() const = 0;
    // Calls changed on the main thread after monitors came, went or changed; a platform that
    // cannot tell never calls it.
    virtual void subscribe(std::function<void()> changed) { (void)changed; }
};

}  // namespace mavelorn
