// SPDX-License-Identifier: MIT
// Seam: the zones drawn over a monitor while the user drags. It never takes focus or input.
#pragma once

#include <string>
#include <vector>

#include "base/geometry.h"
#include "seams/screens.h"

namespace mavelorn {

struct OverlayItem {
    Rect rect;  // desktop coordinates
    bool highlighted = false;
    std::string label;
    friend bool operator==(const OverlayItem&, const OverlayItem&) = default;
};

class Overlay {
public:
    virtual ~Overlay() = default;
    virtual void show(const Screen& on, const std::vector<OverlayItem>& items) = 0;
    virtual void hide() = 0;
};

}  // namespace mavelorn
