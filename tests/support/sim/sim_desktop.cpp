// SPDX-License-Identifier: MIT
// Wiring of the simulated seams.
#include "support/sim/sim_desktop.h"

namespace mavelorn::sim {

SimDesktop::SimDesktop() : previous_(services()) {
    world.queue = &queue;
    Services& s = services();
    installDesktopSeams(s, seams());
    s.mainQueue = &queue;
    s.clock = &clock;
    s.storage = &storage;
    s.notifications = &notifications;
    s.urlLoader = &urlLoader;
    s.autostart = &autostart;
    s.dialogs = &dialogs;
    s.overlay = &overlay;
}

SimDesktop::~SimDesktop() { services() = previous_; }

DesktopSeams SimDesktop::seams() {
    return {&session, &screens, &windows, &apps, &hotKeys, &ownKeys, &drags, &workspaces};
}

}  // namespace mavelorn::sim
