// SPDX-License-Identifier: MIT
// An application is launched with its first window and ends with its last; those running when
// the extension came were there before and are no launches. Activation follows the focus.
#include "backends/gnome/gnome_apps.h"

#include <QApplication>
#include <algorithm>
#include <set>

namespace mavelorn::gnome {

namespace {

// Adds a window to its application: its ordinary window names it, a window of another kind
// only while it has no name.
void addWindow(RunningApp& app, bool& named, const WindowFacts& f) {
    const bool ordinary = f.kind == WindowKind::normal && !f.transient;
    if (f.appClass.empty() || (ordinary ? named : !app.appClass.empty())) return;
    app.appClass = f.appClass;
    app.instance = f.instance;
    app.name = f.appClass;
    named = ordinary;
}

// Panels and the desktop are the shell's, not an application's.
bool belongsToAnApp(const WindowFacts& f) { return f.pid.value_or(0) > 0 && isApplicationKind(f.kind); }

}  // namespace

std::optional<RunningApp> appOf(const Mirror& m, Pid pid) {
    if (pid <= 0) return std::nullopt;
    std::optional<RunningApp> app;
    bool named = false;
    for (const WindowRecord* w : m.all()) {
        if (w->facts.pid != pid || !belongsToAnApp(w->facts)) continue;
        if (!app) app = RunningApp{pid, {}, {}, {}};
        addWindow(*app, named, w->facts);
    }
    return app;
}

std::vector<RunningApp> appsOf(const Mirror& m) {
    std::vector<RunningApp> out;
    std::vector<bool> named;
    std::map<Pid, std::size_t> index;
    for (const WindowRecord* w : m.all()) {
        if (!belongsToAnApp(w->facts)) continue;
        const Pid pid = *w->facts.pid;
        auto [it, fresh] = index.try_emplace(pid, out.size());
        if (fresh) {
            out.push_back(RunningApp{pid, {}, {}, {}});
            named.push_back(false);
        }
        bool n = named[it->second];
        addWindow(out[it->second], n, w->facts);
        named[it->second] = n;
    }
    return out;
}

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
