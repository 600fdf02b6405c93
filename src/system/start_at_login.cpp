// SPDX-License-Identifier: MIT
// StartAtLogin over the Autostart seam; the entry itself is the backend's.
#include "system/start_at_login.h"

#include "base/l10n.h"
#include "seams/services.h"

namespace mavelorn::StartAtLogin {

bool isEnabled() {
    Autostart* a = services().autostart;
    return a && a->status() == AutostartStatus::on;
}

std::optional<std::string> set(bool enabled) {
    Autostart* a = services().autostart;
    // Without the seam nothing was written; saying nothing would read as success.
    if (!a) return l10n::translate("mavelorn::StartAtLogin", "Starting at login is not available on this system.");
    return enabled ? a->enable() : a->disable();
}

}  // namespace mavelorn::StartAtLogin
