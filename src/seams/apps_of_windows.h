// SPDX-License-Identifier: MIT
// The running applications as a desktop without a list of its own tells them: from the windows,
// each process with an application's window, named by its first ordinary window.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "seams/apps.h"

namespace mavelorn::AppsOfWindows {

// Adds a window to its application: its ordinary window names it, a window of another kind
// only while it has no name.
inline void addWindow(RunningApp& app, bool& named, const WindowFacts& f) {
    const bool ordinary = f.kind == WindowKind::normal && !f.transient;
    if (f.appClass.empty() || (ordinary ? named : !app.appClass.empty())) return;
    app.appClass = f.appClass;
    app.instance = f.instance;
    app.name = f.appClass;
    named = ordinary;
}

// Panels and the desktop are the desktop's own, not an application's.
inline bool belongsToAnApp(const WindowFacts& f) { return f.pid.value_or(0) > 0 && isApplicationKind(f.kind); }

// records: pointers to records with the window's facts in `facts`, in the order that names.
template <class Records>
std::optional<RunningApp> appOf(const Records& records, Pid pid) {
    if (pid <= 0) return std::nullopt;
    std::optional<RunningApp> app;
    bool named = false;
    for (const auto* w : records) {
        if (w->facts.pid != pid || !belongsToAnApp(w->facts)) continue;
        if (!app) app = RunningApp{pid, {}, {}, {}};
        addWindow(*app, named, w->facts);
    }
    return app;
}

template <class Records>
std::vector<RunningApp> appsOf(const Records& records) {
    std::vector<RunningApp> out;
    std::vector<bool> named;
    std::map<Pid, std::size_t> index;
    for (const auto* w : records) {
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

// The seam's side shared by desktops that tell windows, not applications: the applications the
// handlers have heard of, in the order their first windows came, and the notices that follow.
class Heard : public Apps {
public:
    explicit Heard(Pid ownPid) : ownPid_(ownPid) {}

    Pid ownPid() override { return ownPid_; }
    void subscribe(std::function<void(const AppNotice&)> handler) override { handlers_.push_back(std::move(handler)); }
    bool openURL(const std::string& url) override { return urlOpener_ && urlOpener_(url); }
    void setUrlOpener(std::function<bool(const std::string&)> opener) { urlOpener_ = std::move(opener); }

protected:
    // Those heard of first come first; the given order decides among the rest.
    std::vector<RunningApp> inOrder(std::vector<RunningApp> now) const {
        auto order = [&](const RunningApp& a) {
            auto it = known_.find(a.pid);
            return it == known_.end() ? arrivals_ + 1 : it->second.order;
        };
        std::stable_sort(now.begin(), now.end(),
                         [&](const RunningApp& a, const RunningApp& b) { return order(a) < order(b); });
        return now;
    }
    // Heard of without a notice: they were there before.
    void knownAlready(const std::vector<RunningApp>& now) {
        known_.clear();
        for (const RunningApp& app : now) known_[app.pid] = {app, ++arrivals_};
    }
    // Compared with what the handlers know: new owners are launches, vanished ones ends.
    void compare(const std::vector<RunningApp>& now) {
        for (const RunningApp& app : now)
            if (!known_.count(app.pid)) launched(app);
        std::set<Pid> still;
        for (const RunningApp& app : now) still.insert(app.pid);
        std::vector<Pid> gone;
        for (const auto& [pid, k] : known_)
            if (!still.count(pid)) gone.push_back(pid);
        for (Pid pid : gone) ended(pid);
    }
    bool heardOf(Pid pid) const { return known_.count(pid) > 0; }
    void launched(const RunningApp& app) {
        known_[app.pid] = {app, ++arrivals_};
        tell(AppNotice::launched, app);
    }
    void ended(Pid pid) {
        auto it = known_.find(pid);
        if (it == known_.end()) return;
        const RunningApp gone = it->second.app;
        known_.erase(it);
        if (frontmost_ == gone.pid) frontmost_ = 0;
        tell(AppNotice::terminated, gone);
    }
    // The owner of the active window; told once per change.
    void activated(Pid pid) {
        if (pid == frontmost_ || pid <= 0) return;
        frontmost_ = pid;
        if (auto a = app(pid)) tell(AppNotice::activated, *a);
    }

private:
    void tell(AppNotice::Kind kind, const RunningApp& app) {
        const auto due = handlers_;
        for (const auto& h : due) h(AppNotice{kind, app});
    }

    Pid ownPid_;
    std::vector<std::function<void(const AppNotice&)>> handlers_;
    struct Known {
        RunningApp app;
        std::uint64_t order = 0;  // when its first window came
    };
    std::map<Pid, Known> known_;
    std::uint64_t arrivals_ = 0;
    Pid frontmost_ = 0;
    std::function<bool(const std::string&)> urlOpener_;
};

}  // namespace mavelorn::AppsOfWindows
