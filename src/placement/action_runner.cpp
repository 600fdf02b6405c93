// ActionRunner: the pause and trust conditions, then one WindowEngine operation per action.
#include "placement/action_runner.h"

#include "model/store.h"
#include "placement/window_engine.h"
#include "system/permissions.h"

namespace mavelorn::ActionRunner {

void run(ActionID id) {
    if (Runtime::paused) return;
    if (!Permissions::isTrusted()) {
        // Not queued: the user repeats the action once access is granted.
        Permissions::prompt();
        return;
    }
    // The layout of this moment, of the focused window's monitor.
    if (auto i = id.zoneIndex()) {
        WindowEngine::snapFocusedToZone(*i);
        return;
    }
    if (auto i = id.extendIndex()) {
        WindowEngine::extendFocused(*i);
        return;
    }
    if (auto z = id.fixedZone()) {
        WindowEngine::snapFocused(*z, std::nullopt);
        return;
    }
    switch (id.value()) {
        case ActionID::center:
            WindowEngine::centerFocused();
            break;
        case ActionID::restore:
            WindowEngine::restoreFocused();
            break;
        case ActionID::nextDisplay:
            WindowEngine::moveFocusedToDisplay(1);
            break;
        case ActionID::previousDisplay:
            WindowEngine::moveFocusedToDisplay(-1);
            break;
        case ActionID::arrangeAll:
            WindowEngine::arrangeAll();
            break;
        case ActionID::zoneLeft:
            WindowEngine::moveFocusedToNeighbour(Geo::Direction::left);
            break;
        case ActionID::zoneRight:
            WindowEngine::moveFocusedToNeighbour(Geo::Direction::right);
            break;
        case ActionID::zoneAbove:
            WindowEngine::moveFocusedToNeighbour(Geo::Direction::up);
            break;
        case ActionID::zoneBelow:
            WindowEngine::moveFocusedToNeighbour(Geo::Direction::down);
            break;
        default:
            break;  // the zone and fixed-zone actions are handled above
    }
}

}  // namespace mavelorn::ActionRunner
