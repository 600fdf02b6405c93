// SPDX-License-Identifier: MIT
// AppPlacer over the Windows, Apps and MainQueue seams; every failure is silent.
#include "appplacer/app_placer.h"

#include "model/current_layout.h"
#include "model/store.h"
#include "model/text.h"
#include "placement/geo.h"
#include "placement/window_access.h"
#include "seams/services.h"
#include "system/window_manager.h"

namespace mavelorn {

AppPlacer::AppPlacer(WindowEngine& engine) : engine_(engine), self_(std::make_shared<AppPlacer*>(this)) {}

void AppPlacer::start() {
    const std::weak_ptr<AppPlacer*> weak = self_;
    if (Apps* apps = services().apps) {
        apps->subscribe([weak](const AppNotice& notice) {
            if (notice.kind != AppNotice::launched) return;
            if (auto self = weak.lock()) (*self)->placeExisting(notice.app);
        });
    }
    if (Windows* windows = services().windows) {
        windows->subscribe([weak](const WindowNotice& notice) {
            auto self = weak.lock();
            if (!self) return;
            if (notice.kind == WindowNotice::came) (*self)->windowCame(notice.window);
            if (notice.kind == WindowNotice::went) (*self)->placed_.erase(notice.window);
        });
    }
}

std::optional<int> AppPlacer::zoneIndex(const std::string& appClass, const std::string& instance) const {
    const AppSettings& s = Store::shared().settings;
    if (!s.rememberApps || appClass.empty()) return std::nullopt;
    // Remembered as text the record can hold.
    const auto it = s.appZones.find(Text::validUtf8(appClass));
    if (it == s.appZones.end()) return std::nullopt;
    const std::int64_t i = it->second;
    if (i < 0 || i >= static_cast<std::int64_t>(s.zones.size())) return std::nullopt;
    // The window's own monitor decides when it is placed; here only whether any layout has it.
    if (!CurrentLayout::enabledAnywhere(static_cast<int>(i))) return std::nullopt;
    if (Runtime::paused) return std::nullopt;
    if (!WindowManager::runs()) return std::nullopt;
    if (WindowAccess::isIgnored(appClass, instance)) return std::nullopt;
    return static_cast<int>(i);
}

void AppPlacer::windowCame(WindowId window) {
    MainQueue* queue = services().mainQueue;
    if (!queue) return;
    const auto facts = WindowAccess::facts(window);
    if (!facts) return;
    const auto index = zoneIndex(facts->appClass, facts->instance);
    if (!index) return;
    const std::weak_ptr<AppPlacer*> weak = self_;
    queue->after(createdDelay, [weak, window, i = *index] {
        if (auto self = weak.lock()) (*self)->place(window, i);
    });
}

void AppPlacer::placeExisting(const RunningApp& app) {
    Apps* apps = services().apps;
    // This program's own windows are never placed.
    if (apps && app.pid == apps->ownPid()) return;
    if (!zoneIndex(app.appClass, app.instance)) return;
    MainQueue* queue = services().mainQueue;
    if (!queue) return;
    const std::weak_ptr<AppPlacer*> weak = self_;
    queue->after(launchDelay, [weak, app] {
        auto self = weak.lock();
        if (!self) return;
        const auto index = (*self)->zoneIndex(app.appClass, app.instance);
        if (!index) return;
        Windows* windows = services().windows;
        if (!windows) return;
        for (WindowId window : windows->windowsOf(app.pid)) (*self)->place(window, *index);
    });
}

void AppPlacer::place(WindowId window, int index) {
    if (placed_.contains(window)) return;
    const auto facts = WindowAccess::facts(window);
    if (!facts) return;
    // Asked again: the user may have paused, switched layout or changed the memory meanwhile.
    if (zoneIndex(facts->appClass, facts->instance) != index) return;
    if (!WindowAccess::isUsable(*facts)) return;
    // Dialogs (a transient window without a type of its own is one) and utility windows stay
    // where they open, and so do the windows of programs that do not say whose they are.
    if (facts->kind != WindowKind::normal || !facts->pid) return;

    std::optional<Screen> screen = Geo::screen(facts->frame);
    if (!screen) screen = WindowAccess::mainScreen();
    if (!screen) return;
    const auto& zones = CurrentLayout::zones(*screen);
    if (static_cast<std::size_t>(index) >= zones.size() || !zones[static_cast<std::size_t>(index)].enabled) return;

    // Marked before the move: a window whose move fails is not tried again.
    if (placed_.size() > placedBound) placed_.clear();
    placed_.insert(window);

    const Rect& usable = screen->usable;
    const Zone zone = zones[static_cast<std::size_t>(index)];
    engine_.place(window, Geo::zoneFrame(zone, usable), usable, facts->frame,
                  ZoneSpot{screen->name, Geo::zoneBit(index)});
}

}  // namespace mavelorn
