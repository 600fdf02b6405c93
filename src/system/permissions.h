// SPDX-License-Identifier: MIT
// The Accessibility trust of this process: query, the platform's prompt, the settings list.
#pragma once

namespace mavelorn::Permissions {

// Asked afresh every time, so a grant made while the program runs counts at once.
bool isTrusted();
// Asks the platform to show its trust request (shown only while not trusted).
void prompt();
// Opens the system settings at the list of programs trusted for Accessibility.
void openSettings();

}  // namespace mavelorn::Permissions
