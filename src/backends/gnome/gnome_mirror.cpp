// SPDX-License-Identifier: MIT
// The shell's ids are mapped to ids of our own, so that a window seen again after the shell
// restarted (whose ids start afresh) is a new window to the program.
#include "backends/gnome/gnome_mirror.h"

#include <algorithm>
#include <functional>
#include <set>

namespace mavelorn::gnome {

WindowKind kindOf(const std::string& k) {
    static const std::map<std::string, WindowKind> kinds = {
        {"normal", WindowKind::normal},
        {"dialog", WindowKind::dialog},
        {"modal-dialog", WindowKind::dialog},
        {"utility", WindowKind::utility},
        {"toolbar", WindowKind::utility},
        {"menu", WindowKind::menu},
        {"dropdown-menu", WindowKind::menu},
        {"popup-menu", WindowKind::menu},
        {"combo", WindowKind::menu},
        {"tooltip", WindowKind::menu},
        {"dnd", WindowKind::menu},
        {"splashscreen", WindowKind::splash},
        {"notification", WindowKind::notification},
        {"dock", WindowKind::dock},
        {"desktop", WindowKind::desktop},
    };
    const auto it = kinds.find(k);
    return it == kinds.end() ? WindowKind::normal : it->second;
}

WindowId Mirror::idFor(std::uint64_t shellId) {
    if (auto it = ids_.find(shellId); it != ids_.end()) return it->second;
    const WindowId id = ++nextId_;
    ids_[shellId] = id;
    return id;
}

void Mirror::fill(WindowRecord& r, const ShellWindow& w) {
    r.shell = w;
    WindowFacts& f = r.facts;
    f.id = idFor(w.id);
    f.pid = w.pid > 0 ? std::optional<Pid>(w.pid) : std::nullopt;
    // A Wayland window's class is its app id, which mutter gives as its class too.
    f.appClass = !w.wmClass.empty() ? w.wmClass : w.appId;
    f.instance = w.instance;
    f.title = w.title;
    f.kind = kindOf(w.kind);
    f.transient = w.transientFor != 0;
    f.minimized = w.minimized;
    f.fullscreen = w.fullscreen;
    f.maximized = w.maximizedH && w.maximizedV;
    f.frame = w.frame;
}

std::vector<Change> Mirror::replaceWindows(const std::vector<ShellWindow>& all) {
    std::vector<Change> out;
    std::set<std::uint64_t> listed;
    for (const ShellWindow& w : all) {
        listed.insert(w.id);
        if (auto c = upsert(w)) out.push_back(*c);
    }
    for (auto it = ids_.begin(); it != ids_.end();) {
        if (listed.count(it->first)) {
            ++it;
            continue;
        }
        const WindowId id = it->second;
        const Pid pid = windows_.count(id) ? windows_[id].facts.pid.value_or(0) : 0;
        windows_.erase(id);
        it = ids_.erase(it);
        out.push_back({Change::went, id, pid});
    }
    return out;
}

std::optional<Change> Mirror::upsert(const ShellWindow& w) {
    if (!w.id) return std::nullopt;
    const bool known = ids_.count(w.id) != 0;
    const WindowId id = idFor(w.id);
    WindowRecord& r = windows_[id];
    fill(r, w);
    if (known) return std::nullopt;
    return Change{Change::came, id, r.facts.pid.value_or(0)};
}

std::optional<Change> Mirror::remove(std::uint64_t shellId) {
    const auto it = ids_.find(shellId);
    if (it == ids_.end()) return std::nullopt;
    const WindowId id = it->second;
    const Pid pid = windows_.count(id) ? windows_[id].facts.pid.value_or(0) : 0;
    windows_.erase(id);
    ids_.erase(it);
    std::erase(stacking_, shellId);
    if (moving_ == shellId) moving_ = 0;
    return Change{Change::went, id, pid};
}

void Mirror::setFrame(std::uint64_t shellId, const Rect& frame) {
    const auto it = ids_.find(shellId);
    if (it == ids_.end()) return;
    WindowRecord& r = windows_[it->second];
    r.shell.frame = frame;
    r.facts.frame = frame;
}

std::optional<Change> Mirror::setFocus(std::uint64_t shellId) {
    focus_ = shellId;
    const WindowId now = focused();
    if (now == focusTold_) return std::nullopt;
    focusTold_ = now;
    return Change{Change::focused, now, 0};
}

void Mirror::clear() {
    windows_.clear();
    ids_.clear();
    stacking_.clear();
    monitors_.clear();
    focus_ = 0;
    focusTold_ = 0;
    moving_ = 0;
    workspace_ = 0;
}

const WindowRecord* Mirror::window(WindowId id) const {
    const auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
}

std::optional<WindowId> Mirror::idOf(std::uint64_t shellId) const {
    const auto it = ids_.find(shellId);
    if (it == ids_.end()) return std::nullopt;
    return it->second;
}

const WindowRecord* Mirror::byShellId(std::uint64_t shellId) const {
    const auto id = idOf(shellId);
    return id ? window(*id) : nullptr;
}

std::vector<const WindowRecord*> Mirror::frontToBack() const {
    std::vector<const WindowRecord*> out;
    std::set<WindowId> seen;
    for (std::uint64_t s : stacking_)
        if (const WindowRecord* w = byShellId(s); w && seen.insert(w->facts.id).second) out.push_back(w);
    for (const auto& [id, w] : windows_)
        if (!seen.count(id) && onCurrentWorkspace(w)) out.push_back(&w);
    return out;
}

bool Mirror::onCurrentWorkspace(const WindowRecord& w) const {
    return w.shell.workspace < 0 || w.shell.workspace == workspace_;
}

std::vector<const WindowRecord*> Mirror::all() const {
    std::vector<const WindowRecord*> out;
    out.reserve(windows_.size());
    for (const auto& [id, w] : windows_) out.push_back(&w);
    return out;
}

WindowId Mirror::focused() const {
    const auto id = idOf(focus_);
    return id ? *id : 0;
}

std::optional<WindowId> Mirror::moving() const {
    if (!moving_) return std::nullopt;
    return idOf(moving_);
}

// --- the seams' questions --------------------------------------------------------------------

namespace {

bool shown(const Mirror& m, const WindowRecord& w) { return !w.facts.minimized && m.onCurrentWorkspace(w); }

}  // namespace

const WindowRecord* WindowView::other(WindowId id) const {
    const WindowRecord* w = m.window(id);
    return w && w->facts.pid != ownPid ? w : nullptr;
}

std::optional<WindowId> WindowView::focused() const {
    if (const WindowRecord* w = other(m.focused())) return w->facts.id;
    return std::nullopt;
}

std::optional<WindowId> WindowView::at(Point p) const {
    // The window the user moves is under the pointer, whatever the stacking says.
    if (auto moving = m.moving())
        if (const WindowRecord* w = other(*moving); w && w->facts.frame.contains(p)) return w->facts.id;
    for (const WindowRecord* w : m.frontToBack()) {
        if (!shown(m, *w) || !w->facts.frame.contains(p)) continue;
        // A panel, the desktop, or a window of this program's own covers whatever lies below.
        if (!isApplicationKind(w->facts.kind) || w->facts.pid == ownPid) return std::nullopt;
        return w->facts.id;
    }
    return std::nullopt;
}

std::vector<const WindowRecord*> WindowView::shownFrontToBack() const {
    std::vector<const WindowRecord*> out;
    for (const WindowRecord* w : m.frontToBack())
        if (shown(m, *w) && isApplicationKind(w->facts.kind) && w->facts.pid != ownPid) out.push_back(w);
    return out;
}

std::vector<WindowId> WindowView::windowsOf(Pid pid) const {
    std::vector<WindowId> out;
    if (pid == ownPid || pid <= 0) return out;
    // Windows of other workspaces belong to it too.
    for (const WindowRecord* w : m.all())
        if (w->facts.pid == pid) out.push_back(w->facts.id);
    return out;
}

namespace {

// X ids have 32 bits; the shell's own ids may have as few, so a window without an X id is named
// above all of them.
constexpr std::uint64_t aboveXIds = std::uint64_t{1} << 32;

}  // namespace

std::optional<WindowId> WindowView::byUserId(std::uint64_t id) const {
    if (!id) return std::nullopt;
    const auto mine = [&](const WindowRecord* w) -> std::optional<WindowId> {
        if (!w || w->facts.pid == ownPid) return std::nullopt;
        return w->facts.id;
    };
    if (id < aboveXIds) {
        for (const WindowRecord* w : m.all())
            if (w->shell.xid == id) return mine(w);
        return std::nullopt;
    }
    if (const WindowRecord* w = m.byShellId(id); w && !w->shell.xid) return mine(w);
    if (const WindowRecord* w = m.byShellId(id - aboveXIds); w && !w->shell.xid) return mine(w);
    return std::nullopt;
}

std::uint64_t userIdOf(const WindowRecord& w) {
    if (w.shell.xid) return w.shell.xid;
    return w.shell.id < aboveXIds ? w.shell.id + aboveXIds : w.shell.id;
}

namespace {

// A connector names a monitor while it exists, and again when it comes back; without one the
// shell's index is all there is.
std::uint64_t screenIdOf(const ShellMonitor& mon) {
    return mon.connector.empty() ? static_cast<std::uint64_t>(mon.index) * 2 + 2
                                 : (std::hash<std::string>{}(mon.connector) | 1);
}

}  // namespace

std::vector<Screen> screensOf(const Mirror& m) {
    std::vector<Screen> out;
    for (const ShellMonitor& mon : m.monitors()) {
        Screen sc;
        sc.id = screenIdOf(mon);
        sc.name = mon.connector;
        sc.frame = mon.geometry;
        sc.usable = mon.workArea.width > 0 && mon.workArea.height > 0 ? mon.workArea : mon.geometry;
        if (mon.primary)
            out.insert(out.begin(), sc);
        else
            out.push_back(sc);
    }
    return out;
}

std::optional<int> monitorIndexOf(const Mirror& m, const Screen& screen) {
    for (const ShellMonitor& mon : m.monitors())
        if (screenIdOf(mon) == screen.id) return mon.index;
    return std::nullopt;
}

}  // namespace mavelorn::gnome
