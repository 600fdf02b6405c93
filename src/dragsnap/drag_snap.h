// SPDX-License-Identifier: MIT
// Drag to snap: follows the user's moves of windows through the Drags seam, shows the targets on
// the overlay and drops the window into the zone or edge region under the pointer; resizes go to
// the resize tracker.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "base/geometry.h"
#include "dragsnap/drag_targets.h"
#include "dragsnap/resize_tracker.h"
#include "placement/window_engine.h"
#include "seams/drags.h"
#include "seams/screens.h"

namespace mavelorn {

class DragSnap {
public:
    // The wait after the release before the drop, at the longest: the window manager finishes
    // its own move first.
    static constexpr double dropDelay = 0.03;

    explicit DragSnap(WindowEngine& engine);
    // A tracker that goes away stops first.
    ~DragSnap();
    DragSnap(const DragSnap&) = delete;
    DragSnap& operator=(const DragSnap&) = delete;

    // (Re)starts following drags; does everything stop() does first.
    void start();
    // Stops following drags and forgets the one under way.
    void stop();
    // One event of the Drags seam.
    void handle(const DragEvent& event);

    // What a drag under way looks like now, for tests and benchmarks.
    struct Tracking {
        WindowId window = 0;
        std::string appClass;
        Rect startFrame;
        DragTargets::Hit hit;
        std::optional<Screen> screen;  // under the pointer
        std::optional<int> spanStart;
        std::uint64_t spanScreen = 0;
    };
    const std::optional<Tracking>& tracking() const { return tracking_; }
    const ResizeTracker& resizes() const { return resize_; }

private:
    // The window's facts where a move of it is followed now: dragging is on, the program runs,
    // and the window is one the program places.
    std::optional<WindowFacts> followed(WindowId window) const;
    void begin(const DragEvent& event);
    void update(Point pointer, Modifiers held);
    void end();
    void reset();
    void showOverlay(const std::optional<Screen>& on, const std::vector<OverlayItem>& items);

    WindowEngine& engine_;
    ResizeTracker resize_{engine_};
    bool started_ = false;
    std::optional<Tracking> tracking_;
    // The screens and the enabled zones' frames of each, as they were when the drag began.
    std::vector<Screen> screens_;
    std::vector<std::vector<std::pair<int, Rect>>> zoneFrames_;
    // The other screens' zones, unlit, while zones show on every monitor; empty otherwise.
    std::vector<OverlayScreen> everyScreen_;
    // What the overlay shows now, so that an unchanged picture is not sent again.
    std::optional<std::uint64_t> shownOn_;
    std::vector<OverlayItem> shown_;
    // Handlers and deferred work hold this weakly: once the tracker is gone they do nothing.
    std::shared_ptr<DragSnap*> self_;
};

}  // namespace mavelorn
