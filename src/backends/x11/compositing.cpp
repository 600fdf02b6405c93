// SPDX-License-Identifier: MIT
// The compositor watch of the backend's connection, behind a plain function.
#include "backends/x11/compositing.h"

#include <memory>

#include "backends/x11/x11_backend_parts.h"
#include "backends/x11/x11_compositor.h"

namespace mavelorn::x11 {

std::function<bool()> compositingQuery(X11Backend& backend, std::function<void()> changed) {
    auto watch = std::make_shared<X11Compositor>(*backend.parts().conn);
    watch->onChange(std::move(changed));
    return [watch] { return watch->running(); };
}

}  // namespace mavelorn::x11
