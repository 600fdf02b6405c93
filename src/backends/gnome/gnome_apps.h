// SPDX-License-Identifier: MIT
// Running applications from the windows the shell reports: a pid owning windows, its class.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "backends/gnome/gnome_link.h"
#include "seams/apps.h"

namespace mavelorn::gnome {

// The application of pid as its windows give it; absent without windows.
std::optional<RunningApp> appOf(const Mirror& m, Pid pid);
// Every application with windows, in the order the mirror holds them.
std::vector<RunningApp> appsOf(const Mirror& m);

class GnomeApps : public Apps {
public:
    GnomeApps(Link& link, Pid ownPid) : link_(link), ownPid_(ownPid) {}

    Pid ownPid() override { return ownPid_; }
    std::vector<RunningApp> running() override;
    std::optional<RunningApp> app(Pid pid) override { return appOf(link_.mirror(), pid); }
    void subscribe(std::function<void(const AppNotice&)> handler) override { handlers_.push_back(std::move(handler)); }
    bool openURL(const std::string& url) override { return urlOpener_ && urlOpener_(url); }
    void beep() override;

    void setUrlOpener(std::function<bool(const std::string&)> opener) { urlOpener_ = std::move(opener); }
    // An event of the link, on the main thread: launches, activations and ends.
    void noticed(const Event& e);

private:
    void tell(AppNotice::Kind kind, const RunningApp& app);

    Link& link_;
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

}  // namespace mavelorn::gnome
