// SPDX-License-Identifier: MIT
// DragSnap: the start of a drag, the targets on every step and the delayed drop.
#include "dragsnap/drag_snap.h"

#include <algorithm>

#include "model/current_layout.h"
#include "model/store.h"
#include "placement/geo.h"
#include "placement/layout_switch.h"
#include "placement/window_access.h"
#include "seams/services.h"
#include "system/window_manager.h"

namespace mavelorn {

DragSnap::DragSnap(WindowEngine& engine) : engine_(engine), self_(std::make_shared<DragSnap*>(this)) {}

DragSnap::~DragSnap() {
    if (started_) stop();
}

void DragSnap::start() {
    stop();
    Drags* drags = services().drags;
    if (!drags) return;
    std::weak_ptr<DragSnap*> weak = self_;
    drags->setHandler([weak](const DragEvent& e) {
        if (auto self = weak.lock()) (*self)->handle(e);
    });
    // A press with the trigger already held starts the zones as a press and then the trigger
    // does, even where the window manager would not move the window then.
    drags->setMoveWanted([weak](WindowId window, Modifiers held) {
        const auto self = weak.lock();
        const DragTrigger trigger = Store::shared().settings.dragTrigger;
        return self && trigger && held.has(*trigger) && (*self)->followed(window).has_value();
    });
    started_ = true;
}

void DragSnap::stop() {
    if (started_)
        if (Drags* drags = services().drags) {
            drags->setHandler(nullptr);
            drags->setMoveWanted(nullptr);
        }
    started_ = false;
    reset();
}

void DragSnap::reset() {
    resize_.reset();
    const bool showing = shownOn_.has_value();
    tracking_.reset();
    screens_.clear();
    zoneFrames_.clear();
    everyScreen_.clear();
    shownOn_.reset();
    shown_.clear();
    if (showing)
        if (Overlay* o = services().overlay) o->hide();
}

void DragSnap::handle(const DragEvent& e) {
    switch (e.phase) {
        case DragEvent::begin:
            begin(e);
            if (e.op == GrabOp::resize) resize_.begin(e);
            break;
        case DragEvent::step:
        case DragEvent::keys:
            if (tracking_ && e.window == tracking_->window) update(e.pointer, e.mods);
            resize_.update(e);
            break;
        case DragEvent::end:
            if (tracking_ && e.window == tracking_->window) end();
            resize_.end(e);
            break;
    }
}

std::optional<WindowFacts> DragSnap::followed(WindowId window) const {
    if (!Store::shared().settings.dragEnabled || Runtime::paused || !WindowManager::runs()) return std::nullopt;
    // This program's own windows and those of ignored applications are never dragged into zones.
    auto facts = WindowAccess::facts(window);
    if (!facts || WindowAccess::isIgnored(*facts) || !WindowAccess::isUsable(*facts)) return std::nullopt;
    return facts;
}

void DragSnap::begin(const DragEvent& e) {
    reset();
    if (e.op != GrabOp::move) return;
    const auto facts = followed(e.window);
    if (!facts) return;

    tracking_ = Tracking{e.window, facts->appClass, e.startFrame, {}, std::nullopt, std::nullopt, 0};
    // The zones' shapes are made once for the drag: the screens and layouts hold still meanwhile.
    if (Screens* s = services().screens) screens_ = s->screens();
    for (const Screen& screen : screens_) {
        std::vector<std::pair<int, Rect>> frames;
        const auto& zones = CurrentLayout::zones(screen);
        for (std::size_t i = 0; i < zones.size(); ++i)
            if (zones[i].enabled) frames.emplace_back(static_cast<int>(i), Geo::zoneFrame(zones[i], screen.usable));
        zoneFrames_.push_back(std::move(frames));
    }
    const LayoutSettings& more = Store::shared().layouts;
    if (more.overlayOnEveryMonitor && screens_.size() > 1)
        for (std::size_t i = 0; i < screens_.size(); ++i) {
            OverlayScreen shown{screens_[i], {}};
            for (const auto& [index, frame] : zoneFrames_[i])
                shown.items.push_back(OverlayItem{frame, false, std::to_string(index + 1)});
            everyScreen_.push_back(std::move(shown));
        }
    if (Overlay* o = services().overlay) o->setStyle(more.overlay);
    update(e.pointer, e.mods);
}

void DragSnap::update(Point pointer, Modifiers held) {
    Tracking& t = *tracking_;
    const Screen* screen = nullptr;
    std::size_t at = 0;
    for (std::size_t i = 0; i < screens_.size(); ++i)
        if (screens_[i].frame.contains(pointer)) {
            screen = &screens_[i];
            at = i;
            break;
        }
    if (!screen) {
        t.hit = {};
        t.screen.reset();
        showOverlay(std::nullopt, {});
        return;
    }
    const AppSettings& settings = Store::shared().settings;
    const auto& zones = CurrentLayout::zones(*screen);
    const Rect usable = screen->usable;
    DragTargets::Query q;
    q.pointer = pointer;
    q.held = held;
    q.trigger = settings.dragTrigger;
    q.edgeSnap = settings.edgeSnap;
    q.gap = settings.gap;
    q.screenFrame = screen->frame;
    q.zones = &zones;
    q.zoneFrames = &zoneFrames_[at];
    // A span begins afresh on another screen.
    q.spanStart = t.spanScreen == screen->id ? t.spanStart : std::nullopt;
    q.frameOf = [usable](const Zone& z) { return Geo::zoneFrame(z, usable); };
    t.hit = DragTargets::hitTest(q);
    t.screen = *screen;
    if (!t.hit.spanKeyHeld) {
        t.spanStart.reset();
    } else if (!q.spanStart) {
        t.spanStart = t.hit.under;
        t.spanScreen = screen->id;
    }
    showOverlay(t.screen, t.hit.items);
}

void DragSnap::showOverlay(const std::optional<Screen>& on, const std::vector<OverlayItem>& items) {
    Overlay* o = services().overlay;
    if (!o) return;
    if (!on || items.empty()) {
        if (shownOn_) o->hide();
        shownOn_.reset();
        shown_.clear();
        return;
    }
    // Sent only when what it shows changes: most steps of a drag leave it as it is.
    if (shownOn_ == on->id && shown_ == items) return;
    LayoutSwitch::cancelFlash();  // the drag's overlay from here on
    // The zones of the other monitors join those under the pointer, not an edge's target alone.
    const bool zonesShown =
        std::any_of(items.begin(), items.end(), [](const OverlayItem& i) { return !i.label.empty(); });
    if (everyScreen_.empty() || !zonesShown) {
        o->show(*on, items);
    } else {
        std::vector<OverlayScreen> all{{*on, items}};
        for (const OverlayScreen& other : everyScreen_)
            if (other.on.id != on->id) all.push_back(other);
        o->show(all);
    }
    shownOn_ = on->id;
    shown_ = items;
}

void DragSnap::end() {
    const Tracking t = *tracking_;
    reset();
    if (!t.hit.target || !t.screen) return;
    const Rect to = *t.hit.target;
    const Rect within = t.screen->usable;
    std::optional<ZoneSpot> spot;
    if (t.hit.zones) spot = ZoneSpot{t.screen->name, t.hit.zones};
    const std::optional<int> index = t.hit.index;
    std::weak_ptr<DragSnap*> weak = self_;
    auto drop = [weak, t, to, within, spot, index] {
        auto self = weak.lock();
        if (!self) return;
        (*self)->engine_.place(t.window, to, within, t.startFrame, spot);
        if (index) WindowEngine::remember(t.appClass, *index);
    };
    if (Drags* drags = services().drags)
        drags->afterMoveEnds(dropDelay, drop);
    else if (MainQueue* queue = services().mainQueue)
        queue->after(dropDelay, drop);
}

}  // namespace mavelorn
