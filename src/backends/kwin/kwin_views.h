// SPDX-License-Identifier: MIT
// What the seams see of the mirror: plain questions of it, answered without KWin.
#pragma once

#include <optional>
#include <vector>

#include "backends/kwin/kwin_mirror.h"
#include "seams/apps.h"
#include "seams/screens.h"
#include "seams/windows.h"

namespace mavelorn::kwin {

// The windows as the seam answers for them; ownPid's, this program's own, are left out of every
// answer.
struct WindowView {
    const Mirror& m;
    Pid ownPid;

    const WindowRecord* other(WindowId id) const;
    std::optional<WindowId> focused() const;
    std::optional<WindowId> at(Point p) const;
    // The application windows of the current desktop that are shown, topmost first.
    std::vector<const WindowRecord*> frontToBack() const;
    std::vector<WindowId> windowsOf(Pid pid) const;
    std::optional<WindowId> byXid(std::uint64_t xid) const;
    // Among the windows KWin names no X id for: the owner's window of that title and class,
    // topmost first, or its only window of that class (KWin may add a count to a title).
    std::optional<WindowId> byXName(Pid pid, const std::string& title, const std::string& appClass) const;
};

// The screens of the outputs the mirror holds, in KWin's order (its primary output first).
std::vector<Screen> screensOf(const Mirror& m);

// The application of pid as its windows in the mirror give it; absent without windows.
std::optional<RunningApp> appOf(const Mirror& m, Pid pid);
// Every application with windows, in the order of its topmost window.
std::vector<RunningApp> appsOf(const Mirror& m);

}  // namespace mavelorn::kwin
