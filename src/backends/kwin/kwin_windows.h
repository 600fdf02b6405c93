// SPDX-License-Identifier: MIT
// The windows seam in KWin's Wayland session: facts from the mirror, frames set through the bridge.
#pragma once

#include <functional>
#include <unordered_set>
#include <vector>

#include "backends/kwin/kwin_link.h"
#include "backends/kwin/kwin_views.h"
#include "seams/windows.h"

namespace mavelorn::kwin {

// What the X server says of one of its windows: its owner, title and class.
struct XWindowName {
    Pid pid = 0;
    std::string title;
    std::string appClass;
};
using XWindowNamer = std::function<std::optional<XWindowName>(std::uint64_t id)>;

class KWinWindows : public Windows {
public:
    KWinWindows(Link& link, Pid ownPid) : link_(link), ownPid_(ownPid) {}

    std::optional<WindowFacts> facts(WindowId window) override;
    std::optional<Rect> frame(WindowId window) override;
    std::optional<WindowId> focused() override;
    std::optional<WindowId> at(Point p) override;
    bool frontToBack(const std::function<bool(const WindowFacts&)>& visit) override;
    std::vector<WindowId> windowsOf(Pid pid) override;
    // By X window id: only Xwayland windows have one, and Wayland windows no id a user sees.
    // KWin 5 names it; KWin 6 does not, and there the window is the one whose owner, title and
    // class xWindowNamer finds for the id.
    std::optional<WindowId> byUserId(std::uint64_t id) override;
    // The X id KWin names for an Xwayland window; none for a Wayland one.
    std::optional<std::uint64_t> userId(WindowId window) override {
        return link_.read([&](const Mirror& m) -> std::optional<std::uint64_t> {
            const WindowRecord* w = ask(m).other(window);
            if (!w || !w->xid) return std::nullopt;
            return w->xid;
        });
    }
    XWindowNamer xWindowNamer;
    // One frame command to the bridge, answered once the window has taken the frame.
    [[nodiscard]] std::optional<Rect> setFrame(WindowId window, const Rect& frame) override;
    // The same command in passing: the bridge sets the frame and answers nothing.
    void requestFrame(WindowId window, const Rect& frame) override;
    bool settled(WindowId window) override { return !unsettled_.count(window); }
    bool activate(WindowId window) override;
    void subscribe(std::function<void(const WindowNotice&)> handler) override {
        handlers_.push_back(std::move(handler));
    }

    // A notice of the link, on the main thread.
    void noticed(const Notice& n);

    // Longest wait for a window to take a new frame: a Wayland client answers in its next frame.
    double settleBound = 0.25;

private:
    // Windows whose last frame request was answered without the window having settled.
    std::unordered_set<WindowId> unsettled_;
    void tell(const WindowNotice& n);
    WindowView ask(const Mirror& m) const { return {m, ownPid_}; }

    Link& link_;
    Pid ownPid_;
    std::vector<std::function<void(const WindowNotice&)>> handlers_;
    WindowId focused_ = 0;  // as last told
};

}  // namespace mavelorn::kwin
