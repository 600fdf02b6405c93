// Seam: global left-button monitors, pointer and modifier state, and a local key-down monitor.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "model/geometry.h"

namespace mavelorn {

// Modifier flag bits of events, as the callers test them.
namespace ModifierFlag {
inline constexpr std::uint64_t capsLock = 1ull << 16;
inline constexpr std::uint64_t shift = 1ull << 17;    // 0x20000
inline constexpr std::uint64_t control = 1ull << 18;  // 0x40000
inline constexpr std::uint64_t option = 1ull << 19;   // 0x80000
inline constexpr std::uint64_t command = 1ull << 20;  // 0x100000
inline constexpr std::uint64_t numericPad = 1ull << 21;
}  // namespace ModifierFlag

enum class MouseEventType { leftMouseDown, leftMouseDragged, leftMouseUp };

struct MouseEvent {
    MouseEventType type = MouseEventType::leftMouseDown;
    std::uint64_t modifierFlags = 0;
    Point locationInCocoa;
};

struct KeyEvent {
    std::int64_t keyCode = 0;         // macOS virtual key code
    std::uint64_t modifierFlags = 0;  // ModifierFlag bits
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
};

}  // namespace mavelorn
