// SPDX-License-Identifier: MIT
// Simulated LoginItemService: a registration whose register and unregister can fail with a message.
#pragma once

#include "seams/login_item_service.h"

namespace mavelorn::sim {

class SimLoginItems : public LoginItemService {
public:
    LoginItemStatus status() override { return state; }
    std::optional<std::string> registerItem() override;
    std::optional<std::string> unregisterItem() override;

    LoginItemStatus state = LoginItemStatus::notRegistered;
    std::optional<std::string> registerError;    // returned, state unchanged, while set
    std::optional<std::string> unregisterError;  // likewise
    bool needsApproval = false;                  // a successful registration then awaits the user's approval
    int registerCalls = 0;
    int unregisterCalls = 0;
};

}  // namespace mavelorn::sim
