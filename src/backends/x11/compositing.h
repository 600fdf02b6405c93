// SPDX-License-Identifier: MIT
// Whether a compositing manager blends windows on the backend's screen, for code that sees no xcb.
#pragma once

#include <functional>

#include "backends/x11/x11_backend.h"

namespace mavelorn::x11 {

// Follows the screen's compositing manager from now on; the query answers without a round trip,
// and changed runs after a manager came or went. The backend must outlive the query.
std::function<bool()> compositingQuery(X11Backend& backend, std::function<void()> changed = {});

}  // namespace mavelorn::x11
