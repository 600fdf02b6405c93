// SPDX-License-Identifier: MIT
// Running applications, their notices, the bell and opening addresses, from the client list.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "backends/x11/client_tracker.h"
#include "backends/x11/connection.h"
#include "seams/apps.h"

namespace mavelorn::x11 {

class X11Apps : public Apps {
public:
    X11Apps(Connection& conn, ClientTracker& tracker);

    Pid ownPid() override;
    std::vector<RunningApp> running() override { return tracker_.applications(conn_.defaultTimeout); }
    std::optional<RunningApp> app(Pid pid) override { return tracker_.application(pid, conn_.defaultTimeout); }
    void subscribe(std::function<void(const AppNotice&)> handler) override { handlers_.push_back(std::move(handler)); }
    bool openURL(const std::string& url) override { return urlOpener_ ? urlOpener_(url) : false; }
    void beep() override;

    // Opening addresses belongs to the desktop's toolkit; without an opener nothing opens.
    void setUrlOpener(std::function<bool(const std::string&)> opener) { urlOpener_ = std::move(opener); }

private:
    Connection& conn_;
    ClientTracker& tracker_;
    std::vector<std::function<void(const AppNotice&)>> handlers_;
    std::function<bool(const std::string&)> urlOpener_;
};

}  // namespace mavelorn::x11
