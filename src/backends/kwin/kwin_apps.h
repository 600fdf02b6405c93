// SPDX-License-Identifier: MIT
// Running applications from the windows KWin reports: a pid owning windows, its resource class.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "backends/kwin/kwin_link.h"
#include "backends/kwin/kwin_views.h"
#include "seams/apps.h"

namespace mavelorn::kwin {

class KWinApps : public Apps {
public:
    KWinApps(Link& link, Pid ownPid) : link_(link), ownPid_(ownPid) {}

    Pid ownPid() override { return ownPid_; }
    std::vector<RunningApp> running() override;
    std::optional<RunningApp> app(Pid pid) override;
    void subscribe(std::function<void(const AppNotice&)> handler) override { handlers_.push_back(std::move(handler)); }
    bool openURL(const std::string& url) override { return urlOpener_ && urlOpener_(url); }
    void beep() override;

    void setUrlOpener(std::function<bool(const std::string&)> opener) { urlOpener_ = std::move(opener); }
    // A notice of the link, on the main thread: launches, activations and ends.
    void noticed(const Notice& n);

private:
    void tell(AppNotice::Kind kind, const RunningApp& app);

    Link& link_;
    Pid ownPid_;
    std::vector<std::function<void(const AppNotice&)>> handlers_;
    // The applications the handlers have heard of, with the order their first windows came in.
    struct Known {
        RunningApp app;
        std::uint64_t order = 0;
    };
    std::map<Pid, Known> known_;
    std::uint64_t arrivals_ = 0;
    Pid frontmost_ = 0;
    std::function<bool(const std::string&)> urlOpener_;
};

}  // namespace mavelorn::kwin
