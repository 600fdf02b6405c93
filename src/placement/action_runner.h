// SPDX-License-Identifier: MIT
// The single entry through which hot keys and menu items act on windows.
#pragma once

#include "model/action_id.h"

namespace mavelorn::ActionRunner {

// Nothing while paused; without Accessibility trust only the platform's request; otherwise the
// action's placement operation, finished on return.
void run(ActionID id);

}  // namespace mavelorn::ActionRunner
