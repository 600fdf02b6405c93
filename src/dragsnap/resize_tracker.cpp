// SPDX-License-Identifier: MIT
// ResizeTracker: the followers found once at the start, one request per follower and step at
// most, the snap while the trigger is held, and the settled frames after the release.
#include "dragsnap/resize_tracker.h"

#include <algorithm>

#include "dragsnap/drag_targets.h"
#include "model/current_layout.h"
#include "model/store.h"
#include "placement/geo.h"
#include "placement/layout_switch.h"
#include "placement/window_access.h"
#include "seams/services.h"
#include "system/window_manager.h"

namespace mavelorn {

namespace {

// The windows the program placed on the screen that still sit where it put them: those that
// may follow. Only those the desktop shows on the current workspace: the others are not beside it.
std::vector<SharedEdges::Window> placedBeside(PlacementMemory& memory, WindowId resized, const Screen& screen) {
    std::vector<SharedEdges::Window> out;
    Windows* windows = services().windows;
    if (!windows) return out;
    windows->frontToBack([&](const WindowFacts& f) {
        if (f.id == resized) return true;
        const auto spot = memory.snapped(f.id);
        const auto last = memory.lastPlaced(f.id);
        if (!spot || !last || spot->monitor != screen.name || !WindowEngine::approx(f.frame, *last)) return true;
        if (!WindowAccess::isUsable(f) || WindowAccess::isIgnored(f)) return true;
        const auto on = Geo::screen(f.frame);
        if (!on || on->id != screen.id) return true;
        out.push_back({f.id, f.frame, f.hints.minimum});
        return true;
    });
    return out;
}

}  // namespace

ResizeTracker::ResizeTracker(WindowEngine& engine) : engine_(engine), self_(std::make_shared<ResizeTracker*>(this)) {}

void ResizeTracker::reset() {
    tracking_.reset();
    zoneFrames_.clear();
    sent_.clear();
    hide();
}

void ResizeTracker::begin(const DragEvent& e) {
    reset();
    if (e.op != GrabOp::resize) return;
    if (Runtime::paused || !WindowManager::runs()) return;
    const auto facts = WindowAccess::facts(e.window);
    if (!facts || WindowAccess::isIgnored(*facts) || !WindowAccess::isUsable(*facts)) return;
    const auto screen = Geo::screen(e.startFrame);
    if (!screen) return;

    Tracking t;
    t.window = e.window;
    t.startFrame = e.startFrame;
    t.edges = e.edges;
    t.screen = *screen;
    t.frame = e.frame.value_or(e.startFrame);
    PlacementMemory& memory = engine_.memory();
    const auto spot = memory.snapped(e.window);
    const auto last = memory.lastPlaced(e.window);
    t.placed = spot && last && spot->monitor == screen->name && WindowEngine::approx(e.startFrame, *last);
    if (t.placed && Store::shared().layouts.resizeTogether) {
        t.others = placedBeside(memory, e.window, *screen);
        t.followers = SharedEdges::followers(e.startFrame, e.edges, t.others, Store::shared().settings.gap);
    }
    // The zones' shapes are made once: the screen and its layout hold still meanwhile.
    if (Store::shared().settings.dragEnabled) {
        const auto& zones = CurrentLayout::zones(*screen);
        for (std::size_t i = 0; i < zones.size(); ++i)
            if (zones[i].enabled)
                zoneFrames_.emplace_back(static_cast<int>(i), Geo::zoneFrame(zones[i], screen->usable));
        if (Overlay* o = services().overlay) o->setStyle(Store::shared().layouts.overlay);
    }
    // Each follower has its frame already.
    for (const SharedEdges::Window& w : t.others) sent_[w.id] = w.frame;
    anchorFrame_ = t.frame;
    anchorPointer_ = e.pointer;
    tracking_ = std::move(t);
    update(e);
}

Rect ResizeTracker::frameAt(const DragEvent& e) {
    if (e.frame) {
        anchorFrame_ = *e.frame;
        anchorPointer_ = e.pointer;
        return *e.frame;
    }
    const Edges& edges = tracking_->edges;
    const double dx = e.pointer.x - anchorPointer_.x, dy = e.pointer.y - anchorPointer_.y;
    double left = anchorFrame_.minX(), right = anchorFrame_.maxX();
    double top = anchorFrame_.minY(), bottom = anchorFrame_.maxY();
    if (edges.left) left = std::min(left + dx, right);
    if (edges.right) right = std::max(right + dx, left);
    if (edges.top) top = std::min(top + dy, bottom);
    if (edges.bottom) bottom = std::max(bottom + dy, top);
    return {left, top, right - left, bottom - top};
}

void ResizeTracker::update(const DragEvent& e) {
    if (!tracking_ || e.window != tracking_->window) return;
    Tracking& t = *tracking_;
    // A desktop that tells the sides only as they move (KWin) may name more of them later.
    const Edges grown{t.edges.left || e.edges.left, t.edges.right || e.edges.right, t.edges.top || e.edges.top,
                      t.edges.bottom || e.edges.bottom};
    if (grown != t.edges) {
        t.edges = grown;
        if (!t.others.empty())
            t.followers = SharedEdges::followers(t.startFrame, t.edges, t.others, Store::shared().settings.gap);
    }
    t.frame = frameAt(e);
    if (!zoneFrames_.empty() && DragTargets::zonesActive(Store::shared().settings.dragTrigger, e.mods)) {
        t.snap = ResizeTargets::snap(t.frame, t.edges, zoneFrames_, ResizeTargets::reach(t.screen.frame));
        show(ResizeTargets::items(zoneFrames_, *t.snap));
    } else {
        t.snap.reset();
        hide();
    }
    if (t.followers.empty()) return;
    Windows* windows = services().windows;
    if (!windows) return;
    // Each follower is asked once a step at most, and not at all when its frame stays.
    for (const auto& [id, frame] : SharedEdges::framesFor(t.followers, t.others, t.frame)) {
        Rect& last = sent_[id];
        if (last == frame) continue;
        last = frame;
        windows->requestFrame(id, frame);
    }
}

void ResizeTracker::end(const DragEvent& e) {
    if (!tracking_ || e.window != tracking_->window) return;
    // As the last step left it: the keys may be let go in the moment the release takes to arrive.
    const Tracking t = *tracking_;
    reset();
    const bool snapped = t.snap && t.snap->snapped != Edges{};
    if (!snapped && t.followers.empty()) return;
    std::weak_ptr<ResizeTracker*> weak = self_;
    auto work = [weak, t] {
        if (auto self = weak.lock()) settle((*self)->engine_, t);
    };
    if (Drags* drags = services().drags)
        drags->afterMoveEnds(settleDelay, work);
    else if (MainQueue* queue = services().mainQueue)
        queue->after(settleDelay, work);
}

void ResizeTracker::settle(WindowEngine& engine, const Tracking& t) {
    Windows* windows = services().windows;
    if (!windows) return;
    PlacementMemory& memory = engine.memory();
    std::optional<Rect> final;
    if (t.snap && t.snap->snapped != Edges{}) {
        // A window in zones stays in them: its boundary moved, it did not leave.
        const auto spot = t.placed ? memory.snapped(t.window) : std::nullopt;
        engine.place(t.window, t.snap->frame, t.screen.usable, t.startFrame, spot);
        final = memory.lastPlaced(t.window);
    } else {
        final = windows->frame(t.window);
    }
    if (!final || t.followers.empty()) return;
    // The followers take their places by the frame the window really took, each waited for once.
    for (const auto& [id, frame] : SharedEdges::framesFor(t.followers, t.others, *final))
        if (const auto took = windows->setFrame(id, frame)) memory.setLastPlaced(id, *took);
    // Placed with its neighbours, the window still counts as where the program put it.
    memory.setLastPlaced(t.window, *final);
}

void ResizeTracker::show(const std::vector<OverlayItem>& items) {
    Overlay* o = services().overlay;
    if (!o || !tracking_) return;
    if (shown_ && shownItems_ == items) return;
    LayoutSwitch::cancelFlash();
    o->show(tracking_->screen, items);
    shown_ = true;
    shownItems_ = items;
}

void ResizeTracker::hide() {
    if (!shown_) return;
    shown_ = false;
    shownItems_.clear();
    if (Overlay* o = services().overlay) o->hide();
}

}  // namespace mavelorn
