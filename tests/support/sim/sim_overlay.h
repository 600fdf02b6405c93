// SPDX-License-Identifier: MIT
// Simulated Overlay: records every show and hide so tests can see what a drag would draw.
#pragma once

#include <optional>
#include <vector>

#include "seams/overlay.h"

namespace mavelorn::sim {

class SimOverlay : public Overlay {
public:
    struct Call {
        bool show = false;         // false: a hide
        std::optional<Screen> on;  // the screen of a show
        std::vector<OverlayItem> items;
    };

    void show(const Screen& on, const std::vector<OverlayItem>& items) override;
    void hide() override;

    // What is on screen now: the screen and items of the last show, until a hide.
    bool visible() const { return visible_; }
    const std::optional<Screen>& screen() const { return screen_; }
    const std::vector<OverlayItem>& items() const { return items_; }

    std::vector<Call> calls;
    int shows() const;

private:
    bool visible_ = false;
    std::optional<Screen> screen_;
    std::vector<OverlayItem> items_;
};

}  // namespace mavelorn::sim
