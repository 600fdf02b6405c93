// SPDX-License-Identifier: MIT
// A layout per workspace: while it is on, the layouts in use are those of the workspace that
// shows, and a workspace switch puts the old one's aside and brings the new one's.
#pragma once

#include <functional>

namespace mavelorn::PerWorkspace {

// Turns it on or off, saved. On, every workspace starts from the layouts in use now; off, those
// stay in use everywhere and the other workspaces' are dropped.
void setOn(bool on);
// Brings the layouts in use to the workspace that shows now, saved and announced; true when
// they changed. Nothing while it is off or the desktop tells no workspace.
bool sync();
// Syncs at once and after every workspace switch, then runs then when the layouts changed.
void follow(std::function<void()> then);

}  // namespace mavelorn::PerWorkspace
