// SPDX-License-Identifier: MIT
// The session seam in KWin's Wayland session: KWin runs, and takes placements, while its bridge is up.
#pragma once

#include "backends/kwin/kwin_link.h"
#include "seams/session.h"

namespace mavelorn::kwin {

class KWinSession : public Session {
public:
    explicit KWinSession(Link& link) : link_(link) {}
    // Only the bridge moves windows here: without it nobody takes the program's placements.
    bool windowManagerRuns() override { return link_.live(); }
    std::optional<std::string> windowManagerName() override {
        if (!link_.live()) return std::nullopt;
        return std::string("KWin");
    }

private:
    Link& link_;
};

}  // namespace mavelorn::kwin
