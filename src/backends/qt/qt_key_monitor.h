// SPDX-License-Identifier: MIT
// The local key-down monitor: key presses of the program's own windows, before any widget.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "seams/event_monitors.h"

class QKeyEvent;

namespace mavelorn::qt {

// The stored code of the physical key with a native scan code (on X, the keycode); absent for
// a key the table does not hold.
using KeyCodeResolver = std::function<std::optional<std::int64_t>(std::uint32_t nativeScanCode)>;

// The seam's event for a key press: the stored code of the key (absent when it has none) and
// the modifier flags. Without a resolver the scan code is read as the Linux input code plus 8,
// and a press without scan code by the symbol it types. Absent for a modifier key alone.
std::optional<KeyEvent> keyEventFrom(const QKeyEvent& event, const KeyCodeResolver& resolver = {});

// While a handler is installed and one of the program's windows has the focus, the focused
// widget holds the keyboard: presses that another program or this program's own hot keys
// would take come here too, so the recorder hears every combination.
class QtKeyMonitor {
public:
    explicit QtKeyMonitor(KeyCodeResolver resolver = {});
    ~QtKeyMonitor();
    QtKeyMonitor(const QtKeyMonitor&) = delete;
    QtKeyMonitor& operator=(const QtKeyMonitor&) = delete;

    // Handlers run in token order; one that returns false swallows the press.
    bool add(MonitorToken token, std::function<bool(const KeyEvent&)> handler);
    void remove(MonitorToken token);

private:
    class Filter;
    std::unique_ptr<Filter> filter_;
};

}  // namespace mavelorn::qt
