// SPDX-License-Identifier: MIT
// Seam: the on-screen windows front to back, with the entries' fields each possibly absent.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "base/geometry.h"

namespace mavelorn {

// The layers the backends give windows, highest in front; only ordinary windows (0) are the
// user's to arrange.
namespace WindowLayer {
inline constexpr std::int64_t below = -20;
inline constexpr std::int64_t normal = 0;
inline constexpr std::int64_t floating = 3;  // utility windows, menus, windows kept above
inline constexpr std::int64_t dock = 20;     // panels and docks
inline constexpr std::int64_t popup = 101;   // splash screens and notifications
}  // namespace WindowLayer

struct WindowInfo {
    std::optional<std::int64_t> layer;  // 0 for ordinary application windows
    std::optional<std::int64_t> ownerPID;
    std::optional<Rect> bounds;  // AX space
    std::optional<double> alpha;
};

class WindowList {
public:
    virtual ~WindowList() = default;
    // On-screen windows without desktop elements, frontmost first; absent when unavailable.
    virtual std::optional<std::vector<WindowInfo>> onScreenWindows() = 0;
    // The same entries in the same order, handed to visit until it returns false; false when
    // the list is unavailable. A backend that reads entries one by one asks for no more than
    // a scan that stops early looks at.
    virtual bool visitOnScreenWindows(const std::function<bool(const WindowInfo&)>& visit) {
        const auto list = onScreenWindows();
        if (!list) return false;
        for (const WindowInfo& e : *list)
            if (!visit(e)) break;
        return true;
    }
};

}  // namespace mavelorn
