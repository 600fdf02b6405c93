// SPDX-License-Identifier: MIT
// An application is launched with its first window and ends with its last; those running when
// the extension came were there before and are no launches. Activation follows the focus.
#include "backends/gnome/gnome_apps.h"

#include <QApplication>
#include <algorithm>
#include <set>

#include "seams/apps_of_windows.h"

namespace mavelorn::gnome {

std::optional<RunningApp> appOf(const Mirror& m, Pid pid) { return AppsOfWindows::appOf(m.all(), pid); }

std::vector<RunningApp> appsOf(const Mirror& m) { return AppsOfWindows::appsOf(m.all()); }

std::vector<RunningApp> GnomeApps::running() {
    std::vector<RunningApp> now = appsOf(link_.mirror());
    auto order = [&](const RunningApp& a) {
        auto it = known_.find(a.pid);
        return it == known_.end() ? arrivals_ + 1 : it->second.order;
    };
    std::stable_sort(now.begin(), now.end(),
                     [&](const RunningApp& a, const RunningApp& b) { return order(a) < order(b); });
    return now;
}

void GnomeApps::beep() { QApplication::beep(); }

void GnomeApps::tell(AppNotice::Kind kind, const RunningApp& app) {
    const auto due = handlers_;
    for (const auto& h : due) h(AppNotice{kind, app});
}

void GnomeApps::noticed(const Event& e) {
    if (e.kind == Event::up) {
        known_.clear();
        for (const RunningApp& app : appsOf(link_.mirror())) known_[app.pid] = {app, ++arrivals_};
        return;
    }
    if (e.kind != Event::window) return;
    if (e.change.kind == Change::focused) {
        const WindowRecord* w = link_.mirror().window(e.change.window);
        const Pid pid = w ? w->facts.pid.value_or(0) : 0;
        if (pid == frontmost_ || pid <= 0) return;
        frontmost_ = pid;
        if (auto a = app(pid)) tell(AppNotice::activated, *a);
        return;
    }
    // Compared with what the handlers know: new owners are launches, vanished ones ends.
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
}

}  // namespace mavelorn::gnome
