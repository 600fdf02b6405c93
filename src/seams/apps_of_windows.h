// SPDX-License-Identifier: MIT
// The running applications as a desktop without a list of its own tells them: from the windows,
// each process with an application's window, named by its first ordinary window.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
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

}  // namespace mavelorn::AppsOfWindows
