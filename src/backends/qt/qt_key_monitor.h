// SPDX-License-Identifier: MIT
// The local key-down monitor: key presses of the program's own windows, before any widget.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "seams/keys.h"

class QKeyEvent;

namespace mavelorn::qt {

// The physical key with a native scan code (on X, the keycode); absent for a key the table does
// not hold.
using KeyCodeResolver = std::function<std::optional<KeyCode>(std::uint32_t nativeScanCode)>;

// The seam's press: the key (absent when the table has none) and the modifiers. Without a
// resolver the scan code is read as the Linux input code plus 8, and a press without scan code
// by the symbol it types. Absent for a modifier key alone.
std::optional<KeyPress> keyPressFrom(const QKeyEvent& event, const KeyCodeResolver& resolver = {});

// While a handler is installed and one of the program's windows has the focus, the focused
// widget holds the keyboard: presses that another program or this program's own hot keys
// would take come here too, so the recorder hears every combination.
class QtKeyMonitor : public OwnKeys {
public:
    explicit QtKeyMonitor(KeyCodeResolver resolver = {});
    ~QtKeyMonitor();
    QtKeyMonitor(const QtKeyMonitor&) = delete;
    QtKeyMonitor& operator=(const QtKeyMonitor&) = delete;

    // Handlers run in the order they were added; one that returns false swallows the press.
    std::optional<std::uint64_t> watch(std::function<bool(const KeyPress&)> handler) override;
    void unwatch(std::uint64_t token) override;

private:
    std::uint64_t last_ = 0;
    class Filter;
    std::unique_ptr<Filter> filter_;
};

}  // namespace mavelorn::qt
