// SPDX-License-Identifier: MIT
// DragSnap: the press test, the move test, the zone and edge targets, and the delayed drop.
#include "dragsnap/drag_snap.h"

#include <string>

#include "model/current_layout.h"
#include "model/store.h"
#include "model/zone.h"
#include "placement/ax.h"
#include "placement/geo.h"
#include "placement/layout_switch.h"
#include "placement/window_engine.h"
#include "placement/zone_geometry.h"
#include "seams/services.h"
#include "system/permissions.h"

namespace mavelorn {

namespace {

constexpr double titleBarDepth = 60;
constexpr double messagingTimeout = 0.25;
constexpr double frameReadInterval = 0.03;
constexpr double moveThreshold = 3;
constexpr double sizeTolerance = 3;
constexpr double edgeBand = 6;
constexpr double cornerSpan = 80;
constexpr double dropDelay = 0.03;

// Edge regions in percent of the usable area.
constexpr Zone topLeftQuarter{true, 0, 0, 50, 50};
constexpr Zone topRightQuarter{true, 50, 0, 50, 50};
constexpr Zone bottomLeftQuarter{true, 0, 50, 50, 50};
constexpr Zone bottomRightQuarter{true, 50, 50, 50, 50};
constexpr Zone leftHalf{true, 0, 0, 50, 100};
constexpr Zone rightHalf{true, 50, 0, 50, 100};
constexpr Zone wholeArea{true, 0, 0, 100, 100};

void hideOverlay() {
    if (Overlay* o = services().overlay) o->hide();
}

double now() {
    Clock* c = services().clock;
    return c ? c->now() : 0;
}

// Whether the pointer lies in a rectangle of Cocoa space (y up): its top row is inside, its
// bottom edge is not.
bool mouseInRect(Point p, const Rect& r) {
    return p.x >= r.minX() && p.x < r.maxX() && p.y > r.minY() && p.y <= r.maxY();
}

// The modifier that spans zones while held with the trigger: Ctrl, or Alt when Ctrl is the trigger.
std::uint64_t spanFlag(const std::string& trigger) {
    return trigger == "control" ? ModifierFlag::option : ModifierFlag::control;
}

bool zoneTargetsActive(const std::string& trigger, std::uint64_t flags) {
    if (trigger == "always") return true;
    if (trigger == "control") return (flags & ModifierFlag::control) != 0;
    if (trigger == "option") return (flags & ModifierFlag::option) != 0;
    if (trigger == "command") return (flags & ModifierFlag::command) != 0;
    return (flags & ModifierFlag::shift) != 0;  // "shift" and anything unknown
}

// The edge region for pointer p on a screen whose whole frame is f (both AX space).
std::optional<Zone> edgeRegion(Point p, const Rect& f) {
    const bool left = p.x <= f.minX() + edgeBand;
    const bool right = p.x >= f.maxX() - 1 - edgeBand;
    const bool top = p.y <= f.minY() + edgeBand;
    const bool bottom = p.y >= f.maxY() - 1 - edgeBand;
    if (top) {
        if (p.x <= f.minX() + cornerSpan) return topLeftQuarter;
        if (p.x >= f.maxX() - cornerSpan) return topRightQuarter;
        return wholeArea;
    }
    if (bottom) {
        if (p.x <= f.minX() + cornerSpan) return bottomLeftQuarter;
        if (p.x >= f.maxX() - cornerSpan) return bottomRightQuarter;
        return std::nullopt;  // the middle of the bottom edge gives nothing
    }
    if (left) {
        if (p.y <= f.minY() + cornerSpan) return topLeftQuarter;
        if (p.y >= f.maxY() - cornerSpan) return bottomLeftQuarter;
        return leftHalf;
    }
    if (right) {
        if (p.y <= f.minY() + cornerSpan) return topRightQuarter;
        if (p.y >= f.maxY() - cornerSpan) return bottomRightQuarter;
        return rightHalf;
    }
    return std::nullopt;
}

}  // namespace

DragSnap& DragSnap::shared() {
    // Never destroyed: monitors and deferred work may still name it while the process ends.
    static DragSnap* instance = new DragSnap;
    return *instance;
}

DragSnap::DragSnap() : self_(std::make_shared<DragSnap*>(this)) {}

DragSnap::~DragSnap() {
    if (!monitors.empty()) stop();
}

void DragSnap::start() {
    stop();
    EventMonitors* em = services().eventMonitors;
    if (!em) return;
    std::weak_ptr<DragSnap*> weak = self_;
    auto install = [&](MouseEventType type, std::function<void(DragSnap&, const MouseEvent&)> body) {
        auto token = em->addGlobalMonitor(type, [weak, body](const MouseEvent& e) {
            if (auto self = weak.lock()) body(**self, e);
        });
        if (token) monitors.push_back(*token);  // a refused monitor is left out
    };
    install(MouseEventType::leftMouseDown, [](DragSnap& d, const MouseEvent&) { d.mouseDown(); });
    install(MouseEventType::leftMouseDragged, [](DragSnap& d, const MouseEvent& e) { d.mouseDragged(e); });
    install(MouseEventType::leftMouseUp, [](DragSnap& d, const MouseEvent& e) { d.mouseUp(e); });
}

void DragSnap::stop() {
    if (EventMonitors* em = services().eventMonitors)
        for (MonitorToken t : monitors) em->removeMonitor(t);
    monitors.clear();
    reset();
}

void DragSnap::reset() {
    candidate.reset();
    dragging = false;
    target.reset();
    targetBounds.reset();
    targetIndex.reset();
    targetSpot.reset();
    spanStart.reset();
    hideOverlay();
}

void DragSnap::mouseDown() {
    reset();
    const AppSettings& settings = Store::shared().settings;
    if (!settings.dragEnabled || Runtime::paused || !Permissions::isTrusted()) return;

    Accessibility* ax = services().accessibility;
    EventMonitors* em = services().eventMonitors;
    if (!ax || !em) return;
    const Point p = Geo::axPoint(em->mouseLocation());

    const Element systemWide = ax->systemWideElement();
    ax->setMessagingTimeout(systemWide, messagingTimeout);
    const auto hit = ax->elementAtPosition(systemWide, p);
    if (!hit || !*hit) return;

    Element window = *hit;
    if (AX::string(window, "AXRole") != "AXWindow") {
        auto owner = AX::element(window, "AXWindow");
        if (!owner || !*owner) return;
        window = *owner;
    }

    ax->setMessagingTimeout(window, messagingTimeout);
    const Pid pid = ax->pid(window).value_or(0);
    Workspace* ws = services().workspace;
    // The platform may report presses on this program's own windows too; they are never dragged
    // into zones.
    if (ws && pid != 0 && pid == ws->ownPid()) return;
    const std::optional<RunningApp> app = ws ? ws->runningApplication(pid) : std::nullopt;
    if (WindowEngine::isIgnored(app)) return;
    if (!AX::isUsable(window)) return;
    const auto frame = AX::frame(window);
    if (!frame) return;

    if (frame->contains(p) && p.y - frame->minY() <= titleBarDepth) {
        candidate = window;
        candidatePID = pid;
        startFrame = *frame;
    }
}

void DragSnap::mouseDragged(const MouseEvent& event) {
    if (!candidate) return;

    if (!dragging) {
        const double t = now();
        if (t - lastRead < frameReadInterval) return;
        lastRead = t;
        const auto f = AX::frame(*candidate);
        if (!f) return;
        const bool moved = std::abs(f->minX() - startFrame.minX()) > moveThreshold ||
                           std::abs(f->minY() - startFrame.minY()) > moveThreshold;
        const bool sameSize = std::abs(f->width - startFrame.width) < sizeTolerance &&
                              std::abs(f->height - startFrame.height) < sizeTolerance;
        if (!(moved && sameSize)) return;
        dragging = true;
    }

    // From here on only the pointer, the screens and the settings: the window is left alone.
    const std::uint64_t flags = event.modifierFlags;
    const AppSettings& settings = Store::shared().settings;
    const double gap = settings.gap;
    const std::string& trigger = settings.dragTrigger;
    const bool edgeSnap = settings.edgeSnap;

    EventMonitors* em = services().eventMonitors;
    const Point pointer = em ? em->mouseLocation() : Point{};
    const std::vector<Screen> list = services().screens ? services().screens->screens() : std::vector<Screen>{};
    const Screen* screen = nullptr;
    for (const Screen& s : list) {
        if (mouseInRect(pointer, s.frame)) {
            screen = &s;
            break;
        }
    }
    if (!screen) {
        target.reset();
        targetSpot.reset();
        hideOverlay();
        return;
    }
    const std::vector<Zone>& zones = CurrentLayout::zones(*screen);

    const Point p = Geo::axPoint(pointer);
    const Rect visible = Geo::axVisible(*screen);
    const Rect full = Geo::axFrame(*screen);
    target.reset();
    targetIndex.reset();
    targetSpot.reset();
    targetBounds = visible;

    std::vector<OverlayItem> items;
    if (zoneTargetsActive(trigger, flags)) {
        std::optional<int> best;
        double bestArea = std::numeric_limits<double>::max();
        std::vector<std::pair<int, Rect>> kept;
        const double grow = gap * 0.5 + 1;
        for (std::size_t i = 0; i < zones.size(); ++i) {
            if (!zones[i].enabled) continue;
            const Rect r = Geo::zoneFrame(zones[i], visible);
            kept.emplace_back(static_cast<int>(i), r);
            const Rect grown{r.minX() - grow, r.minY() - grow, r.width + 2 * grow, r.height + 2 * grow};
            const double area = r.width * r.height;
            if (grown.contains(p) && area < bestArea) {
                best = static_cast<int>(i);
                bestArea = area;
            }
        }
        // Spanning: from the zone under the pointer when the span key went down to the one under
        // it now; it begins afresh on another screen.
        if (!(flags & spanFlag(trigger)))
            spanStart.reset();
        else if (!spanStart || spanScreen != screen->id) {
            spanStart = best;
            spanScreen = screen->id;
        }
        Geo::ZoneSet covered = best ? Geo::zoneBit(*best) : 0;
        if (spanStart && best) {
            const Geo::ZoneSet ends = Geo::zoneBit(*spanStart) | Geo::zoneBit(*best);
            if (const auto span = Geo::spanZone(zones, ends)) {
                covered = Geo::coveredZones(zones, *span) | ends;
                target = Geo::zoneFrame(*span, visible);
                targetSpot = WindowEngine::ZoneSpot{screen->name, ends};
            }
        }
        items.reserve(kept.size());
        for (const auto& [i, r] : kept) {
            const bool lit = (covered & Geo::zoneBit(i)) != 0;
            items.push_back(OverlayItem{r, lit, std::to_string(i + 1)});
            if (best == i && !targetSpot) {
                target = r;
                targetIndex = i;
                targetSpot = WindowEngine::ZoneSpot{screen->name, Geo::zoneBit(i)};
            }
        }
        // A span over one zone is that zone.
        if (spanStart && best && *spanStart == *best) targetIndex = best;
    } else if (edgeSnap) {
        if (auto region = edgeRegion(p, full)) {
            const Rect r = Geo::zoneFrame(*region, visible);
            items.push_back(OverlayItem{r, true, ""});
            target = r;
        }
    }

    LayoutSwitch::cancelFlash();  // the drag's overlay from here on
    if (Overlay* o = services().overlay) {
        if (items.empty())
            o->hide();
        else
            o->show(*screen, items);
    }
}

void DragSnap::mouseUp(const MouseEvent&) {
    const std::optional<Element> window = candidate;
    const Pid pid = candidatePID;
    const std::optional<Rect> to = target;
    const std::optional<Rect> within = targetBounds;
    const bool wasDragging = dragging;
    const Rect previous = startFrame;
    const std::optional<int> index = targetIndex;
    const std::optional<WindowEngine::ZoneSpot> spot = targetSpot;

    reset();

    if (!wasDragging || !window || !to) return;
    MainQueue* queue = services().mainQueue;
    if (!queue) return;
    std::weak_ptr<DragSnap*> weak = self_;
    queue->after(dropDelay, [weak, window, pid, to, within, previous, index, spot] {
        if (weak.expired()) return;
        WindowEngine::place(*window, pid, *to, within, previous, spot);
        if (!index) return;
        std::optional<std::string> bundleID;
        if (Workspace* ws = services().workspace)
            if (auto app = ws->runningApplication(pid)) bundleID = app->bundleID;
        WindowEngine::remember(bundleID, *index);
    });
}

}  // namespace mavelorn
