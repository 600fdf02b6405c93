// SPDX-License-Identifier: MIT
// ActionRunner: the pause and trust conditions, then one WindowEngine operation per action.
#include "placement/action_runner.h"

#include "model/store.h"
#include "placement/window_engine.h"
#include "system/permissions.h"

namespace mavelorn::ActionRunner {

void run(ActionID id, Element window) {
    if (Runtime::paused) return;
    if (!Permissions::isTrusted()) {
        // Not queued: the user repeats the action once access is granted.
        Permissions::prompt();
        return;
    }
    if (auto i = id.zoneIndex()) {
        const auto& zones = Store::shared().settings.zones;  // the layout of this moment
        if (*i < 0 || static_cast<std::size_t>(*i) >= zones.size()) return;
        const Zone z = zones[static_cast<std::size_t>(*i)];
        if (z.enabled) WindowEngine::snapFocused(z, *i, window);
        return;
    }
    if (auto z = id.fixedZone()) {
        WindowEngine::snapFocused(*z, std::nullopt, window);
        return;
    }
    switch (id.value()) {
        case ActionID::center:
            WindowEngine::centerFocused(window);
            break;
        case ActionID::restore:
            WindowEngine::restoreFocused(window);
            break;
        case ActionID::nextDisplay:
            WindowEngine::moveFocusedToDisplay(1, window);
            break;
        case ActionID::previousDisplay:
            WindowEngine::moveFocusedToDisplay(-1, window);
            break;
        case ActionID::arrangeAll:
            WindowEngine::arrangeAll(window);
            break;
        default:
            break;  // the zone and fixed-zone actions are handled above
    }
}

}  // namespace mavelorn::ActionRunner
