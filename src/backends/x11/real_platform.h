// SPDX-License-Identifier: MIT
// Builds the real desktop (X11 through xcb, Qt, files) and installs it into services().
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "seams/services.h"

namespace mavelorn::x11 {

class RealPlatform {
public:
    // Opens display (or $DISPLAY when empty) and points every seam it supplies at the real
    // desktop; null and a readable reason when the display cannot be opened. Needs the Qt
    // application object, and runs on the main thread.
    static std::unique_ptr<RealPlatform> install(std::string* error, const std::string& display = "");
    // Puts back the services that were installed before.
    ~RealPlatform();
    RealPlatform(const RealPlatform&) = delete;
    RealPlatform& operator=(const RealPlatform&) = delete;

    // Addresses open through the desktop's opener; tests put their own in its place.
    void setUrlOpener(std::function<bool(const std::string&)> opener);

    struct Parts;
    Parts& parts() { return *parts_; }

private:
    RealPlatform() = default;
    std::unique_ptr<Parts> parts_;
    Services previous_;
};

}  // namespace mavelorn::x11
