// SPDX-License-Identifier: MIT
// The session, screens, workspaces and windows seams in a GNOME Shell session: read from the mirror the
// extension keeps, frames set through one SetFrame call each.
#pragma once

#include <functional>
#include <unordered_set>
#include <vector>

#include "backends/gnome/gnome_link.h"
#include "seams/screens.h"
#include "seams/session.h"
#include "seams/windows.h"
#include "seams/workspaces.h"

namespace mavelorn::gnome {

class GnomeSession : public Session {
public:
    explicit GnomeSession(Link& link) : link_(link) {}
    // Only the extension moves windows here: without it nobody takes the program's placements.
    bool windowManagerRuns() override { return link_.usable(); }
    std::optional<std::string> windowManagerName() override {
        if (!link_.usable()) return std::nullopt;
        return std::string(name);
    }
    static constexpr const char* name = "GNOME Shell";

private:
    Link& link_;
};

class GnomeScreens : public Screens {
public:
    explicit GnomeScreens(Link& link) : link_(link) {}
    std::vector<Screen> screens() const override { return screensOf(link_.mirror()); }
    void subscribe(std::function<void()> changed) override { listeners_.push_back(std::move(changed)); }
    // An event of the link, on the main thread.
    void noticed(const Event& e);

private:
    Link& link_;
    std::vector<std::function<void()>> listeners_;
};

class GnomeWorkspaces : public Workspaces {
public:
    explicit GnomeWorkspaces(Link& link) : link_(link) {}
    std::optional<int> current() override {
        if (link_.state() != Link::State::live) return std::nullopt;
        return link_.mirror().workspace();
    }
    void subscribe(std::function<void()> changed) override { listeners_.push_back(std::move(changed)); }
    // An event of the link, on the main thread.
    void noticed(const Event& e);

private:
    Link& link_;
    std::vector<std::function<void()>> listeners_;
};

class GnomeWindows : public Windows {
public:
    GnomeWindows(Link& link, Pid ownPid) : link_(link), ownPid_(ownPid) {}

    std::optional<WindowFacts> facts(WindowId window) override;
    std::optional<Rect> frame(WindowId window) override;
    std::optional<WindowId> focused() override;
    std::optional<WindowId> at(Point p) override;
    bool frontToBack(const std::function<bool(const WindowFacts&)>& visit) override;
    std::vector<WindowId> windowsOf(Pid pid) override;
    // The X id of an Xwayland window (xprop and xdotool show it), else the shell's own id of a
    // window (`mavelorn windows` shows both).
    std::optional<WindowId> byUserId(std::uint64_t id) override;
    std::optional<std::uint64_t> userId(WindowId window) override;
    // One SetFrame call, which the shell answers once the window has settled.
    [[nodiscard]] std::optional<Rect> setFrame(WindowId window, const Rect& frame) override;
    bool settled(WindowId window) override { return !unsettled_.count(window); }
    bool activate(WindowId window) override;
    void subscribe(std::function<void(const WindowNotice&)> handler) override {
        handlers_.push_back(std::move(handler));
    }

    // An event of the link, on the main thread.
    void noticed(const Event& e);

    // Longest wait for SetFrame's answer: the shell answers within 250 ms.
    double settleBound = 1.0;

private:
    // Windows whose last frame request was answered without the window having settled.
    std::unordered_set<WindowId> unsettled_;
    WindowView view() const { return {link_.mirror(), ownPid_}; }
    void tell(const WindowNotice& n);

    Link& link_;
    Pid ownPid_;
    std::vector<std::function<void(const WindowNotice&)>> handlers_;
};

}  // namespace mavelorn::gnome
