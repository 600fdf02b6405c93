// SPDX-License-Identifier: MIT
// The local key-down monitor: key presses of the program's own windows, before any widget.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/event_monitors.h"

class QKeyEvent;

namespace mavelorn::qt {

// The unshifted keysym of a key by its native scan code (the X keycode), when known.
using KeysymResolver = std::function<std::optional<std::uint32_t>(std::uint32_t nativeScanCode)>;

// The seam's event for a key press: the macOS key code of the key and the modifier flags.
// Absent for a modifier key alone and for a key that has no macOS key code.
std::optional<KeyEvent> keyEventFrom(const QKeyEvent& event, const KeysymResolver& resolver = {});

class QtKeyMonitor {
public:
    explicit QtKeyMonitor(KeysymResolver resolver = {});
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
