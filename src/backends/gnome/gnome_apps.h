// SPDX-License-Identifier: MIT
// Running applications from the windows the shell reports: a pid owning windows, its class.
#pragma once

#include <optional>
#include <vector>

#include "backends/gnome/gnome_link.h"
#include "seams/apps.h"
#include "seams/apps_of_windows.h"

namespace mavelorn::gnome {

// The application of pid as its windows give it; absent without windows.
std::optional<RunningApp> appOf(const Mirror& m, Pid pid);
// Every application with windows, in the order the mirror holds them.
std::vector<RunningApp> appsOf(const Mirror& m);

class GnomeApps : public AppsOfWindows::Heard {
public:
    GnomeApps(Link& link, Pid ownPid) : Heard(ownPid), link_(link) {}

    std::vector<RunningApp> running() override;
    std::optional<RunningApp> app(Pid pid) override { return appOf(link_.mirror(), pid); }
    void beep() override;

    // An event of the link, on the main thread: launches, activations and ends.
    void noticed(const Event& e);

private:
    Link& link_;
};

}  // namespace mavelorn::gnome
