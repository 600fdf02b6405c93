// SPDX-License-Identifier: MIT
// WindowEngine: snapping, centring, restoring, display moves and arranging, all through place.
#include "placement/window_engine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>

#include "model/current_layout.h"
#include "model/store.h"
#include "placement/geo.h"
#include "seams/services.h"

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

bool enabledAt(const std::vector<Zone>& zones, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < zones.size() &&
           zones[static_cast<std::size_t>(index)].enabled;
}

// The enabled zones' rectangles in a usable area, with their indexes.
std::vector<std::pair<int, Rect>> enabledFrames(const std::vector<Zone>& zones, const Rect& usable) {
    std::vector<std::pair<int, Rect>> out;
    for (std::size_t i = 0; i < zones.size(); ++i)
        if (zones[i].enabled) out.emplace_back(static_cast<int>(i), Geo::zoneFrame(zones[i], usable));
    return out;
}

// The focused window with its monitor's layout, when zone index is enabled there.
struct OnLayout {
    Target target;
    Screen screen;
    const std::vector<Zone>& zones;
    Rect usable;
};
std::optional<OnLayout> focusedOnLayout(int index, Element named) {
    auto t = focusedTarget(named);
    if (!t) return std::nullopt;
    auto screen = Geo::screen(t->frame);
    if (!screen) return std::nullopt;
    const auto& zones = CurrentLayout::zones(*screen);
    if (!enabledAt(zones, index)) return std::nullopt;
    return OnLayout{*t, *screen, zones, Geo::axVisible(*screen)};
}

// The zones a window is in now: those the program put it into while it still sits there, else
// the smallest zone holding its centre; none when it is in none.
Geo::ZoneSet zonesOf(const Target& t, const Screen& screen, const std::vector<Zone>& zones, const Rect& usable);

Geo::ZoneSet zonesOf(const Target& t, const Screen& screen, const std::vector<Zone>& zones, const Rect& usable) {
    const std::uint64_t k = key(t.window);
    if (auto it = snapped.find(k); it != snapped.end() && it->second.spot.monitor == screen.name) {
        auto last = lastSnapped.find(k);
        if (last != lastSnapped.end() && approx(t.frame, last->second)) return it->second.spot.zones;
    }
    const Point centre{t.frame.midX(), t.frame.midY()};
    std::optional<int> best;
    double bestArea = std::numeric_limits<double>::infinity();
    for (const auto& [i, r] : enabledFrames(zones, usable)) {
        if (r.contains(centre) && r.width * r.height < bestArea) {
            best = i;
            bestArea = r.width * r.height;
        }
    }
    return best ? Geo::zoneBit(*best) : Geo::ZoneSet{0};
}

}  // namespace

void reset() {
    original.clear();
    lastSnapped.clear();
    snapped.clear();
    displaced.clear();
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
           const std::optional<Rect>& previous, const std::optional<ZoneSpot>& spot) {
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
    displaced.erase(k);
    if (spot)
        snapped[k] = SnappedWindow{window, pid, *spot};
    else
        snapped.erase(k);
}

