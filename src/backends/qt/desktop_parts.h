// SPDX-License-Identifier: MIT
// The real pieces every desktop backend shares: the main queue and clock, the settings file, the
// notification center and the login item, made and installed together.
#pragma once

#include <memory>
#include <string>

#include "backends/posix/file_storage.h"
#include "backends/posix/xdg_autostart.h"
#include "backends/qt/qt_main_queue.h"
#include "seams/notification_center.h"
#include "seams/services.h"

namespace mavelorn::qt {

struct DesktopParts {
    std::unique_ptr<QtMainQueue> mainQueue = std::make_unique<QtMainQueue>();
    std::unique_ptr<SystemClock> clock = std::make_unique<SystemClock>();
    std::unique_ptr<posix::FileStorage> storage = std::make_unique<posix::FileStorage>();
    std::unique_ptr<NotificationCenter> notifications = std::make_unique<NotificationCenter>();
    std::unique_ptr<posix::XdgAutostart> autostart = makeAutostart();

    void installInto(Services& s) const {
        s.mainQueue = mainQueue.get();
        s.clock = clock.get();
        s.storage = storage.get();
        s.notifications = notifications.get();
        s.autostart = autostart.get();
    }

private:
    static std::unique_ptr<posix::XdgAutostart> makeAutostart();
};

}  // namespace mavelorn::qt
