// SPDX-License-Identifier: MIT
// The single entry through which hot keys, menu items and commands act on windows.
#pragma once

#include "model/action_id.h"
#include "placement/window_engine.h"
#include "seams/windows.h"

namespace mavelorn {

class ActionRunner {
public:
    explicit ActionRunner(WindowEngine& engine) : engine_(engine) {}

    // Nothing while paused or while no window manager runs; otherwise the action's placement,
    // finished on return. It works on the focused window, or on window when one is given.
    void run(ActionID id, WindowId window = 0);

    WindowEngine& engine() { return engine_; }

private:
    WindowEngine& engine_;
};

}  // namespace mavelorn
