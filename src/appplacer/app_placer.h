// SPDX-License-Identifier: MIT
// App placement memory: new standard windows of an application remembered for a zone open in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "seams/accessibility.h"
#include "seams/workspace.h"

namespace mavelorn {

class AppPlacer : public std::enable_shared_from_this<AppPlacer> {
public:
    // Between a window-created report and the placement, so the window can settle.
    static constexpr double createdDelay = 0.4;
    // Between an application's launch and the placement of the windows it opened.
    static constexpr double launchDelay = 1.0;
    static constexpr double messagingTimeout = 0.25;
    // The placed set starts afresh once it holds more keys than this.
    static constexpr std::size_t placedBound = 500;
    static constexpr const char* standardSubrole = "AXStandardWindow";
    static constexpr const char* windowCreatedNotification = "AXWindowCreated";

    // Created on first use, kept for the life of the process.
    static AppPlacer& shared();
    // Drops the shared instance: its pending work and subscriptions do nothing from then on. For
    // tests, which bring a fresh platform each.
    static void resetShared();

    // Subscribes to the workspace notices and the settings-changed notification and watches the
    // running applications. Called once.
    void start();
    // Every window-created report of an observer arrives here.
    void windowCreated(Element window);

    // Observed applications by process identifier.
    const std::map<Pid, ObserverId>& observers() const { return observers_; }
    // Keys of the windows placed once already.
    const std::set<std::uint64_t>& placed() const { return placed_; }

    AppPlacer() = default;
    AppPlacer(const AppPlacer&) = delete;
    AppPlacer& operator=(const AppPlacer&) = delete;

private:
    void watchAll();
    void watch(const RunningApp& app);
    void placeExisting(const RunningApp& app);
    // The zone the application's windows go to now, or none when nothing is to be placed.
    std::optional<int> zoneIndex(const RunningApp& app) const;
    void place(Element window, const RunningApp& app, int index);

    std::map<Pid, ObserverId> observers_;
    std::set<std::uint64_t> placed_;
};

// The observer callback: hands the element to the shared placer, whatever the notification.
void appPlacerCallback(Element element, const std::string& notification);

}  // namespace mavelorn
