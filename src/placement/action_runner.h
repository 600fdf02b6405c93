// SPDX-License-Identifier: MIT
// The single entry through which hot keys and menu items act on windows.
#pragma once

#include "model/action_id.h"
#include "seams/accessibility.h"

namespace mavelorn::ActionRunner {

// Nothing while paused; without Accessibility trust only the platform's request; otherwise the
// action's placement operation, finished on return. It works on the focused window, or on
// window when one is given.
void run(ActionID id, Element window = {});

}  // namespace mavelorn::ActionRunner
