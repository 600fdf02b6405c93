// SPDX-License-Identifier: MIT
// What the extension inside GNOME Shell has told: windows with their facts, monitors, focus,
// stacking and the move under way, with the window ids the seams hand out. Plain data.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "seams/screens.h"
#include "seams/windows.h"

namespace mavelorn::gnome {

// One window as ListWindows and GetWindow give it.
struct ShellWindow {
    std::uint64_t id = 0;  // the shell's own id (mutter's), never reused while the shell runs
    std::string wmClass, instance, appId, title;
    std::string kind = "normal";
    Pid pid = 0;
    std::uint64_t transientFor = 0;
    bool minimized = false, fullscreen = false, maximizedH = false, maximizedV = false;
    bool x11 = false, skipTaskbar = false;
    Rect frame;
    std::uint64_t xid = 0;  // an Xwayland window's X id, 0 for a Wayland one
    int monitor = 0;
    int workspace = 0;  // -1: on every workspace
};

// One monitor as ListMonitors gives it.
struct ShellMonitor {
    int index = 0;
    std::string connector;
    Rect geometry, workArea;
    bool primary = false;
    friend bool operator==(const ShellMonitor&, const ShellMonitor&) = default;
};

struct WindowRecord {
    ShellWindow shell;
    WindowFacts facts;  // facts.id is the WindowId handed out for it, never reused
};

// What a change did, for the seams: a window came or went, the focus moved.
struct Change {
    enum Kind { came, went, focused } kind = came;
    WindowId window = 0;
    Pid pid = 0;
};

// The program's kind of a window from the shell's word for it.
WindowKind kindOf(const std::string& shellKind);

class Mirror {
public:
    // Every window the shell has, at the start: those it no longer lists are gone.
    std::vector<Change> replaceWindows(const std::vector<ShellWindow>& all);
    // A window's record, new or again; came for one not known before.
    std::optional<Change> upsert(const ShellWindow& w);
    std::optional<Change> remove(std::uint64_t shellId);
    void setFrame(std::uint64_t shellId, const Rect& frame);
    // The focused window, 0 for none; focused when the program's view of it changed.
    std::optional<Change> setFocus(std::uint64_t shellId);
    // The current workspace's windows, front to back.
    void setStacking(std::vector<std::uint64_t> frontToBack) { stacking_ = std::move(frontToBack); }
    void setMonitors(std::vector<ShellMonitor> monitors) { monitors_ = std::move(monitors); }
    void setWorkspace(int current) { workspace_ = current; }
    // The move or resize under way (none: 0).
    void setMoving(std::uint64_t shellId) { moving_ = shellId; }
    // Forgets everything, as when the shell goes; ids handed out stay dead.
    void clear();

    const WindowRecord* window(WindowId id) const;
    const WindowRecord* byShellId(std::uint64_t shellId) const;
    std::optional<WindowId> idOf(std::uint64_t shellId) const;
    // The windows of the current workspace front to back (the shell's stacking), then those the
    // stacking does not name yet.
    std::vector<const WindowRecord*> frontToBack() const;
    // Every window, on any workspace, in the order they came.
    std::vector<const WindowRecord*> all() const;
    bool onCurrentWorkspace(const WindowRecord& w) const;
    WindowId focused() const;
    std::optional<WindowId> moving() const;
    const std::vector<ShellMonitor>& monitors() const { return monitors_; }
    int workspace() const { return workspace_; }

private:
    WindowId idFor(std::uint64_t shellId);
    void fill(WindowRecord& r, const ShellWindow& w);

    std::map<WindowId, WindowRecord> windows_;
    std::map<std::uint64_t, WindowId> ids_;  // the shell's id to ours
    std::vector<std::uint64_t> stacking_;
    std::vector<ShellMonitor> monitors_;
    std::uint64_t focus_ = 0;
    WindowId focusTold_ = 0;
    std::uint64_t moving_ = 0;
    int workspace_ = 0;
    WindowId nextId_ = 0;
};

// The seams' questions of the mirror, this program's own windows (ownPid's) left out.
struct WindowView {
    const Mirror& m;
    Pid ownPid;

    const WindowRecord* other(WindowId id) const;
    std::optional<WindowId> focused() const;
    std::optional<WindowId> at(Point p) const;
    // The application windows of the current workspace that are shown, front to back.
    std::vector<const WindowRecord*> shownFrontToBack() const;
    std::vector<WindowId> windowsOf(Pid pid) const;
    // An Xwayland window by its X id; a Wayland window by the id userIdOf gives it.
    std::optional<WindowId> byUserId(std::uint64_t id) const;
};

// The id a user gives for a window: the X id of an Xwayland window; for another, the shell's own
// id, moved above every X id where it is smaller (mutter's ids may be any 32-bit number).
std::uint64_t userIdOf(const WindowRecord& w);

// The monitors as screens, the primary first.
std::vector<Screen> screensOf(const Mirror& m);
// The shell's index of the monitor a screen stands for; absent when it is gone.
std::optional<int> monitorIndexOf(const Mirror& m, const Screen& screen);

}  // namespace mavelorn::gnome
