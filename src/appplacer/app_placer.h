// SPDX-License-Identifier: MIT
// App placement memory: new ordinary windows of an application remembered for a zone open in it.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "placement/window_engine.h"
#include "seams/apps.h"
#include "seams/windows.h"

namespace mavelorn {

class AppPlacer {
public:
    // Between a window's coming and its placement, so the window can settle.
    static constexpr double createdDelay = 0.4;
    // Between an application's launch and the placement of the windows it opened.
    static constexpr double launchDelay = 1.0;
    // The placed set starts afresh once it holds more windows than this.
    static constexpr std::size_t placedBound = 500;

    explicit AppPlacer(WindowEngine& engine);
    AppPlacer(const AppPlacer&) = delete;
    AppPlacer& operator=(const AppPlacer&) = delete;

    // Follows the applications' and windows' notices from now on. Called once.
    void start();
    // A window came; it is placed after createdDelay when its application is remembered.
    void windowCame(WindowId window);
    // The windows placed once already; a window leaves the set when it goes.
    const std::set<WindowId>& placed() const { return placed_; }

private:
    void placeExisting(const RunningApp& app);
    // The zone the application's windows go to now, or none when nothing is to be placed.
    std::optional<int> zoneIndex(const std::string& appClass, const std::string& instance) const;
    void place(WindowId window, int index);

    WindowEngine& engine_;
    std::set<WindowId> placed_;
    // Notices and deferred work hold this weakly: once the placer is gone they do nothing.
    std::shared_ptr<AppPlacer*> self_;
};

}  // namespace mavelorn
