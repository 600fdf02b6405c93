// SPDX-License-Identifier: MIT
// WindowEngine: snapping, centring, restoring, display moves and arranging, all through place.
#include "placement/window_engine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "model/current_layout.h"
#include "model/store.h"
#include "model/text.h"
#include "placement/geo.h"
#include "placement/window_access.h"
#include "placement/zone_fit.h"
#include "seams/services.h"

namespace mavelorn {

namespace {

void beep() {
    if (Apps* apps = services().apps) apps->beep();
}

// The window an action works on: named or focused, not ignored, usable.
std::optional<WindowFacts> target(WindowId named) {
    auto f = WindowAccess::subject(named);
    if (!f || WindowAccess::isIgnored(*f) || !WindowAccess::isUsable(*f)) return std::nullopt;
    return f;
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

// The target window with its monitor's layout, when zone index is enabled there.
struct OnLayout {
    WindowFacts window;
    Screen screen;
    const std::vector<Zone>& zones;
};
std::optional<OnLayout> onLayout(int index, WindowId named) {
    auto t = target(named);
    if (!t) return std::nullopt;
    auto screen = Geo::screen(t->frame);
    if (!screen) return std::nullopt;
    const auto& zones = CurrentLayout::zones(*screen);
    if (!enabledAt(zones, index)) return std::nullopt;
    return OnLayout{*t, *screen, zones};
}

std::vector<Screen> screenList() { return services().screens ? services().screens->screens() : std::vector<Screen>{}; }

}  // namespace

void WindowEngine::followWindows() {
    Windows* windows = services().windows;
    if (!windows) return;
    std::weak_ptr<WindowEngine*> weak = alive_;
    windows->subscribe([weak](const WindowNotice& n) {
        if (n.kind != WindowNotice::went) return;
        if (auto self = weak.lock()) (*self)->memory_.forget(n.window);
    });
}

bool WindowEngine::approx(const Rect& a, const Rect& b, double tol) {
    return std::abs(a.minX() - b.minX()) <= tol && std::abs(a.minY() - b.minY()) <= tol &&
           std::abs(a.width - b.width) <= tol && std::abs(a.height - b.height) <= tol;
}

void WindowEngine::place(WindowId window, const Rect& frame, const std::optional<Rect>& within,
                         const std::optional<Rect>& previous, const std::optional<ZoneSpot>& spot,
                         const WindowFacts* known) {
    std::optional<Rect> before = previous;
    if (!before)
        if (Windows* w = services().windows) before = w->frame(window);
    if (before) {
        // While the window sits where the program last put it, the older original stays.
        const auto last = memory_.lastPlaced(window);
        if (!last || !approx(*before, *last)) memory_.setOriginal(window, *before);
    }
    std::optional<WindowFacts> read;
    if (!known && within) read = WindowAccess::facts(window);
    const WindowFacts* facts = known ? known : read ? &*read : nullptr;
    const auto took = WindowAccess::setFrame(window, frame, within, facts ? facts->hints : SizeHints{});
    Windows* ws = services().windows;
    if (took && within && facts && ws && ws->settled(window) && ZoneFit::largerThan(took->size(), frame) &&
        ZoneFit::note({facts->appClass, took->size(), frame.size()}))
        if (NotificationCenter* n = services().notifications) n->post(windowTooLargeNotification);
    // A window that refused the size is remembered as it really is, so the next snap still
    // recognises it as placed by the program.
    memory_.setLastPlaced(window, took.value_or(frame));
    memory_.setDisplaced(window, std::nullopt);
    memory_.setSnapped(window, spot);
}

std::optional<Rect> WindowEngine::spotFrame(const std::vector<Zone>& zones, Geo::ZoneSet set, const Rect& usable) {
    const auto span = Geo::spanZone(zones, set);
    if (!span) return std::nullopt;
    return Geo::zoneFrame(*span, usable);
}

void WindowEngine::remember(const std::string& name, int zoneIndex) {
    Store& store = Store::shared();
    // As the application placer looks it up: text the record can hold.
    const std::string appClass = Text::validUtf8(name);
    if (!store.settings.rememberApps || appClass.empty()) return;
    auto it = store.settings.appZones.find(appClass);
    if (it != store.settings.appZones.end() && it->second == zoneIndex) return;
    store.settings.appZones[appClass] = zoneIndex;
    store.save();
    if (NotificationCenter* n = services().notifications) n->post(appZonesChangedNotification);
}

void WindowEngine::snapFocused(const Zone& zone, std::optional<int> index, WindowId window) {
    auto t = target(window);
    if (!t) return;
    auto screen = Geo::screen(t->frame);
    if (!screen) return;
    const Rect& b = screen->usable;
    place(t->id, Geo::zoneFrame(zone, b), b, t->frame, std::nullopt, &*t);
    if (index) remember(t->appClass, *index);
}

void WindowEngine::snapFocusedToZone(int index, WindowId window) {
    auto on = onLayout(index, window);
    if (!on) return;
    const Rect& b = on->screen.usable;
    place(on->window.id, Geo::zoneFrame(on->zones[static_cast<std::size_t>(index)], b), b, on->window.frame,
          ZoneSpot{on->screen.name, Geo::zoneBit(index)}, &on->window);
    remember(on->window.appClass, index);
}

void WindowEngine::extendFocused(int index, WindowId window) {
    auto on = onLayout(index, window);
    if (!on) return;
    const WindowFacts& t = on->window;
    const Rect& usable = on->screen.usable;
    // The zones it is in now: those the program put it into while it still sits there, else the
    // smallest zone holding its centre.
    Geo::ZoneSet now = 0;
    const auto spot = memory_.snapped(t.id);
    const auto last = memory_.lastPlaced(t.id);
    if (spot && spot->monitor == on->screen.name && last && approx(t.frame, *last)) {
        now = spot->zones;
    } else {
        const Point centre{t.frame.midX(), t.frame.midY()};
        std::optional<int> best;
        double bestArea = std::numeric_limits<double>::infinity();
        for (const auto& [i, r] : enabledFrames(on->zones, usable)) {
            if (r.contains(centre) && r.width * r.height < bestArea) {
                best = i;
                bestArea = r.width * r.height;
            }
        }
        if (best) now = Geo::zoneBit(*best);
    }
    const Geo::ZoneSet set = now | Geo::zoneBit(index);
    const auto frame = spotFrame(on->zones, set, usable);
    if (!frame) return;
    place(t.id, *frame, usable, t.frame, ZoneSpot{on->screen.name, set}, &t);
    if (set == Geo::zoneBit(index)) remember(t.appClass, index);
}

void WindowEngine::moveFocusedToNeighbour(Geo::Direction d, WindowId window) {
    auto t = target(window);
    if (!t) return;
    auto screen = Geo::screen(t->frame);
    if (!screen) return;
    const Point centre{t->frame.midX(), t->frame.midY()};

    auto tryScreen = [&](const Screen& s, Point from) {
        const auto& zones = CurrentLayout::zones(s);
        const Rect& b = s.usable;
        const auto index = Geo::nearestZone(enabledFrames(zones, b), from, d);
        if (!index) return false;
        place(t->id, Geo::zoneFrame(zones[static_cast<std::size_t>(*index)], b), b, t->frame,
              ZoneSpot{s.name, Geo::zoneBit(*index)}, &*t);
        remember(t->appClass, *index);
        return true;
    };
    if (tryScreen(*screen, centre)) return;

    const auto list = screenList();
    std::vector<Rect> frames;
    for (const Screen& s : list) frames.push_back(s.frame);
    const auto at = std::find(list.begin(), list.end(), *screen);
    if (at != list.end()) {
        const auto i = static_cast<std::size_t>(at - list.begin());
        if (auto next = Geo::nextScreen(frames, i, centre, d)) {
            if (tryScreen(list[*next], Geo::entryPoint(frames[*next], centre, d))) return;
        }
    }
    beep();
}

void WindowEngine::centerFocused(WindowId window) {
    auto t = target(window);
    if (!t) return;
    auto screen = Geo::screen(t->frame);
    if (!screen) return;
    const Rect& b = screen->usable;
    const double w = std::min(t->frame.width, b.width);
    const double h = std::min(t->frame.height, b.height);
    const Rect to{roundHalfAway(b.midX() - w * 0.5), roundHalfAway(b.midY() - h * 0.5), w, h};
    place(t->id, to, b, t->frame, std::nullopt, &*t);
}

void WindowEngine::restoreFocused(WindowId window) {
    auto t = target(window);
    if (!t) return;
    const auto original = memory_.original(t->id);
    if (!original) {
        beep();
        return;
    }
    // No bounds: back exactly where it was, even partly off screen.
    (void)WindowAccess::setFrame(t->id, *original, std::nullopt);
    // Back where it was before the program moved it, the window is in no zone any more.
    memory_.restored(t->id);
}

void WindowEngine::moveFocusedToDisplay(int offset, WindowId window) {
    auto t = target(window);
    if (!t) return;

    std::vector<Screen> order = screenList();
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
    const Screen& next = order[static_cast<std::size_t>(((i + offset) % n + n) % n)];

    const Rect& s = current->usable;
    const Rect& v = next.usable;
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
    place(t->id, frame, v, t->frame, std::nullopt, &*t);
}

std::vector<WindowId> WindowEngine::visibleWindows(const Rect& on, int limit) {
    std::vector<WindowId> result;
    Windows* windows = services().windows;
    if (!windows || limit <= 0) return result;
    std::set<WindowId> taken;
    // Windows are looked at front to back; the scan stops once the result is full.
    windows->frontToBack([&](const WindowFacts& f) {
        if (static_cast<int>(result.size()) >= limit) return false;
        // Only ordinary windows are the user's to arrange: not those kept above or below the others.
        if (f.kind != WindowKind::normal && f.kind != WindowKind::dialog) return true;
        if (f.above || f.below || !WindowAccess::isUsable(f)) return true;
        // A window that names no process is not an application's.
        if (!f.pid) return true;
        if (f.frame.width < 120 || f.frame.height < 80) return true;
        if (f.opacity < 0.05) return true;
        if (!on.contains({f.frame.midX(), f.frame.midY()})) return true;
        if (WindowAccess::isIgnored(f)) return true;
        if (!taken.insert(f.id).second) return true;
        result.push_back(f.id);
        return true;
    });
    return result;
}

void WindowEngine::arrangeAll(WindowId window) {
    std::optional<Screen> screen;
    if (auto f = WindowAccess::subject(window)) screen = Geo::screen(f->frame);
    if (!screen) screen = WindowAccess::mainScreen();
    // Without a screen the one current layout still decides whether anything is asked at all.
    const auto& layout = screen ? CurrentLayout::zones(*screen) : Store::shared().settings.zones;
    std::vector<int> zones;
    for (std::size_t i = 0; i < layout.size(); ++i)
        if (layout[i].enabled) zones.push_back(static_cast<int>(i));
    if (zones.empty() || !screen) return;

    const Rect& usable = screen->usable;
    const auto windows = visibleWindows(screen->frame, static_cast<int>(zones.size()));
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const int z = zones[i];
        place(windows[i], Geo::zoneFrame(layout[static_cast<std::size_t>(z)], usable), usable, std::nullopt,
              ZoneSpot{screen->name, Geo::zoneBit(z)});
    }
}

std::vector<WindowEngine::InZones> WindowEngine::windowsInZones() {
    std::vector<InZones> out;
    Windows* windows = services().windows;
    if (!windows || memory_.allSnapped().empty()) return out;
    const auto screens = screenList();
    windows->frontToBack([&](const WindowFacts& f) {
        const auto spot = memory_.snapped(f.id);
        const auto last = memory_.lastPlaced(f.id);
        if (!spot || !last) return true;
        // The monitor it is on now, as Geo::screen finds it, is still the one of its zones.
        const Screen* on = nullptr;
        double best = -1;
        for (const Screen& s : screens)
            if (const double area = s.frame.overlapArea(f.frame); area > best) {
                best = area;
                on = &s;
            }
        if (!on || on->name != spot->monitor) return true;
        // The frame it was given: the one it took, or the zone's own where it took that only after
        // the placement stopped waiting (a busy window manager).
        if (!approx(f.frame, *last)) {
            const auto own = spotFrame(CurrentLayout::zones(*on), spot->zones, on->usable);
            if (!own || !approx(f.frame, *own)) return true;
        }
        out.push_back({f.id, *spot});
        return true;
    });
    return out;
}

std::vector<int> WindowEngine::zoneCounts(const Screen& screen) {
    std::vector<int> counts(CurrentLayout::zones(screen).size(), 0);
    for (const InZones& w : windowsInZones()) {
        if (w.spot.monitor != screen.name) continue;
        for (std::size_t i = 0; i < counts.size(); ++i)
            if (w.spot.zones & Geo::zoneBit(static_cast<int>(i))) ++counts[i];
    }
    return counts;
}

void WindowEngine::focusInZone(int step, WindowId window) {
    const auto subject = WindowAccess::subject(window);
    Windows* windows = services().windows;
    if (!subject || !windows) return beep();
    const auto all = windowsInZones();
    const auto self = std::find_if(all.begin(), all.end(), [&](const InZones& w) { return w.window == subject->id; });
    if (self == all.end()) return beep();
    // Those in the same zones, by id, so that the turns stay the same however the raising
    // reorders the stack.
    std::vector<WindowId> same;
    for (const InZones& w : all)
        if (w.spot == self->spot) same.push_back(w.window);
    if (same.size() < 2) return beep();
    std::sort(same.begin(), same.end());
    const auto n = static_cast<std::ptrdiff_t>(same.size());
    const auto at = std::find(same.begin(), same.end(), subject->id) - same.begin();
    const WindowId next = same[static_cast<std::size_t>(((at + step) % n + n) % n)];
    if (!windows->activate(next)) beep();
}

void WindowEngine::followScreens(std::function<void()> then) {
    Screens* screens = services().screens;
    if (!screens) return;
    for (const Screen& s : screenList()) usableSeen_[s.name] = s.usable;
    // One delayed check per burst, not a timer: a later change makes the earlier check do nothing.
    auto latest = std::make_shared<std::uint64_t>(0);
    std::weak_ptr<WindowEngine*> weak = alive_;
    screens->subscribe([weak, latest, then = std::move(then)] {
        MainQueue* queue = services().mainQueue;
        if (!queue || weak.expired()) return;
        const std::uint64_t mine = ++*latest;
        queue->after(screensSettleDelay, [weak, latest, mine, then] {
            if (mine != *latest) return;
            auto self = weak.lock();
            if (!self) return;
            (*self)->screensChanged();
            if (then) then();
        });
    });
}

void WindowEngine::screensChanged() {
    const auto list = screenList();
    if (list.empty()) return;
    Windows* windows = services().windows;
    auto present = [&](const std::string& name) {
        return std::find_if(list.begin(), list.end(), [&](const Screen& s) { return s.name == name; });
    };
    // Moves one window into the fitting zones of a screen's layout; false when it has none.
    auto moveInto = [this](WindowId w, const ZoneSpot& spot, const Screen& s) {
        const auto& zones = CurrentLayout::zones(s);
        const auto fit = Geo::fitZones(CurrentLayout::zones(spot.monitor), spot.zones, zones);
        if (!fit) return false;
        const auto frame = spotFrame(zones, *fit, s.usable);
        if (!frame) return false;
        place(w, *frame, s.usable, std::nullopt, ZoneSpot{s.name, *fit});
        return true;
    };

    // Copies: placing changes both maps.
    const auto back = memory_.allDisplaced();
    for (const auto& [w, spot] : back) {
        const auto s = present(spot.monitor);
        if (s == list.end()) continue;
        // Only a window still where it was moved to: one the user has moved since stays.
        const auto now = windows ? windows->frame(w) : std::nullopt;
        const auto last = memory_.lastPlaced(w);
        if (!now || !last || !approx(*now, *last)) {
            memory_.setDisplaced(w, std::nullopt);
            continue;
        }
        moveInto(w, spot, *s);
    }
    const auto in = memory_.allSnapped();
    for (const auto& [w, spot] : in) {
        if (spot.monitor.empty()) continue;
        const auto s = present(spot.monitor);
        if (!windows || !windows->frame(w)) {  // the window is gone
            if (s == list.end()) memory_.setSnapped(w, std::nullopt);
            continue;
        }
        if (s == list.end()) {
            if (moveInto(w, spot, list.front())) memory_.setDisplaced(w, spot);
            continue;
        }
        // Its monitor is there with another usable area: the zones lie elsewhere now. A window
        // the user has moved since is left where it is.
        const auto seen = usableSeen_.find(spot.monitor);
        if (seen == usableSeen_.end() || seen->second == s->usable) continue;
        const auto now = windows->frame(w);
        const auto last = memory_.lastPlaced(w);
        if (now && last && approx(*now, *last)) moveInto(w, spot, *s);
    }
    for (const Screen& s : list) usableSeen_[s.name] = s.usable;
}

}  // namespace mavelorn
