// SPDX-License-Identifier: MIT
// The long-lived parts of the running program, made in the order they need each other and handed
// to whatever uses them; dropped in the reverse order.
#pragma once

#include "appplacer/app_placer.h"
#include "dragsnap/drag_snap.h"
#include "placement/action_runner.h"
#include "placement/placement_memory.h"
#include "placement/window_engine.h"
#include "shortcuts/hot_keys.h"

namespace mavelorn {

struct Program {
    PlacementMemory memory;
    WindowEngine engine{memory};
    ActionRunner runner{engine};
    HotKeyRegistry hotKeys{runner};
    DragSnap dragSnap{engine};
    AppPlacer appPlacer{engine};
};

}  // namespace mavelorn
