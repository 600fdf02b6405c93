// SPDX-License-Identifier: MIT
// A question to the session bus asked before the toolkit starts (it decides the toolkit's
// platform): one private connection, every call on it bounded, closed again at once.
#pragma once

namespace mavelorn::posix {

// Whether the session bus names an owner of name; false without a bus or an answer within
// timeout seconds for each call.
bool busNameHasOwner(const char* name, double timeout);

}  // namespace mavelorn::posix
