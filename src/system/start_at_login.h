// SPDX-License-Identifier: MIT
// Whether the program starts at login, and registering or unregistering it.
#pragma once

#include <optional>
#include <string>

namespace mavelorn::StartAtLogin {

// True while an autostart entry of the program starts it at login.
bool isEnabled();
// Writes (true) or removes (false) the entry. Nothing on success, else a sentence for the user.
std::optional<std::string> set(bool enabled);

}  // namespace mavelorn::StartAtLogin