std::optional<Rect> spotFrame(const std::vector<Zone>& zones, Geo::ZoneSet set, const Rect& usable) {
    const auto span = Geo::spanZone(zones, set);
    if (!span) return std::nullopt;
    return Geo::zoneFrame(*span, usable);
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

void snapFocusedToZone(int index, Element window) {
    auto on = focusedOnLayout(index, window);
    if (!on) return;
    const Target& t = on->target;
    place(t.window, t.app.pid, Geo::zoneFrame(on->zones[static_cast<std::size_t>(index)], on->usable), on->usable,
          std::nullopt, ZoneSpot{on->screen.name, Geo::zoneBit(index)});
    remember(t.app.bundleID, index);
}

void extendFocused(int index, Element window) {
    auto on = focusedOnLayout(index, window);
    if (!on) return;
    const Target& t = on->target;
    const Geo::ZoneSet set = zonesOf(t, on->screen, on->zones, on->usable) | Geo::zoneBit(index);
    const auto frame = spotFrame(on->zones, set, on->usable);
    if (!frame) return;
    place(t.window, t.app.pid, *frame, on->usable, std::nullopt, ZoneSpot{on->screen.name, set});
    if (set == Geo::zoneBit(index)) remember(t.app.bundleID, index);
}

void moveFocusedToNeighbour(Geo::Direction d, Element window) {
    auto t = focusedTarget(window);
    if (!t) return;
    auto screen = Geo::screen(t->frame);
    if (!screen) return;
    const Point centre{t->frame.midX(), t->frame.midY()};

    auto tryScreen = [&](const Screen& s, Point from) {
        const auto& zones = CurrentLayout::zones(s);
        const Rect b = Geo::axVisible(s);
        const auto index = Geo::nearestZone(enabledFrames(zones, b), from, d);
        if (!index) return false;
        place(t->window, t->app.pid, Geo::zoneFrame(zones[static_cast<std::size_t>(*index)], b), b, std::nullopt,
              ZoneSpot{s.name, Geo::zoneBit(*index)});
        remember(t->app.bundleID, *index);
        return true;
    };
    if (tryScreen(*screen, centre)) return;

    const auto list = services().screens ? services().screens->screens() : std::vector<Screen>{};
    std::vector<Rect> frames;
    for (const Screen& s : list) frames.push_back(Geo::axFrame(s));
    const auto at = std::find(list.begin(), list.end(), *screen);
    if (at != list.end()) {
        const auto i = static_cast<std::size_t>(at - list.begin());
        if (auto next = Geo::nextScreen(frames, i, centre, d)) {
            if (tryScreen(list[*next], Geo::entryPoint(frames[*next], centre, d))) return;
        }
    }
    beep();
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
    // Back where it was before the program moved it, the window is in no zone any more.
    snapped.erase(k);
    displaced.erase(k);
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
    std::optional<Screen> screen = services().screens ? services().screens->mainScreen() : std::nullopt;
    if (auto focused = subject(window)) {
        if (auto frame = AX::frame(focused->window)) {
            if (auto s = Geo::screen(*frame)) screen = s;
        }
    }
    // Without a screen the one current layout still decides whether anything is asked at all.
    const auto& layout = screen ? CurrentLayout::zones(*screen) : Store::shared().settings.zones;
    std::vector<int> zones;
    for (std::size_t i = 0; i < layout.size(); ++i)
        if (layout[i].enabled) zones.push_back(static_cast<int>(i));
    if (zones.empty() || !screen) return;

    const Rect full = Geo::axFrame(*screen);
    const Rect usable = Geo::axVisible(*screen);
    const auto windows = visibleWindows(full, static_cast<int>(zones.size()));
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const int z = zones[i];
        place(windows[i].element, windows[i].pid, Geo::zoneFrame(layout[static_cast<std::size_t>(z)], usable), usable,
              std::nullopt, ZoneSpot{screen->name, Geo::zoneBit(z)});
    }
}

void followScreens(std::function<void()> then) {
    Screens* screens = services().screens;
    if (!screens) return;
    // One delayed check per burst, not a timer: a later change makes the earlier check do nothing.
    auto latest = std::make_shared<std::uint64_t>(0);
    screens->subscribe([latest, then = std::move(then)] {
        MainQueue* queue = services().mainQueue;
        if (!queue) return;
        const std::uint64_t mine = ++*latest;
        queue->after(screensSettleDelay, [latest, mine, then] {
            if (mine != *latest) return;
            screensChanged();
            if (then) then();
        });
    });
}

void screensChanged() {
    const auto list = services().screens ? services().screens->screens() : std::vector<Screen>{};
    if (list.empty()) return;
    auto present = [&](const std::string& name) {
        return std::find_if(list.begin(), list.end(), [&](const Screen& s) { return s.name == name; });
    };
    // Moves one window into the fitting zones of a screen's layout; false when it has none.
    auto moveInto = [](const SnappedWindow& w, const Screen& s) {
        const auto& zones = CurrentLayout::zones(s);
        const auto fit = Geo::fitZones(CurrentLayout::zones(w.spot.monitor), w.spot.zones, zones);
        if (!fit) return false;
        const Rect b = Geo::axVisible(s);
        const auto frame = spotFrame(zones, *fit, b);
        if (!frame) return false;
        place(w.window, w.pid, *frame, b, std::nullopt, ZoneSpot{s.name, *fit});
        return true;
    };

    // Copies: placing changes both maps.
    const auto back = displaced;
    for (const auto& [k, w] : back) {
        const auto s = present(w.spot.monitor);
        if (s == list.end()) continue;
        // Only a window still where it was moved to: one the user has moved since stays.
        const auto now = AX::frame(w.window);
        const auto last = lastSnapped.find(k);
        if (!now || last == lastSnapped.end() || !approx(*now, last->second)) {
            displaced.erase(k);
            continue;
        }
        moveInto(w, *s);
    }
    const auto in = snapped;
    for (const auto& [k, w] : in) {
        if (w.spot.monitor.empty() || present(w.spot.monitor) != list.end()) continue;
        if (!AX::frame(w.window)) {  // the window is gone too
            snapped.erase(k);
            continue;
        }
        if (moveInto(w, list.front())) displaced[k] = w;
    }
}

}  // namespace mavelorn::WindowEngine
