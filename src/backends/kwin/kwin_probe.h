// SPDX-License-Identifier: MIT
// Whether the session is KWin's Wayland session: asked before the toolkit picks its platform.
#pragma once

namespace mavelorn::kwin {

// A Wayland display is named and KWin answers on the session bus within timeout seconds.
bool kwinWaylandSession(double timeout = 1.0);

}  // namespace mavelorn::kwin
