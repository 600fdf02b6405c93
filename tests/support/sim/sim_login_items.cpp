// SPDX-License-Identifier: MIT
// The simulated login-item registration.
#include "support/sim/sim_login_items.h"

namespace mavelorn::sim {

std::optional<std::string> SimLoginItems::registerItem() {
    ++registerCalls;
    if (registerError) return registerError;
    state = needsApproval ? LoginItemStatus::requiresApproval : LoginItemStatus::enabled;
    return std::nullopt;
}

std::optional<std::string> SimLoginItems::unregisterItem() {
    ++unregisterCalls;
    if (unregisterError) return unregisterError;
    state = LoginItemStatus::notRegistered;
    return std::nullopt;
}

}  // namespace mavelorn::sim
