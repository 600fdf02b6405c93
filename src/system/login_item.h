// SPDX-License-Identifier: MIT
// Whether the program starts at login, and registering or unregistering it.
#pragma once

#include <optional>
#include <string>

namespace mavelorn::LoginItem {

// True only for a registration that is in force; one awaiting the user's approval is not.
bool isEnabled();
// Registers (true) or unregisters (false). Nothing on success, else a sentence for the user.
std::optional<std::string> set(bool enabled);

}  // namespace mavelorn::LoginItem
