// SPDX-License-Identifier: MIT
// Screens from KWin's outputs as the bridge reports them, in KWin's own (desktop) coordinates, and
// the workspace it shows.
#pragma once

#include <functional>
#include <vector>

#include "backends/kwin/kwin_link.h"
#include "backends/kwin/kwin_views.h"
#include "seams/screens.h"
#include "seams/workspaces.h"

namespace mavelorn::kwin {

class KWinScreens : public Screens {
public:
    explicit KWinScreens(Link& link) : link_(link) {}
    std::vector<Screen> screens() const override;
    void subscribe(std::function<void()> changed) override { listeners_.push_back(std::move(changed)); }
    // A notice of the link, on the main thread: outputs that came, went or changed.
    void noticed(const Notice& n);

private:
    Link& link_;
    std::vector<std::function<void()>> listeners_;
};

// The workspace KWin shows, as the bridge reports it.
class KWinWorkspaces : public Workspaces {
public:
    explicit KWinWorkspaces(Link& link) : link_(link) {}
    std::optional<int> current() override;
    void subscribe(std::function<void()> changed) override { listeners_.push_back(std::move(changed)); }
    void noticed(const Notice& n);

private:
    Link& link_;
    std::vector<std::function<void()>> listeners_;
};

}  // namespace mavelorn::kwin
