// SPDX-License-Identifier: MIT
// LoginItem over the LoginItemService seam; the registration itself lives in the platform.
#include "system/login_item.h"

#include "seams/services.h"

namespace mavelorn::LoginItem {

bool isEnabled() {
    LoginItemService* s = services().loginItems;
    return s && s->status() == LoginItemStatus::enabled;
}

std::optional<std::string> set(bool enabled) {
    LoginItemService* s = services().loginItems;
    // Without the service nothing was registered; saying nothing would read as success.
    if (!s) return std::string("Starting at login is not available on this system.");
    return enabled ? s->registerItem() : s->unregisterItem();
}

}  // namespace mavelorn::LoginItem
