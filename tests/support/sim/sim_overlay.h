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
        bool show = false;                   // false: a hide
        std::optional<Screen> on;            // the first screen of a show
        std::vector<OverlayItem> items;      // and its items
        std::vector<OverlayScreen> screens;  // every screen of a show
    };

    using Overlay::show;
    void show(const std::vector<OverlayScreen>& screens) override;
    void hide() override;
    void setStyle(const OverlayStyle& s) override { style = s; }

    // What is on screen now: the first screen and its items of the last show, until a hide.
    bool visible() const { return visible_; }
    const std::optional<Screen>& screen() const { return screen_; }
    const std::vector<OverlayItem>& items() const { return items_; }
    // Every screen of the last show.
    const std::vector<OverlayScreen>& screens() const { return screens_; }

    std::vector<Call> calls;
    OverlayStyle style;  // the look set last
    int shows() const;

private:
    bool visible_ = false;
    std::optional<Screen> screen_;
    std::vector<OverlayItem> items_;
    std::vector<OverlayScreen> screens_;
};

}  // namespace mavelorn::sim
