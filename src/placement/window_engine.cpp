// SPDX-License-Identifier: MIT
// WindowEngine: snapping, centring, restoring, display moves and arranging, all through place.
#include "placement/window_engine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

#include "model/store.h"
#include "placement/geo.h"
#include "platform/services.h"

namespace mavelorn::WindowEngine {

namespace {

void beep() {
    if (Workspace* ws = services().workspace) ws->beep();
}

// The focused window as the focused-window actions take it: not ignored, usable, readable.
struct Target {
    Element window;
    RunningApp app;
    Rect frame;
};

// The window an action works on: the one named, or the focused one.
std::optional<AX::Focused> subject(Element named) { return named ? AX::withOwner(named) : AX::focusedWindow(); }

std::optional<Target> focusedTarget(Element named) {
    auto focused = subject(named);
    if (!focused) return std::nullopt;
    if (isIgnored(focused->app)) return std::nullopt;
    if (!AX::isUsable(focused->window)) return std::nullopt;
    auto frame = AX::frame(focused->window);
    if (!frame) return std::nullopt;
    return Target{focused->window, focused->app, *frame};
}

double clamp01(double v) { return v > 0 ? std::min(v, 1.0) : 0.0; }

}  // namespace

void reset() {
    original.clear();
    lastSnapped.clear();
}

std::uint64_t key(Element window) {
    Accessibility* ax = services().accessibility;
    return ax ? ax->hash(window) : window.ref;
}

bool approx(const Rect& a, const Rect& b, double tol) {
    return std::abs(a.minX() - b.minX()) <= tol && std::abs(a.minY() - b.minY()) <= tol &&
           std::abs(a.width - b.width) <= tol && std::abs(a.height - b.height) <= tol;
}

bool isIgnored(const std::optional<RunningApp>& app) {
    if (!app) return false;
    // An entry names the program as its desktop entry or its user does, and either part of
    // WM_CLASS may be that name ("firefox-esr" is the instance of class "Firefox-esr").
    auto same = [](const std::string& a, const std::optional<std::string>& b) {
        return b && std::equal(a.begin(), a.end(), b->begin(), b->end(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    };
    for (const std::string& entry : Store::shared().settings.ignoredApps)
        if (same(entry, app->bundleID) || same(entry, app->instanceName)) return true;
    return false;
}

void place(Element window, Pid pid, const Rect& frame, const std::optional<Rect>& within,
           const std::optional<Rect>& previous) {
    const std::uint64_t k = key(window);
    const std::optional<Rect> before = previous ? previous : AX::frame(window);
    if (before) {
        // While the window sits where the program last put it, the older original stays.
        auto last = lastSnapped.find(k);
        if (last == lastSnapped.end() || !approx(*before, last->second)) original[k] = *before;
    }
    AX::setFrame(window, pid, frame, within);
    // A window that refused the size is remembered as it really is, so the next snap still
    // recognises it as placed by the program.
    lastSnapped[k] = AX::frame(window).value_or(frame);
}

void remember(const std::optional<std::string>& bundleID, int zoneIndex) {
    Store& store = Store::shared();
    if (!store.settings.rememberApps || !bundleID) return;
    auto it = store.settings.appZones.find(*bundleID);
    if (it != store.settings.appZones.end() && it->second == zoneIndex) return;
    store.settings.appZones[*bundleID] = zoneIndex;
    store.save();
    if (NotificationCenter* n = services().notifications) n->post(appZonesChangedNotification);
}

void snapFocused(const Zone& zone, std::optional<int> index, Element window) {
    auto t = focusedTarget(window);
    if (!t) return;
    auto screen = Geo::screen(t->frame);
    if (!screen) return;
    const Rect b = Geo::axVisible(*screen);
    place(t->window, t->app.pid, Geo::zoneFrame(zone, b), b, std::nullopt);
    if (index) remember(t->app.bundleID, *index);
}

void centerFocused(Element window) {
    auto t = focusedTarget(window);
    if (!t) return;
    auto screen = Geo::screen(t->frame);
    if (!screen) return;
    const Rect b = Geo::axVisible(*screen);
    const double w = std::min(t->frame.width, b.width);
    const double h = std::min(t->frame.height, b.height);
    const Rect target{roundHalfAway(b.midX() - w * 0.5), roundHalfAway(b.midY() - h * 0.5), w, h};
    place(t->window, t->app.pid, target, b, std::nullopt);
}

void restoreFocused(Element window) {
    auto focused = subject(window);
    if (!focused) return;
    if (isIgnored(focused->app) || !AX::isUsable(focused->window)) return;
    const std::uint64_t k = key(focused->window);
    auto it = original.find(k);
    if (it == original.end()) {
        beep();
        return;
    }
    // No bounds: back exactly where it was, even partly off screen.
    AX::setFrame(focused->window, focused->app.pid, it->second, std::nullopt);
    original.erase(k);
    lastSnapped.erase(k);
}

void moveFocusedToDisplay(int offset, Element window) {
    auto t = focusedTarget(window);
    if (!t) return;

    std::vector<Screen> order = services().screens ? services().screens->screens() : std::vector<Screen>{};
    std::stable_sort(order.begin(), order.end(),
                     [](const Screen& a, const Screen& b) { return a.frame.minX() < b.frame.minX(); });
    if (order.size() < 2) {
        beep();
        return;
    }
    auto current = Geo::screen(t->frame);
    auto at = current ? std::find(order.begin(), order.end(), *current) : order.end();
    if (at == order.end()) {
        beep();
        return;
    }
    const int n = static_cast<int>(order.size());
    const int i = static_cast<int>(at - order.begin());
    const Screen& target = order[static_cast<std::size_t>(((i + offset) % n + n) % n)];

    const Rect s = Geo::axVisible(*current);
    const Rect v = Geo::axVisible(target);
    // A usable area without extent cannot give the window's relative place.
    if (!(s.width > 0 && s.height > 0)) {
        beep();
        return;
    }
    const Rect& f = t->frame;
    const double rx = clamp01((f.minX() - s.minX()) / s.width);
    const double ry = clamp01((f.minY() - s.minY()) / s.height);
    const double rw = std::min(f.width / s.width, 1.0);
    const double rh = std::min(f.height / s.height, 1.0);
    const Rect frame{roundHalfAway(v.minX() + rx * v.width), roundHalfAway(v.minY() + ry * v.height),
                     roundHalfAway(rw * v.width), roundHalfAway(rh * v.height)};
    place(t->window, t->app.pid, frame, v, std::nullopt);
}

std::vector<FoundWindow> visibleWindows(const Rect& on, int limit) {
    std::vector<FoundWindow> result;
    WindowList* list = services().windowList;
    if (!list) return result;
    Workspace* ws = services().workspace;
    const Pid own = ws ? ws->ownPid() : 0;
    std::set<std::uint64_t> taken;

    // Entries are looked at front to back; the scan stops once the result is full.
    list->visitOnScreenWindows([&](const WindowInfo& e) {
        if (static_cast<int>(result.size()) >= limit) return false;
        if (e.layer != 0) return true;
        if (!e.ownerPID || !e.bounds) return true;
        // A process identifier outside 32 bits names no process.
        if (*e.ownerPID < std::numeric_limits<Pid>::min() || *e.ownerPID > std::numeric_limits<Pid>::max()) return true;
        const Pid pid = static_cast<Pid>(*e.ownerPID);
        if (ws && pid == own) return true;
        const Rect& bounds = *e.bounds;
        if (bounds.width < 120 || bounds.height < 80) return true;
        if (e.alpha && *e.alpha < 0.05) return true;
        if (!on.contains({bounds.midX(), bounds.midY()})) return true;
        if (ws && isIgnored(ws->runningApplication(pid))) return true;

        for (const Element& w : AX::windows(pid)) {
            if (!AX::isUsable(w)) continue;
            auto frame = AX::frame(w);
            if (!frame || !approx(*frame, bounds, 4)) continue;
            const std::uint64_t k = key(w);
            if (taken.contains(k)) continue;
            taken.insert(k);
            result.push_back({w, pid});
            break;
        }
        return true;
    });
    return result;
}

void arrangeAll(Element window) {
    std::vector<Zone> zones;
    for (const Zone& z : Store::shared().settings.zones)
        if (z.enabled) zones.push_back(z);
    if (zones.empty()) return;

    std::optional<Screen> screen = services().screens ? services().screens->mainScreen() : std::nullopt;
    if (auto focused = subject(window)) {
        if (auto frame = AX::frame(focused->window)) {
            if (auto s = Geo::screen(*frame)) screen = s;
        }
    }
    if (!screen) return;

    const Rect full = Geo::axFrame(*screen);
    const Rect usable = Geo::axVisible(*screen);
    const auto windows = visibleWindows(full, static_cast<int>(zones.size()));
    for (std::size_t i = 0; i < windows.size(); ++i)
        place(windows[i].element, windows[i].pid, Geo::zoneFrame(zones[i], usable), usable, std::nullopt);
}

}  // namespace mavelorn::WindowEngine
