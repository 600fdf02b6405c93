// SPDX-License-Identifier: MIT
// The first output KWin lists stands for the primary screen, as its output order puts it first;
// this program's own windows are left out of every window question.
#include "backends/kwin/kwin_views.h"

#include <functional>
#include <map>

#include "seams/apps_of_windows.h"

namespace mavelorn::kwin {

namespace {

bool shown(const WindowRecord& w) { return !w.facts.minimized && w.onCurrentDesktop; }

}  // namespace

const WindowRecord* WindowView::other(WindowId id) const {
    const WindowRecord* w = m.window(id);
    return w && w->facts.pid != ownPid ? w : nullptr;
}

std::optional<WindowId> WindowView::focused() const {
    if (const WindowRecord* w = other(m.activeWindow())) return w->facts.id;
    return std::nullopt;
}

std::optional<WindowId> WindowView::at(Point p) const {
    // The window the user moves is under the pointer, whatever the stacking says.
    if (auto moving = m.movingWindow())
        if (const WindowRecord* w = other(*moving); w && w->facts.frame.contains(p)) return w->facts.id;
    for (const WindowRecord* w : m.topFirst()) {
        if (!shown(*w) || !w->facts.frame.contains(p)) continue;
        // A panel, the desktop, or a window of this program's own covers whatever lies below.
        if (!isApplicationKind(w->facts.kind) || w->facts.pid == ownPid) return std::nullopt;
        return w->facts.id;
    }
    return std::nullopt;
}

std::vector<const WindowRecord*> WindowView::frontToBack() const {
    std::vector<const WindowRecord*> out;
    for (const WindowRecord* w : m.topFirst())
        if (shown(*w) && isApplicationKind(w->facts.kind) && w->facts.pid != ownPid) out.push_back(w);
    return out;
}

std::vector<WindowId> WindowView::windowsOf(Pid pid) const {
    std::vector<WindowId> out;
    if (pid == ownPid) return out;
    for (const WindowRecord* w : m.topFirst())
        if (w->facts.pid == pid) out.push_back(w->facts.id);
    return out;
}

std::optional<WindowId> WindowView::byXid(std::uint64_t xid) const {
    if (!xid) return std::nullopt;
    for (const WindowRecord* w : m.topFirst())
        if ((w->xid == xid || w->frameXid == xid) && w->facts.pid != ownPid) return w->facts.id;
    return std::nullopt;
}

std::optional<WindowId> WindowView::byXName(Pid pid, const std::string& title, const std::string& appClass) const {
    if (pid == ownPid) return std::nullopt;
    std::optional<WindowId> sameClass;
    int classmates = 0;
    for (const WindowRecord* w : m.topFirst()) {
        if (w->xid || w->facts.pid != pid || w->facts.appClass != appClass) continue;
        if (w->facts.title == title) return w->facts.id;
        if (!sameClass) sameClass = w->facts.id;
        ++classmates;
    }
    return classmates == 1 ? sameClass : std::nullopt;
}

std::vector<Screen> screensOf(const Mirror& m) {
    std::vector<Screen> out;
    for (const OutputRecord& o : m.outputs()) {
        Screen sc;
        // Named outputs keep their id while they exist; the name is all KWin says of them.
        sc.id = std::hash<std::string>{}(o.name) | 1;
        sc.name = o.name;
        sc.frame = o.frame;
        sc.usable = o.usable;
        out.push_back(sc);
    }
    return out;
}

std::optional<RunningApp> appOf(const Mirror& m, Pid pid) { return AppsOfWindows::appOf(m.topFirst(), pid); }

std::vector<RunningApp> appsOf(const Mirror& m) { return AppsOfWindows::appsOf(m.topFirst()); }

}  // namespace mavelorn::kwin
