// SPDX-License-Identifier: MIT
// Builds the desktop of KWin's Wayland session (the bridge, Qt, files) and installs it into services().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/geometry.h"
#include "seams/services.h"

namespace mavelorn::kwin {

class Link;
struct XWindowName;

class KWinPlatform {
public:
    // Points every seam it supplies at KWin through the bridge, whose copy for this run goes
    // into runtimeDir. Needs the Qt application object.
    static std::unique_ptr<KWinPlatform> install(const std::string& bridgeScript, const std::string& runtimeDir);
    // Loads the bridge in the background; until it reports, the seams see an empty desktop and
    // trust is not granted.
    void start();
    // Unloads the bridge and puts back the services that were installed before.
    ~KWinPlatform();
    KWinPlatform(const KWinPlatform&) = delete;
    KWinPlatform& operator=(const KWinPlatform&) = delete;

    // The shipped bridge script: beside the executable in a build tree, else in the data folder
    // of an installation (relative to the executable first, then the configured one).
    static std::optional<std::string> findBridgeScript();

    // Where the overlay covering a screen (AX space) is to be kept.
    void placeOverlay(const Rect& axFrame);

    // How an X window id is told to windows KWin names no X id for (see KWinAccessibility).
    void setXWindowNamer(std::function<std::optional<XWindowName>(std::uint64_t id)> namer);

    Link& link();

    struct Parts;

private:
    KWinPlatform() = default;
    std::unique_ptr<Parts> parts_;
    Services previous_;
};

}  // namespace mavelorn::kwin
