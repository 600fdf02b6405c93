// SPDX-License-Identifier: MIT
// The on-screen windows front to back, from KWin's stacking order in the mirror.
#pragma once

#include "backends/kwin/kwin_link.h"
#include "seams/window_list.h"

namespace mavelorn::kwin {

class KWinWindowList : public WindowList {
public:
    explicit KWinWindowList(Link& link) : link_(link) {}
    std::optional<std::vector<WindowInfo>> onScreenWindows() override;

private:
    Link& link_;
};

}  // namespace mavelorn::kwin
