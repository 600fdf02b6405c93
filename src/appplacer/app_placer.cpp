// SPDX-License-Identifier: MIT
// AppPlacer over the Accessibility, Workspace and MainQueue seams; every failure is silent.
#include "appplacer/app_placer.h"

#include "model/current_layout.h"
#include "model/store.h"
#include "placement/ax.h"
#include "placement/geo.h"
#include "placement/window_engine.h"
#include "seams/services.h"
#include "system/permissions.h"

namespace mavelorn {

namespace {

std::shared_ptr<AppPlacer>& instance() {
    static std::shared_ptr<AppPlacer> placer;
    return placer;
}

// Ordinary applications only, and never this program.
bool isWatchable(const RunningApp& app) {
    if (app.activationPolicy != ActivationPolicy::regular) return false;
    Workspace* ws = services().workspace;
    return !ws || app.pid != ws->ownPid();
}

}  // namespace

AppPlacer& AppPlacer::shared() {
    auto& p = instance();
    if (!p) p = std::make_shared<AppPlacer>();
    return *p;
}

void AppPlacer::resetShared() { instance().reset(); }

void appPlacerCallback(Element element, const std::string& /*notification*/) {
    // Only the placer that exists: a callback never brings a dropped one back.
    if (auto& p = instance()) p->windowCreated(element);
}

void AppPlacer::start() {
    const std::weak_ptr<AppPlacer> weak = weak_from_this();
    if (Workspace* ws = services().workspace) {
        ws->subscribe([weak](WorkspaceNotice notice, const RunningApp& app) {
            auto self = weak.lock();
            if (!self) return;
            switch (notice) {
                case WorkspaceNotice::didLaunch:
                    self->watch(app);
                    self->placeExisting(app);
                    break;
                case WorkspaceNotice::didActivate:
                    self->watch(app);
                    break;
                case WorkspaceNotice::didTerminate:
                    if (auto it = self->observers_.find(app.pid); it != self->observers_.end()) {
                        if (Accessibility* ax = services().accessibility) ax->removeObserver(it->second);
                        self->observers_.erase(it);
                    }
                    break;
            }
        });
    }
    if (NotificationCenter* nc = services().notifications) {
        nc->observe(settingsChangedNotification, [weak] {
            if (auto self = weak.lock()) self->watchAll();
        });
    }
    watchAll();
}

void AppPlacer::watchAll() {
    Workspace* ws = services().workspace;
    if (!ws) return;
    for (const RunningApp& app : ws->runningApplications()) watch(app);
}

void AppPlacer::watch(const RunningApp& app) {
    if (!isWatchable(app)) return;
    if (observers_.contains(app.pid)) return;
    // Tried again on the next activation, launch or settings change.
    if (!Permissions::isTrusted()) return;
    Accessibility* ax = services().accessibility;
    if (!ax) return;
    const auto observer = ax->createObserver(app.pid, appPlacerCallback);
    if (!observer) return;
    const Element element = ax->applicationElement(app.pid);
    ax->setMessagingTimeout(element, messagingTimeout);
    if (ax->addNotification(*observer, element, windowCreatedNotification) != AXError::success) {
        ax->removeObserver(*observer);
        return;
    }
    observers_[app.pid] = *observer;
}

std::optional<int> AppPlacer::zoneIndex(const RunningApp& app) const {
    const AppSettings& s = Store::shared().settings;
    if (!s.rememberApps) return std::nullopt;
    if (!app.bundleID) return std::nullopt;
    const auto it = s.appZones.find(*app.bundleID);
    if (it == s.appZones.end()) return std::nullopt;
    const std::int64_t i = it->second;
    if (i < 0 || i >= static_cast<std::int64_t>(s.zones.size())) return std::nullopt;
    // The window's own monitor decides when it is placed; here only whether any layout has it.
    if (!CurrentLayout::enabledAnywhere(static_cast<int>(i))) return std::nullopt;
    if (Runtime::paused) return std::nullopt;
    if (!Permissions::isTrusted()) return std::nullopt;
    if (WindowEngine::isIgnored(app)) return std::nullopt;
    return static_cast<int>(i);
}

void AppPlacer::windowCreated(Element window) {
    Accessibility* ax = services().accessibility;
    Workspace* ws = services().workspace;
    MainQueue* queue = services().mainQueue;
    if (!ax || !ws || !queue) return;
    const auto pid = ax->pid(window);
    if (!pid) return;
    const auto app = ws->runningApplication(*pid);
    if (!app) return;
    const auto index = zoneIndex(*app);
    if (!index) return;
    const std::weak_ptr<AppPlacer> weak = weak_from_this();
    queue->after(createdDelay, [weak, window, app = *app, i = *index] {
        if (auto self = weak.lock()) self->place(window, app, i);
    });
}

void AppPlacer::placeExisting(const RunningApp& app) {
    // The launch notice comes for every application; the ones never watched are never placed.
    if (!isWatchable(app)) return;
    if (!zoneIndex(app)) return;
    MainQueue* queue = services().mainQueue;
    if (!queue) return;
    const std::weak_ptr<AppPlacer> weak = weak_from_this();
    queue->after(launchDelay, [weak, app] {
        auto self = weak.lock();
        if (!self) return;
        const auto index = self->zoneIndex(app);
        if (!index) return;
        for (const Element& window : AX::windows(app.pid)) self->place(window, app, *index);
    });
}

void AppPlacer::place(Element window, const RunningApp& app, int index) {
    // Asked again: the user may have paused, switched layout or changed the memory meanwhile.
    if (zoneIndex(app) != index) return;
    const std::uint64_t k = WindowEngine::key(window);
    if (placed_.contains(k)) return;
    if (!AX::isUsable(window)) return;
    // Dialogs, sheets and panels stay where they open; an unreadable subrole does not count.
    if (auto subrole = AX::string(window, "AXSubrole"); subrole && *subrole != standardSubrole) return;
    const auto frame = AX::frame(window);
    if (!frame) return;

    std::optional<Screen> screen = Geo::screen(*frame);
    if (Screens* screens = services().screens; !screen && screens) {
        screen = screens->mainScreen();
        if (!screen) {
            const auto list = screens->screens();
            if (!list.empty()) screen = list.front();
        }
    }
    if (!screen) return;
    const auto& zones = CurrentLayout::zones(*screen);
    if (static_cast<std::size_t>(index) >= zones.size() || !zones[static_cast<std::size_t>(index)].enabled) return;

    // Marked before the move: a window whose move fails is not tried again.
    if (placed_.size() > placedBound) placed_.clear();
    placed_.insert(k);

    const Rect visible = Geo::axVisible(*screen);
    const Zone zone = zones[static_cast<std::size_t>(index)];
    WindowEngine::place(window, app.pid, Geo::zoneFrame(zone, visible), visible, std::nullopt,
                        WindowEngine::ZoneSpot{screen->name, Geo::zoneBit(index)});
}

}  // namespace mavelorn
