// SPDX-License-Identifier: MIT
// Builds the desktop of a GNOME Shell session (the extension's link, Qt, files) and installs it
// into services().
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "seams/services.h"

namespace mavelorn::gnome {

class Link;
class TopBarMenu;
class ExtensionSetup;

class GnomeBackend {
public:
    // The extension's uuid, as its folder is named.
    static constexpr const char* uuid = MAVELORN_GNOME_UUID;
    // Storage key: the program has switched the extension on once, so that the user's choice
    // stands after that.
    static constexpr const char* enabledKey = "mavelorn.gnomeExtensionEnabled.v1";

    // Points every seam it supplies, and the overlay, at GNOME Shell through the extension.
    // Needs the Qt application object.
    static std::unique_ptr<GnomeBackend> install();
    // Starts following the extension; a build tree's copy of it is linked into the user's
    // extensions first. Until it runs the seams see an empty desktop and no window manager
    // runs, and the user is told why.
    void start();
    // Puts back the services that were installed before; what the program asked of the shell
    // (grabs, the overlay, the menu) goes with its bus connection.
    ~GnomeBackend();
    GnomeBackend(const GnomeBackend&) = delete;
    GnomeBackend& operator=(const GnomeBackend&) = delete;

    // The build tree's copy of the extension, beside the executable; absent for an installed
    // program, whose package put it where GNOME Shell looks.
    static std::optional<std::string> buildTreeExtension();

    Link& link();
    TopBarMenu& menu();
    ExtensionSetup& setup();

    struct Parts;

private:
    GnomeBackend() = default;
    std::unique_ptr<Parts> parts_;
    Services previous_;
};

}  // namespace mavelorn::gnome
