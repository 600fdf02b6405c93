// SPDX-License-Identifier: MIT
// The simulated desktop as its window manager keeps it: screens, docks and their struts, windows
// with their EWMH facts, stacking, focus and workspaces; what a user does to them, and the notices.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "seams/apps.h"
#include "seams/main_queue.h"
#include "seams/screens.h"
#include "seams/windows.h"

namespace mavelorn::sim {

// The screen edge a dock reserves (_NET_WM_STRUT_PARTIAL): the band from that edge of every
// screen the dock lies on, across the whole screen, up to the dock's far side.
enum class StrutSide { top, bottom, left, right };

// A window as the window manager knows it: its facts, and how it answers the program.
struct SimWindow : WindowFacts {
    std::uint64_t userId = 0;        // the X id a user or a script names it by; never its WindowId
    int workspace = 0;               // SimWorld::allWorkspaces: shown on every one (sticky)
    std::optional<StrutSide> strut;  // set on docks that reserve room

    // How it answers setFrame.
    bool ignoresMove = false;    // takes the size, stays where it is
    bool refusesFrames = false;  // the window manager leaves it as it is (the answer is its frame)
    // Its facts tell no size hints, although it keeps them (a desktop that does not pass them on).
    bool hintsHidden = false;
    // Its frame requests are answered before it settled (a busy client), as a wait that ran out.
    bool answersUnsettled = false;

    // Scripted failures of the Windows seam.
    bool unreadable = false;  // its facts cannot be read; stacking and hit tests still know it
    // While set, the window answers this many more calls about it (facts, setFrame, activate) and
    // is gone before the next one: a window closing between two calls.
    std::optional<int> callsLeft;
};

// What an application's windows give: a process and its WM_CLASS.
struct SimApp {
    Pid pid = 0;
    std::string appClass;
    std::string instance;
    std::string name;
};

class SimWorld {
public:
    static constexpr int allWorkspaces = -1;

    Pid ownPid = 4242;  // this process; its windows are the program's own
    // Notices go through the queue when one is set, else straight to the handlers.
    MainQueue* queue = nullptr;

    // --- Screens. Every change is announced to the screens' subscribers.

    // Appends a screen (the first is the primary) with a fresh id, named "DP-<id>" unless named.
    // Without usable its usable area is the frame less the struts of the docks on it.
    Screen addScreen(Rect frame, std::optional<Rect> usable = std::nullopt, std::string name = {});
    void removeScreen(std::uint64_t id);
    void changeScreen(std::uint64_t id, Rect frame);
    // Sets the usable area directly, or (absent) hands it back to the struts.
    void setUsable(std::uint64_t id, std::optional<Rect> usable);
    void makePrimary(std::uint64_t id);
    // Primary first, usable areas as they are now.
    std::vector<Screen> screens() const;
    std::optional<Screen> screen(std::uint64_t id) const;
    // Announces a change that changed nothing, as desktops sometimes do.
    void announceScreens();

    // --- Applications: a process runs while it has windows.

    // Says what the windows of pid will give (class, instance, name); opening one starts it.
    SimApp& addApp(Pid pid, std::string appClass, std::string instance = {}, std::string name = {});
    // Closes every window of pid, so that it ends.
    void terminate(Pid pid);
    std::optional<RunningApp> runningApp(Pid pid) const;
    // In the order their first windows came.
    std::vector<RunningApp> runningApps() const;

    // --- Windows.

    // Opens a window of pid's application, in front of the others of its layer, on the current
    // workspace, without the focus. A pid not added yet is an application without a class.
    SimWindow& openWindow(Pid pid, Rect frame, WindowKind kind = WindowKind::normal);
    // A panel on every workspace, of no process, kept above normal windows.
    SimWindow& addDock(Rect frame, StrutSide side);
    void closeWindow(WindowId id);
    SimWindow* window(WindowId id);
    const SimWindow* window(WindowId id) const;
    std::vector<WindowId> windowsOf(Pid pid) const;

    // Raises and focuses the window (restoring it when minimized, going to its workspace).
    void focus(WindowId id);
    // Nothing has the focus (the user clicked the desktop).
    void unfocus();
    std::optional<WindowId> focused() const { return focused_; }
    void raise(WindowId id);
    void lower(WindowId id);
    void minimize(WindowId id);
    void unminimize(WindowId id);
    // The user moved or resized the window: a maximised one is restored, a dock's strut follows.
    void moveByHand(WindowId id, Rect frame);
    void moveToWorkspace(WindowId id, int workspace);
    // Switches workspace; the focus goes to the topmost window there.
    void switchWorkspace(int workspace);
    int currentWorkspace() const { return workspace_; }
    bool onCurrentWorkspace(const SimWindow& w) const {
        return w.workspace == allWorkspaces || w.workspace == workspace_;
    }

    // Every window, front to back: the desktop's layers first (kept above and docks, then normal
    // windows, then kept below, then desktop windows), within a layer the last raised first.
    std::vector<WindowId> stacking() const;

    // The outer size a window with these hints takes when asked for requested: whole steps from
    // base, as many as fit (none when base is larger), and no fewer than reach the minimum.
    static Size sizeFor(const SizeHints& hints, Size requested);

    // --- Notices, for the seams.
    void onWindows(std::function<void(const WindowNotice&)> handler) { windowHandlers_.push_back(std::move(handler)); }
    void onApps(std::function<void(const AppNotice&)> handler) { appHandlers_.push_back(std::move(handler)); }
    void onScreens(std::function<void()> handler) { screenHandlers_.push_back(std::move(handler)); }
    void onWorkspace(std::function<void()> handler) { workspaceHandlers_.push_back(std::move(handler)); }

private:
    struct SimScreen {
        Screen screen;
        std::optional<Rect> usable;
    };
    Rect usableOf(const SimScreen& s) const;
    void setFocus(std::optional<WindowId> id);
    // Gives the focus to the topmost window of the current workspace that can hold it.
    void refocus();
    void announce(const WindowNotice& n);
    void announce(const AppNotice& n);
    void deliver(std::function<void()> work);

    std::vector<SimScreen> screens_;
    std::map<Pid, SimApp> apps_;
    std::map<Pid, std::uint64_t> launchOrder_;  // running processes, by when their first window came
    std::map<WindowId, SimWindow> windows_;
    std::vector<WindowId> raised_;  // every window, the last raised first
    std::optional<WindowId> focused_;
    std::optional<Pid> activePid_;
    int workspace_ = 0;
    std::uint64_t nextScreen_ = 1;
    WindowId nextWindow_ = 1;
    std::uint64_t nextLaunch_ = 1;
    std::vector<std::function<void(const WindowNotice&)>> windowHandlers_;
    std::vector<std::function<void(const AppNotice&)>> appHandlers_;
    std::vector<std::function<void()>> screenHandlers_;
    std::vector<std::function<void()>> workspaceHandlers_;
};

}  // namespace mavelorn::sim
