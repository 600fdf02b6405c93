// SPDX-License-Identifier: MIT
// Outputs are told to the listeners whenever the bridge reports them.
#include "backends/kwin/kwin_screens.h"

namespace mavelorn::kwin {

std::vector<Screen> KWinScreens::screens() const {
    return link_.read([](const Mirror& m) { return screensOf(m); });
}

void KWinScreens::noticed(const Notice& n) {
    // A new bridge (after KWin came back) reports its outputs afresh too.
    if (n.kind != Notice::outputs && n.kind != Notice::hello) return;
    const auto due = listeners_;
    for (const auto& changed : due) changed();
}

std::optional<int> KWinWorkspaces::current() {
    return link_.read([](const Mirror& m) { return m.desktop(); });
}

void KWinWorkspaces::noticed(const Notice& n) {
    if (n.kind != Notice::desktop && n.kind != Notice::hello) return;
    const auto due = listeners_;
    for (const auto& changed : due) changed();
}

}  // namespace mavelorn::kwin
