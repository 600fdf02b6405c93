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

class KWinBackend {
public:
    // The file names of the shipped scripts, beside each other in the folder "kwin".
    static constexpr const char* bridgeFile = "mavelorn_bridge.js";
    static constexpr const char* keeperFile = "mavelorn_keeper.sh";

    // Points every seam it supplies at KWin through the bridge (whose keeper lies beside it),
    // whose copy for this run goes into runtimeDir. Needs the Qt application object.
    static std::unique_ptr<KWinBackend> install(const std::string& bridgeScript, const std::string& runtimeDir);
    // Loads the bridge in the background; until it reports, the seams see an empty desktop and
    // no window manager runs.
    void start();
    // Unloads the bridge and puts back the services that were installed before.
    ~KWinBackend();
    KWinBackend(const KWinBackend&) = delete;
    KWinBackend& operator=(const KWinBackend&) = delete;

    // The shipped bridge script: beside the executable in a build tree, else in the data folder
    // of an installation (relative to the executable first, then the configured one).
    static std::optional<std::string> findBridgeScript();

    // Where the overlay covering a screen (desktop coordinates) is to be kept.
    void placeOverlay(const Rect& frame);

    // How an X window id is told for windows KWin names no X id for (see KWinWindows::byUserId).
    void setXWindowNamer(std::function<std::optional<XWindowName>(std::uint64_t id)> namer);

    Link& link();

    struct Parts;

private:
    KWinBackend() = default;
    std::unique_ptr<Parts> parts_;
    Services previous_;
};

}  // namespace mavelorn::kwin
