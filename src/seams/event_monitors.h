// SPDX-License-Identifier: MIT
// Seam: global left-button monitors, pointer and modifier state, and a local key-down monitor.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "base/geometry.h"
#include "base/modifier_flags.h"

namespace mavelorn {

enum class MouseEventType { leftMouseDown, leftMouseDragged, leftMouseUp };

struct MouseEvent {
    MouseEventType type = MouseEventType::leftMouseDown;
    std::uint64_t modifierFlags = 0;
    Point locationInCocoa;
};

struct KeyEvent {
    std::optional<std::int64_t> keyCode;  // the key's stored code (base/key_map.h); absent for a key without one
    std::uint64_t modifierFlags = 0;      // ModifierFlag bits
};

using MonitorToken = std::uint64_t;

class EventMonitors {
public:
    virtual ~EventMonitors() = default;
    // Observes events sent to other applications without consuming them; absent when refused.
    virtual std::optional<MonitorToken> addGlobalMonitor(MouseEventType type,
                                                         std::function<void(const MouseEvent&)> handler) = 0;
    // Key presses of this program's own windows; the handler returns true to let the event through.
    virtual std::optional<MonitorToken> addLocalKeyMonitor(std::function<bool(const KeyEvent&)> handler) = 0;
    virtual void removeMonitor(MonitorToken token) = 0;
    virtual Point mouseLocation() = 0;          // Cocoa space
    virtual std::uint64_t modifierFlags() = 0;  // held now
    // False where the desktop never shows the keys held while the user moves a window, so that
    // the mouse events' flags stay empty.
    virtual bool showsModifiersWhileMoving() const { return true; }
};

}  // namespace mavelorn
