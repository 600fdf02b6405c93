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
    // The layout of this moment, of the focused window's monitor.
    if (auto i = id.zoneIndex()) {
        WindowEngine::snapFocusedToZone(*i, window);
        return;
    }
    if (auto i = id.extendIndex()) {
        WindowEngine::extendFocused(*i, window);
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
        case ActionID::zoneLeft:
            WindowEngine::moveFocusedToNeighbour(Geo::Direction::left, window);
            break;
        case ActionID::zoneRight:
            WindowEngine::moveFocusedToNeighbour(Geo::Direction::right, window);
            break;
        case ActionID::zoneAbove:
            WindowEngine::moveFocusedToNeighbour(Geo::Direction::up, window);
            break;
        case ActionID::zoneBelow:
            WindowEngine::moveFocusedToNeighbour(Geo::Direction::down, window);
            break;
        default:
            break;  // the zone and fixed-zone actions are handled above
    }
}

}  // namespace mavelorn::ActionRunner
