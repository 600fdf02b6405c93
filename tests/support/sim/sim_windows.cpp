// SPDX-License-Identifier: MIT
// Reads, hit tests, lists and placements of the simulated windows.
#include "support/sim/sim_windows.h"

#include <algorithm>

namespace mavelorn::sim {

SimWindow* SimWindows::reach(WindowId window) {
    SimWindow* w = world_.window(window);
    if (!w || !w->callsLeft) return w;
    if (*w->callsLeft <= 0) {
        world_.closeWindow(window);
        return nullptr;
    }
    --*w->callsLeft;
    return w;
}

std::optional<WindowFacts> SimWindows::facts(WindowId window) {
    ++factReads;
    const SimWindow* w = reach(window);
    if (!w || w->unreadable) return std::nullopt;
    WindowFacts f = *w;
    if (w->hintsHidden) f.hints = {};
    return f;
}

bool SimWindows::settled(WindowId window) {
    const SimWindow* w = world_.window(window);
    return !w || !w->answersUnsettled;
}

std::optional<WindowId> SimWindows::focused() {
    const auto id = world_.focused();
    const SimWindow* w = id ? world_.window(*id) : nullptr;
    if (!w || w->pid == world_.ownPid) return std::nullopt;
    return id;
}

std::optional<WindowId> SimWindows::at(Point p) {
    for (WindowId id : world_.stacking()) {
        const SimWindow& w = *world_.window(id);
        if (w.minimized || !world_.onCurrentWorkspace(w) || !w.frame.contains(p)) continue;
        if (!isApplicationKind(w.kind)) return std::nullopt;
        return id;
    }
    return std::nullopt;
}

bool SimWindows::frontToBack(const std::function<bool(const WindowFacts&)>& visit) {
    ++lists;
    if (noList) return false;
    // The facts are taken before the first visit: a visitor that acts on a window does not
    // change the list it walks.
    std::vector<WindowFacts> shown;
    for (WindowId id : world_.stacking()) {
        const SimWindow& w = *world_.window(id);
        if (w.minimized || !world_.onCurrentWorkspace(w) || !isApplicationKind(w.kind) || w.unreadable) continue;
        if (w.pid == world_.ownPid) continue;
        shown.push_back(w);
    }
    for (const WindowFacts& f : shown) {
        ++listed;
        if (!visit(f)) break;
    }
    return true;
}

std::optional<WindowId> SimWindows::byUserId(std::uint64_t id) {
    for (WindowId w : world_.stacking())
        if (world_.window(w)->userId == id) return w;
    return std::nullopt;
}

std::optional<Rect> SimWindows::setFrame(WindowId window, const Rect& frame) {
    FrameRequest& r = requests.emplace_back(FrameRequest{window, frame, std::nullopt});
    SimWindow* w = reach(window);
    if (!w || !session_.runs) return std::nullopt;
    take(*w, frame);
    r.answer = w->frame;
    return w->frame;
}

void SimWindows::requestFrame(WindowId window, const Rect& frame) {
    sent.push_back(FrameRequest{window, frame, std::nullopt});
    SimWindow* w = reach(window);
    if (w && session_.runs) take(*w, frame);
}

void SimWindows::take(SimWindow& w, const Rect& frame) {
    if (refuseFrames || w.refusesFrames) return;
    const Size size = SimWorld::sizeFor(w.hints, frame.size());
    const Point origin = w.ignoresMove ? w.frame.origin() : frame.origin();
    world_.moveByHand(w.id, Rect(origin, size));  // also restores a maximised window
}

bool SimWindows::activate(WindowId window) {
    if (!reach(window)) return false;
    activations.push_back(window);
    world_.focus(window);
    return true;
}

int SimWindows::requestsFor(WindowId window) const {
    return static_cast<int>(
        std::count_if(requests.begin(), requests.end(), [&](const FrameRequest& r) { return r.window == window; }));
}

int SimWindows::sentFor(WindowId window) const {
    return static_cast<int>(
        std::count_if(sent.begin(), sent.end(), [&](const FrameRequest& r) { return r.window == window; }));
}

}  // namespace mavelorn::sim
