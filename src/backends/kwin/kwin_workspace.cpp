// SPDX-License-Identifier: MIT
// An application is launched with its first window and ends with its last; activation follows
// the active window's owner.
#include "backends/kwin/kwin_workspace.h"

#include <unistd.h>

#include <QApplication>

namespace mavelorn::kwin {

namespace {

std::optional<RunningApp> appOf(const Mirror& m, Pid pid) {
    if (pid <= 0) return std::nullopt;
    std::optional<RunningApp> app;
    bool regular = false;
    for (const WindowRecord* w : m.topFirst()) {
        if (w->pid != pid) continue;
        if (!app) {
            app = RunningApp{};
            app->pid = pid;
        }
        // Its ordinary window names it; a window of another kind only when it has none.
        const bool ordinary = w->kind == WindowKind::normal && !w->transient;
        if (!w->resourceClass.empty() && (ordinary || !app->bundleID)) {
            app->bundleID = w->resourceClass;
            app->name = w->resourceClass;
        }
        if (ordinary && !w->skipTaskbar) regular = true;
    }
    if (app) app->activationPolicy = regular ? ActivationPolicy::regular : ActivationPolicy::accessory;
    return app;
}

}  // namespace

Pid KWinWorkspace::ownPid() { return static_cast<Pid>(::getpid()); }

std::optional<RunningApp> KWinWorkspace::frontmostApplication() {
    return link_.read([](const Mirror& m) -> std::optional<RunningApp> {
        const WindowRecord* a = m.window(m.activeWindow());
        return a ? appOf(m, a->pid) : std::nullopt;
    });
}

std::vector<RunningApp> KWinWorkspace::runningApplications() {
    return link_.read([](const Mirror& m) {
        std::vector<RunningApp> out;
        std::vector<Pid> seen;
        for (const WindowRecord* w : m.topFirst()) {
            if (std::find(seen.begin(), seen.end(), w->pid) != seen.end()) continue;
            seen.push_back(w->pid);
            if (auto app = appOf(m, w->pid)) out.push_back(*app);
        }
        return out;
    });
}

std::optional<RunningApp> KWinWorkspace::runningApplication(Pid pid) {
    return link_.read([pid](const Mirror& m) { return appOf(m, pid); });
}

void KWinWorkspace::beep() { QApplication::beep(); }

void KWinWorkspace::tell(WorkspaceNotice notice, const RunningApp& app) {
    const auto due = handlers_;
    for (const auto& h : due) h(notice, app);
}

void KWinWorkspace::noticed(const Notice& n) {
    switch (n.kind) {
        case Notice::hello:
        case Notice::windowAdded:
        case Notice::windowGone: {
            // Compared with what the handlers know: new owners are launches, vanished ones ends.
            const auto now = runningApplications();
            for (const RunningApp& app : now)
                if (!known_.count(app.pid)) {
                    known_[app.pid] = app;
                    tell(WorkspaceNotice::didLaunch, app);
                }
            for (auto it = known_.begin(); it != known_.end();) {
                const bool running =
                    std::any_of(now.begin(), now.end(), [&](const RunningApp& a) { return a.pid == it->first; });
                if (running) {
                    ++it;
                    continue;
                }
                const RunningApp gone = it->second;
                it = known_.erase(it);
                if (frontmost_ == gone.pid) frontmost_ = 0;
                tell(WorkspaceNotice::didTerminate, gone);
            }
            break;
        }
        case Notice::activated: {
            if (n.pid == frontmost_ || n.pid <= 0) break;
            frontmost_ = n.pid;
            if (auto app = runningApplication(n.pid)) tell(WorkspaceNotice::didActivate, *app);
            break;
        }
        default:
            break;
    }
}

}  // namespace mavelorn::kwin
