// SPDX-License-Identifier: MIT
// Running applications from the windows KWin reports: a pid owning windows, its resource class.
#pragma once

#include <map>
#include <vector>

#include "backends/kwin/kwin_link.h"
#include "seams/workspace.h"

namespace mavelorn::kwin {

class KWinWorkspace : public Workspace {
public:
    explicit KWinWorkspace(Link& link) : link_(link) {}

    Pid ownPid() override;
    std::optional<RunningApp> frontmostApplication() override;
    std::vector<RunningApp> runningApplications() override;
    std::optional<RunningApp> runningApplication(Pid pid) override;
    void subscribe(NoticeHandler handler) override { handlers_.push_back(std::move(handler)); }
    bool openURL(const std::string& url) override { return urlOpener_ && urlOpener_(url); }
    void beep() override;

    void setUrlOpener(std::function<bool(const std::string&)> opener) { urlOpener_ = std::move(opener); }
    // Called for every notice of the link, on the main thread: launches, activations and ends.
    void noticed(const Notice& n);

private:
    void tell(WorkspaceNotice notice, const RunningApp& app);

    Link& link_;
    std::vector<NoticeHandler> handlers_;
    std::map<Pid, RunningApp> known_;  // applications the handlers have heard of
    Pid frontmost_ = 0;
    std::function<bool(const std::string&)> urlOpener_;
};

}  // namespace mavelorn::kwin
