// SPDX-License-Identifier: MIT
// The combinations offered in place of factory shortcuts that another program holds: for each
// action whose factory combination some window manager binds, one that none of the tested
// window managers binds in its stock settings (docs/desktops.md lists both).
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "model/action_id.h"
#include "model/settings.h"

namespace mavelorn::FreeShortcuts {

// The documented alternative of an action, absent for actions that have none.
std::optional<Shortcut> alternative(ActionID action);

// What to offer when these actions' registrations were refused: the actions among them that
// still hold their factory combination and have an alternative that no other action uses, in
// action order. Empty when there is nothing to offer.
std::vector<std::pair<ActionID, Shortcut>> offer(const std::vector<ActionID>& refused, const AppSettings& settings);

}  // namespace mavelorn::FreeShortcuts
