// SPDX-License-Identifier: MIT
// Applications, windows, focus and stacking of the simulated desktop, and their notices.
#include "support/sim/sim_world.h"

#include <algorithm>
#include <cmath>

namespace mavelorn::sim {

namespace {
constexpr std::uint64_t appRefBase = 1ull << 40;
}

SimApp& SimWorld::addApp(Pid pid, std::optional<std::string> bundleID, std::string name) {
    SimApp& a = apps[pid];
    a.pid = pid;
    a.bundleID = std::move(bundleID);
    a.name = name.empty() ? a.bundleID.value_or("app " + std::to_string(pid)) : std::move(name);
    return a;
}

SimApp& SimWorld::launchApp(Pid pid, std::optional<std::string> bundleID, std::string name) {
    SimApp& a = addApp(pid, std::move(bundleID), std::move(name));
    notify(WorkspaceNotice::didLaunch, a.running());
    return a;
}

void SimWorld::terminate(Pid pid) {
    auto it = apps.find(pid);
    if (it == apps.end()) return;
    const RunningApp gone = it->second.running();
    for (const Element& w : windowsOf(pid)) closeWindow(w);
    // Observers die with their process; a later process with the same pid hears nothing of them.
    std::erase_if(observers, [&](const auto& o) { return o.second.pid == pid; });
    apps.erase(it);
    if (frontmost == pid) frontmost.reset();
    notify(WorkspaceNotice::didTerminate, gone);
}

SimApp* SimWorld::app(Pid pid) {
    auto it = apps.find(pid);
    return it == apps.end() ? nullptr : &it->second;
}

SimWindow& SimWorld::openWindow(Pid pid, Rect frame, std::string title) {
    if (!app(pid)) addApp(pid, std::nullopt);
    const std::uint64_t ref = nextRef_++;
    SimWindow& w = windows[ref];
    w.element = Element{ref};
    w.pid = pid;
    w.frame = frame;
    w.title = std::move(title);
    stacking.insert(stacking.begin(), ref);
    apps[pid].focusedWindow = ref;  // a new window is its application's focused one

    for (auto& [id, o] : observers) {
        if (o.pid != pid || !o.notifications.contains("AXWindowCreated")) continue;
        const ObserverId observerId = id;
        deliver([this, observerId, ref] {
            // An observer dropped before delivery hears nothing.
            auto it = observers.find(observerId);
            if (it != observers.end()) it->second.callback(Element{ref}, "AXWindowCreated");
        });
    }
    return w;
}

void SimWorld::closeWindow(Element window) {
    if (!windows.erase(window.ref)) return;
    std::erase(stacking, window.ref);
    std::erase_if(children, [&](const auto& c) { return c.second.window == window.ref; });
    for (auto& [pid, a] : apps) {
        if (a.focusedWindow != window.ref) continue;
        const auto rest = windowsOf(pid);
        a.focusedWindow = rest.empty() ? 0 : rest.front().ref;
    }
}

SimWindow* SimWorld::window(std::uint64_t ref) {
    auto it = windows.find(ref);
    return it == windows.end() ? nullptr : &it->second;
}

SimWindow* SimWorld::window(Element e) { return window(e.ref); }

Element SimWorld::addChild(Element window, std::optional<std::string> role) {
    SimWindow* w = this->window(window);
    if (!w) return {};
    const std::uint64_t ref = nextRef_++;
    children[ref] = SimChild{Element{ref}, window.ref, std::move(role)};
    w->hitElement = ref;
    return Element{ref};
}

void SimWorld::focus(Element window) {
    SimWindow* w = this->window(window);
    if (!w) return;
    raise(window);
    apps[w->pid].focusedWindow = window.ref;
    activate(w->pid);
}

void SimWorld::activate(Pid pid) {
    if (frontmost == pid) return;
    frontmost = pid;
    if (SimApp* a = app(pid)) notify(WorkspaceNotice::didActivate, a->running());
}

void SimWorld::raise(Element window) {
    if (!this->window(window)) return;
    std::erase(stacking, window.ref);
    stacking.insert(stacking.begin(), window.ref);
}

void SimWorld::minimize(Element window) {
    if (SimWindow* w = this->window(window)) {
        w->minimized = true;
        w->onScreen = false;
    }
}

void SimWorld::moveByHand(Element window, Rect frame) {
    if (SimWindow* w = this->window(window)) w->frame = frame;
}

std::vector<Element> SimWorld::windowsOf(Pid pid) const {
    std::vector<Element> out;
    for (std::uint64_t ref : stacking) {
        auto it = windows.find(ref);
        if (it != windows.end() && it->second.pid == pid) out.push_back(Element{ref});
    }
    return out;
}

void SimWorld::notify(WorkspaceNotice notice, const RunningApp& app) {
    for (const auto& h : noticeHandlers_) {
        deliver([h, notice, app] { h(notice, app); });
    }
}

Element SimWorld::applicationElement(Pid pid) const { return Element{appRefBase + static_cast<std::uint32_t>(pid)}; }

std::optional<Pid> SimWorld::pidOfApplicationElement(Element e) const {
    if (e.ref < appRefBase || e.ref >= appRefBase + (1ull << 32)) return std::nullopt;
    return static_cast<Pid>(static_cast<std::uint32_t>(e.ref - appRefBase));
}

Size SimWorld::acceptedSize(const SimWindow& w, Size requested) {
    auto axis = [](double want, double min, double step, double base) {
        double v = want;
        if (step > 0) v = base + std::floor((v - base) / step) * step;
        return std::max(v, min);
    };
    return {axis(requested.width, w.minSize.width, w.sizeStep.width, w.sizeBase.width),
            axis(requested.height, w.minSize.height, w.sizeStep.height, w.sizeBase.height)};
}

void SimWorld::deliver(std::function<void()> work) {
    if (queue)
        queue->async(std::move(work));
    else
        work();
}

}  // namespace mavelorn::sim
