// SPDX-License-Identifier: MIT
// The X11 desktop: builds the xcb backend, the Qt pieces and the files, and installs them into
// services().
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "seams/services.h"

namespace mavelorn::x11 {

class X11Backend {
public:
    // Opens display (or $DISPLAY when empty) and points every seam it supplies at the real
    // desktop; null and a readable reason when the display cannot be opened. Needs the Qt
    // application object, and runs on the main thread.
    static std::unique_ptr<X11Backend> install(std::string* error, const std::string& display = "");
    // Puts back the services that were installed before.
    ~X11Backend();
    X11Backend(const X11Backend&) = delete;
    X11Backend& operator=(const X11Backend&) = delete;

    // Addresses open through the desktop's opener; tests put their own in its place.
    void setUrlOpener(std::function<bool(const std::string&)> opener);

    struct Parts;
    Parts& parts() { return *parts_; }

private:
    X11Backend() = default;
    std::unique_ptr<Parts> parts_;
    Services previous_;
};

}  // namespace mavelorn::x11
