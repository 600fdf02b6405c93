// Seam: the on-screen windows front to back, with the entries' fields each possibly absent.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/geometry.h"

namespace mavelorn {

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
};

}  // namespace mavelorn
