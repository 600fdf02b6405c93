// SPDX-License-Identifier: MIT
// Seam: the desktop's workspaces (virtual desktops) and which one shows.
#pragma once

#include <functional>
#include <optional>

namespace mavelorn {

class Workspaces {
public:
    virtual ~Workspaces() = default;
    // The workspace shown now, counted from 0; absent where the desktop has none or does not say.
    virtual std::optional<int> current() = 0;
    // changed runs on the main thread after another workspace came to show.
    virtual void subscribe(std::function<void()> changed) = 0;
};

}  // namespace mavelorn
