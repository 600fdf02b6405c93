// SPDX-License-Identifier: MIT
// Screens and struts, windows, stacking, focus and workspaces of the simulated desktop, and their notices.
#include "support/sim/sim_world.h"

#include <algorithm>
#include <cmath>

namespace mavelorn::sim {

namespace {

// X ids as a server hands them out, far from the WindowIds so that a mix-up shows.
constexpr std::uint64_t firstUserId = 0x1a00000;

// The stacking layers of EWMH, higher in front.
int layerOf(const SimWindow& w) {
    if (w.kind == WindowKind::desktop) return 0;
    if (w.below) return 1;
    if (w.above || w.kind == WindowKind::dock) return 3;
    return 2;
}

}  // namespace

// --- Screens

Screen SimWorld::addScreen(Rect frame, std::optional<Rect> usable, std::string name) {
    const std::uint64_t id = nextScreen_++;
    if (name.empty()) name = "DP-" + std::to_string(id);
    screens_.push_back({Screen{id, frame, frame, std::move(name)}, usable});
    announceScreens();
    return *screen(id);
}

void SimWorld::removeScreen(std::uint64_t id) {
    if (std::erase_if(screens_, [&](const SimScreen& s) { return s.screen.id == id; })) announceScreens();
}

void SimWorld::changeScreen(std::uint64_t id, Rect frame) {
    for (SimScreen& s : screens_)
        if (s.screen.id == id) s.screen.frame = frame;
    announceScreens();
}

void SimWorld::setUsable(std::uint64_t id, std::optional<Rect> usable) {
    for (SimScreen& s : screens_)
        if (s.screen.id == id) s.usable = usable;
    announceScreens();
}

void SimWorld::makePrimary(std::uint64_t id) {
    auto it = std::find_if(screens_.begin(), screens_.end(), [&](const SimScreen& s) { return s.screen.id == id; });
    if (it == screens_.end()) return;
    std::rotate(screens_.begin(), it, it + 1);
    announceScreens();
}

std::vector<Screen> SimWorld::screens() const {
    std::vector<Screen> out;
    for (const SimScreen& s : screens_) {
        Screen one = s.screen;
        one.usable = usableOf(s);
        out.push_back(one);
    }
    return out;
}

std::optional<Screen> SimWorld::screen(std::uint64_t id) const {
    for (const Screen& s : screens())
        if (s.id == id) return s;
    return std::nullopt;
}

Rect SimWorld::usableOf(const SimScreen& s) const {
    if (s.usable) return *s.usable;
    const Rect& f = s.screen.frame;
    double left = f.minX(), top = f.minY(), right = f.maxX(), bottom = f.maxY();
    for (const auto& [id, w] : windows_) {
        if (!w.strut || w.minimized || w.frame.overlapArea(f) <= 0) continue;
        switch (*w.strut) {
            case StrutSide::top:
                top = std::max(top, w.frame.maxY());
                break;
            case StrutSide::bottom:
                bottom = std::min(bottom, w.frame.minY());
                break;
            case StrutSide::left:
                left = std::max(left, w.frame.maxX());
                break;
            case StrutSide::right:
                right = std::min(right, w.frame.minX());
                break;
        }
    }
    // Docks that meet leave no room at all, never a negative one.
    return {left, top, std::max(0.0, right - left), std::max(0.0, bottom - top)};
}

void SimWorld::announceScreens() {
    for (const auto& h : screenHandlers_) deliver(h);
}

// --- Applications

SimApp& SimWorld::addApp(Pid pid, std::string appClass, std::string instance, std::string name) {
    SimApp& a = apps_[pid];
    a.pid = pid;
    a.appClass = std::move(appClass);
    a.instance = std::move(instance);
    a.name = name.empty() ? a.appClass : std::move(name);
    return a;
}

void SimWorld::terminate(Pid pid) {
    for (WindowId id : windowsOf(pid)) closeWindow(id);
}

std::optional<RunningApp> SimWorld::runningApp(Pid pid) const {
    if (!launchOrder_.contains(pid)) return std::nullopt;
    RunningApp r{pid, {}, {}, "process " + std::to_string(pid)};
    if (auto it = apps_.find(pid); it != apps_.end()) {
        r.appClass = it->second.appClass;
        r.instance = it->second.instance;
        if (!it->second.name.empty()) r.name = it->second.name;
    }
    return r;
}

std::vector<RunningApp> SimWorld::runningApps() const {
    std::vector<std::pair<std::uint64_t, Pid>> order;
    for (const auto& [pid, seq] : launchOrder_) order.push_back({seq, pid});
    std::sort(order.begin(), order.end());
    std::vector<RunningApp> out;
    for (const auto& [seq, pid] : order) out.push_back(*runningApp(pid));
    return out;
}

// --- Windows

SimWindow& SimWorld::openWindow(Pid pid, Rect frame, WindowKind kind) {
    const WindowId id = nextWindow_++;
    SimWindow& w = windows_[id];
    w.id = id;
    w.userId = firstUserId + id;
    w.pid = pid;
    if (auto it = apps_.find(pid); it != apps_.end()) {
        w.appClass = it->second.appClass;
        w.instance = it->second.instance;
    }
    w.kind = kind;
    w.frame = frame;
    w.workspace = workspace_;
    raised_.insert(raised_.begin(), id);

    const bool launched = launchOrder_.emplace(pid, nextLaunch_).second;
    if (launched) {
        ++nextLaunch_;
        announce(AppNotice{AppNotice::launched, *runningApp(pid)});
    }
    announce(WindowNotice{WindowNotice::came, id});
    return w;
}

SimWindow& SimWorld::addDock(Rect frame, StrutSide side) {
    const WindowId id = nextWindow_++;
    SimWindow& w = windows_[id];
    w.id = id;
    w.userId = firstUserId + id;
    w.kind = WindowKind::dock;
    w.appClass = "panel";
    w.frame = frame;
    w.workspace = allWorkspaces;
    w.strut = side;
    raised_.insert(raised_.begin(), id);
    announce(WindowNotice{WindowNotice::came, id});
    announceScreens();
    return w;
}

void SimWorld::closeWindow(WindowId id) {
    auto it = windows_.find(id);
    if (it == windows_.end()) return;
    const SimWindow gone = it->second;
    windows_.erase(it);
    std::erase(raised_, id);
    announce(WindowNotice{WindowNotice::went, id});
    if (focused_ == id) refocus();
    if (gone.strut) announceScreens();
    if (gone.pid && windowsOf(*gone.pid).empty()) {
        const RunningApp app = *runningApp(*gone.pid);
        launchOrder_.erase(*gone.pid);
        announce(AppNotice{AppNotice::terminated, app});
    }
}

SimWindow* SimWorld::window(WindowId id) {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
}

const SimWindow* SimWorld::window(WindowId id) const {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
}

std::vector<WindowId> SimWorld::windowsOf(Pid pid) const {
    std::vector<WindowId> out;
    for (const auto& [id, w] : windows_)
        if (w.pid == pid) out.push_back(id);
    return out;
}

void SimWorld::focus(WindowId id) {
    SimWindow* w = window(id);
    if (!w || !isApplicationKind(w->kind)) return;
    w->minimized = false;
    if (!onCurrentWorkspace(*w)) {
        workspace_ = w->workspace;
        for (const auto& h : workspaceHandlers_) deliver(h);
    }
    raise(id);
    setFocus(id);
}

void SimWorld::unfocus() { setFocus(std::nullopt); }

void SimWorld::raise(WindowId id) {
    if (!window(id)) return;
    std::erase(raised_, id);
    raised_.insert(raised_.begin(), id);
}

void SimWorld::lower(WindowId id) {
    if (!window(id)) return;
    std::erase(raised_, id);
    raised_.push_back(id);
}

void SimWorld::minimize(WindowId id) {
    SimWindow* w = window(id);
    if (!w || w->minimized) return;
    w->minimized = true;
    if (w->strut) announceScreens();
    if (focused_ == id) refocus();
}

void SimWorld::unminimize(WindowId id) {
    SimWindow* w = window(id);
    if (!w || !w->minimized) return;
    w->minimized = false;
    if (w->strut) announceScreens();
}

void SimWorld::moveByHand(WindowId id, Rect frame) {
    SimWindow* w = window(id);
    if (!w) return;
    w->frame = frame;
    w->maximized = false;
    if (w->strut) announceScreens();
}

void SimWorld::moveToWorkspace(WindowId id, int workspace) {
    SimWindow* w = window(id);
    if (!w) return;
    w->workspace = workspace;
    if (focused_ == id && !onCurrentWorkspace(*w)) refocus();
}

void SimWorld::switchWorkspace(int workspace) {
    if (workspace == workspace_) return;
    workspace_ = workspace;
    refocus();
    for (const auto& h : workspaceHandlers_) deliver(h);
}

std::vector<WindowId> SimWorld::stacking() const {
    std::vector<WindowId> out = raised_;
    std::stable_sort(out.begin(), out.end(),
                     [&](WindowId a, WindowId b) { return layerOf(windows_.at(a)) > layerOf(windows_.at(b)); });
    return out;
}

Size SimWorld::sizeFor(const SizeHints& hints, Size requested) {
    auto axis = [](double want, double minimum, double step, double base) {
        if (step <= 0) return std::max(want, minimum);
        const double fit = std::floor((want - base) / step);
        const double least = std::max(0.0, std::ceil((minimum - base) / step));  // never below base
        return base + std::max(fit, least) * step;
    };
    return {axis(requested.width, hints.minimum.width, hints.increment.width, hints.base.width),
            axis(requested.height, hints.minimum.height, hints.increment.height, hints.base.height)};
}

// --- Focus and notices

void SimWorld::setFocus(std::optional<WindowId> id) {
    if (id == focused_) return;
    focused_ = id;
    announce(WindowNotice{WindowNotice::focused, id.value_or(0)});
    const SimWindow* w = id ? window(*id) : nullptr;
    const std::optional<Pid> pid = w ? w->pid : std::nullopt;
    // Like the X11 desktop: a change of the active window's process, also back to one after none.
    if (pid && pid != activePid_) announce(AppNotice{AppNotice::activated, *runningApp(*pid)});
    activePid_ = pid;
}

void SimWorld::refocus() {
    for (WindowId id : stacking()) {
        const SimWindow& w = windows_.at(id);
        if (isApplicationKind(w.kind) && !w.minimized && onCurrentWorkspace(w)) return setFocus(id);
    }
    setFocus(std::nullopt);
}

void SimWorld::announce(const WindowNotice& n) {
    for (const auto& h : windowHandlers_) deliver([h, n] { h(n); });
}

void SimWorld::announce(const AppNotice& n) {
    for (const auto& h : appHandlers_) deliver([h, n] { h(n); });
}

void SimWorld::deliver(std::function<void()> work) {
    if (queue)
        queue->async(std::move(work));
    else
        work();
}

}  // namespace mavelorn::sim
