// SPDX-License-Identifier: MIT
// Whether a compositing manager blends windows on the platform's screen, for code that sees no xcb.
#pragma once

#include <functional>

#include "backends/x11/real_platform.h"

namespace mavelorn::x11 {

// Follows the screen's compositing manager from now on; the query answers without a round trip.
// The platform must outlive the query.
std::function<bool()> compositingQuery(RealPlatform& platform);

}  // namespace mavelorn::x11
