// SPDX-License-Identifier: MIT
// Running applications from the windows KWin reports: a pid owning windows, its resource class.
#pragma once

#include <optional>
#include <vector>

#include "backends/kwin/kwin_link.h"
#include "backends/kwin/kwin_views.h"
#include "seams/apps.h"
#include "seams/apps_of_windows.h"

namespace mavelorn::kwin {

class KWinApps : public AppsOfWindows::Heard {
public:
    KWinApps(Link& link, Pid ownPid) : Heard(ownPid), link_(link) {}

    std::vector<RunningApp> running() override;
    std::optional<RunningApp> app(Pid pid) override;
    void beep() override;

    // A notice of the link, on the main thread: launches, activations and ends.
    void noticed(const Notice& n);

private:
    Link& link_;
};

}  // namespace mavelorn::kwin
