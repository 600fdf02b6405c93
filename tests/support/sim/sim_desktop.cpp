// SPDX-License-Identifier: MIT
// Wiring of the simulated seams.
#include "support/sim/sim_desktop.h"

namespace mavelorn::sim {

SimDesktop::SimDesktop() : previous_(services()) {
    Services& s = services();
    s.clock = &clock;
    s.mainQueue = &queue;
    s.defaults = &defaults;
    s.notifications = &notifications;
    s.dialogs = &dialogs;
    s.screens = &screens;
    s.accessibility = &accessibility;
    s.workspace = &workspace;
    s.windowList = &windowList;
    s.loginItems = &loginItems;
    s.eventMonitors = &eventMonitors;
    s.hotKeys = &hotKeys;
    world.queue = &queue;
    s.urlLoader = &urlLoader;
    s.overlay = &overlay;
}

SimDesktop::~SimDesktop() { services() = previous_; }

}  // namespace mavelorn::sim
