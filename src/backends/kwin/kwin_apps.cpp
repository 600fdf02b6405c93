// SPDX-License-Identifier: MIT
// An application is launched with its first window and ends with its last; activation follows
// the active window's owner.
#include "backends/kwin/kwin_apps.h"

#include <QApplication>
#include <algorithm>
#include <set>

namespace mavelorn::kwin {

std::vector<RunningApp> KWinApps::running() {
    std::vector<RunningApp> now = link_.read([](const Mirror& m) { return appsOf(m); });
    // Those heard of first come first; the mirror's order decides among the rest.
    auto order = [&](const RunningApp& a) {
        auto it = known_.find(a.pid);
        return it == known_.end() ? arrivals_ + 1 : it->second.order;
    };
    std::stable_sort(now.begin(), now.end(),
                     [&](const RunningApp& a, const RunningApp& b) { return order(a) < order(b); });
    return now;
}

std::optional<RunningApp> KWinApps::app(Pid pid) {
    return link_.read([pid](const Mirror& m) { return appOf(m, pid); });
}

void KWinApps::beep() { QApplication::beep(); }

void KWinApps::tell(AppNotice::Kind kind, const RunningApp& app) {
    const auto due = handlers_;
    for (const auto& h : due) h(AppNotice{kind, app});
}

void KWinApps::noticed(const Notice& n) {
    switch (n.kind) {
        case Notice::hello: {
            // A new bridge: compared with what the handlers know, new owners are launches and
            // vanished ones ends.
            const auto now = running();
            for (const RunningApp& app : now)
                if (!known_.count(app.pid)) {
                    known_[app.pid] = {app, ++arrivals_};
                    tell(AppNotice::launched, app);
                }
            std::set<Pid> still;
            for (const RunningApp& app : now) still.insert(app.pid);
            for (auto it = known_.begin(); it != known_.end();) {
                if (still.count(it->first)) {
                    ++it;
                    continue;
                }
                const RunningApp gone = it->second.app;
                it = known_.erase(it);
                if (frontmost_ == gone.pid) frontmost_ = 0;
                tell(AppNotice::terminated, gone);
            }
            break;
        }
        case Notice::windowAdded: {
            // Only the window's owner can have come.
            if (n.pid <= 0 || known_.count(n.pid)) break;
            if (auto a = app(n.pid)) {
                known_[n.pid] = {*a, ++arrivals_};
                tell(AppNotice::launched, *a);
            }
            break;
        }
        case Notice::windowGone: {
            auto it = known_.find(n.pid);
            if (it == known_.end() || app(n.pid)) break;
            const RunningApp gone = it->second.app;
            known_.erase(it);
            if (frontmost_ == gone.pid) frontmost_ = 0;
            tell(AppNotice::terminated, gone);
            break;
        }
        case Notice::activated: {
            if (n.pid == frontmost_ || n.pid <= 0) break;
            frontmost_ = n.pid;
            if (auto a = app(n.pid)) tell(AppNotice::activated, *a);
            break;
        }
        default:
            break;
    }
}

}  // namespace mavelorn::kwin
