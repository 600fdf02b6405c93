// SPDX-License-Identifier: MIT
// Seam: the zones drawn over a monitor while the user drags. It never takes focus or input.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "seams/screens.h"

namespace mavelorn {

// A colour of the overlay's look.
struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// How the overlay looks: the zones' colour and the lit zone's, the strength of the fills, and
// whether the zones' numbers show. A colour left out is the desktop's accent.
struct OverlayStyle {
    std::optional<Rgb> zone;
    std::optional<Rgb> highlight;
    double opacity = 1;  // the fills' strength, 0 (none) to 1 (the factory look)
    bool numbers = true;
    friend bool operator==(const OverlayStyle&, const OverlayStyle&) = default;
};

struct OverlayItem {
    Rect rect;  // desktop coordinates
    bool highlighted = false;
    std::string label;
    friend bool operator==(const OverlayItem&, const OverlayItem&) = default;
};

// What the overlay shows over one screen.
struct OverlayScreen {
    Screen on;
    std::vector<OverlayItem> items;
    friend bool operator==(const OverlayScreen&, const OverlayScreen&) = default;
};

class Overlay {
public:
    virtual ~Overlay() = default;
    // Shows each screen's items over it, in place of whatever was shown before.
    virtual void show(const std::vector<OverlayScreen>& screens) = 0;
    void show(const Screen& on, const std::vector<OverlayItem>& items) {
        show(std::vector<OverlayScreen>{{on, items}});
    }
    virtual void hide() = 0;
    // The look of the shows from now on.
    virtual void setStyle(const OverlayStyle& style) { (void)style; }
};

}  // namespace mavelorn
