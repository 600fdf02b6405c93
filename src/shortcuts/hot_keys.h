// SPDX-License-Identifier: MIT
// System-wide hot keys: one registration per action with a shortcut, and presses back to actions.
#pragma once

#include <cstdint>
#include <vector>

#include "model/action_id.h"
#include "seams/hot_key_center.h"

namespace mavelorn::HotKeys {

// The four-character code "GWWD", shared by every hot key of the program.
inline constexpr std::uint32_t signature = 1196906308;

// Set by the first registerAll; the handler is installed at most once per process.
inline bool installed = false;
// The center that holds the installed handler; none when installing failed.
inline HotKeyCenter* handlerRef = nullptr;
// The references of the registrations made by the last registerAll.
inline std::vector<HotKeyRef> refs;
// The actions whose shortcut the platform refused at the last registerAll: another program
// holds the combination, or the keyboard has no such key.
inline std::vector<ActionID> refused;
// Whether the action's shortcut was refused at the last registration.
bool isTaken(ActionID action);

// Installs the handler once, drops every earlier registration and registers the current
// shortcuts of the fixed actions, of the zones enabled on some monitor, and of the layouts.
// Refused combinations are skipped.
void registerAll();
// Runs the action at position id of the action order, or from LayoutSwitch::shortcutIdBase on
// the layout shortcut at id less that base; nothing for other identifiers.
void handle(std::uint32_t id);

// Forgets the handler and the registrations without unregistering; for tests, which bring a fresh
// platform each.
void reset();

}  // namespace mavelorn::HotKeys
