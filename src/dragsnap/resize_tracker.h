// SPDX-License-Identifier: MIT
// A resize by the mouse, as the Drags seam reports it: the windows the program placed beside the
// resized one follow the edge they share with it, and with the drag trigger held the moving
// edges snap onto the zones' edges, shown on the overlay.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/geometry.h"
#include "dragsnap/resize_targets.h"
#include "placement/shared_edges.h"
#include "placement/window_engine.h"
#include "seams/drags.h"
#include "seams/screens.h"

namespace mavelorn {

class ResizeTracker {
public:
    // The wait after the release before the last frames are set: the window manager finishes
    // its own resize first.
    static constexpr double settleDelay = 0.03;

    explicit ResizeTracker(WindowEngine& engine);
    ResizeTracker(const ResizeTracker&) = delete;
    ResizeTracker& operator=(const ResizeTracker&) = delete;

    // The events of one resize; begin forgets one under way.
    void begin(const DragEvent& event);
    void update(const DragEvent& event);
    void end(const DragEvent& event);
    // Forgets the resize under way and hides what it showed.
    void reset();

    // What a resize under way looks like now, for tests and benchmarks.
    struct Tracking {
        WindowId window = 0;
        Rect startFrame;
        Edges edges;                              // the moving sides, as the events told them so far
        Screen screen;                            // of the window when the resize began
        bool placed = false;                      // the program put the window where the resize began
        Rect frame;                               // the window's frame now, as far as the events tell it
        std::optional<ResizeTargets::Snap> snap;  // while the trigger is held
        std::vector<SharedEdges::Window> others;  // the placed windows beside it, which may follow
        std::vector<SharedEdges::Follower> followers;
    };
    const std::optional<Tracking>& tracking() const { return tracking_; }

private:
    void show(const std::vector<OverlayItem>& items);
    void hide();
    // The frame now: told by the event, else the last told frame moved by the pointer since.
    Rect frameAt(const DragEvent& event);
    static void settle(WindowEngine& engine, const Tracking& t);

    WindowEngine& engine_;
    std::optional<Tracking> tracking_;
    // The frames of the enabled zones of the window's screen, made once for the resize.
    std::vector<std::pair<int, Rect>> zoneFrames_;
    // The last frame the events told, with the pointer then: later steps move its edges by the
    // pointer.
    Rect anchorFrame_;
    Point anchorPointer_;
    // The frame last asked of each follower, so that a step that changes nothing sends nothing.
    std::map<WindowId, Rect> sent_;
    bool shown_ = false;
    std::vector<OverlayItem> shownItems_;
    // Deferred work holds this weakly: once the tracker is gone it does nothing.
    std::shared_ptr<ResizeTracker*> self_;
};

}  // namespace mavelorn
