// SPDX-License-Identifier: MIT
// ActionRunner: the pause and the window manager, then one WindowEngine operation per action.
#include "placement/action_runner.h"

#include "model/store.h"
#include "placement/window_engine.h"
#include "system/window_manager.h"

namespace mavelorn {

void ActionRunner::run(ActionID id, WindowId window) {
    if (Runtime::paused) return;
    // Not queued: the user repeats the action once a window manager runs.
    if (!WindowManager::runs()) return;
    // The layout of this moment, of the focused window's monitor.
    if (auto i = id.zoneIndex()) {
        engine_.snapFocusedToZone(*i, window);
        return;
    }
    if (auto i = id.extendIndex()) {
        engine_.extendFocused(*i, window);
        return;
    }
    if (auto z = id.fixedZone()) {
        engine_.snapFocused(*z, std::nullopt, window);
        return;
    }
    switch (id.value()) {
        case ActionID::center:
            engine_.centerFocused(window);
            break;
        case ActionID::restore:
            engine_.restoreFocused(window);
            break;
        case ActionID::nextDisplay:
            engine_.moveFocusedToDisplay(1, window);
            break;
        case ActionID::previousDisplay:
            engine_.moveFocusedToDisplay(-1, window);
            break;
        case ActionID::arrangeAll:
            engine_.arrangeAll(window);
            break;
        case ActionID::zoneLeft:
            engine_.moveFocusedToNeighbour(Geo::Direction::left, window);
            break;
        case ActionID::zoneRight:
            engine_.moveFocusedToNeighbour(Geo::Direction::right, window);
            break;
        case ActionID::zoneAbove:
            engine_.moveFocusedToNeighbour(Geo::Direction::up, window);
            break;
        case ActionID::zoneBelow:
            engine_.moveFocusedToNeighbour(Geo::Direction::down, window);
            break;
        case ActionID::nextInZone:
            engine_.focusInZone(1, window);
            break;
        case ActionID::previousInZone:
            engine_.focusInZone(-1, window);
            break;
        default:
            break;  // the zone and fixed-zone actions are handled above
    }
}

}  // namespace mavelorn
