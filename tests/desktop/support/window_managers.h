// SPDX-License-Identifier: MIT
// The window managers of the test matrix, each as Debian ships it, and what each one does of its
// own that the program meets: the factory keys it binds, its edge tiling, its Shift-drag tiling.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "model/action_id.h"

namespace mavelorn::desktop {

// A file written under the window manager's home folder before it starts: a text as it stands,
// or a stock file of the package with some parts replaced (regular expressions, each of which
// must match).
struct ConfigFile {
    std::string path;  // relative to the home folder
    std::string text;
    std::string from;
    std::vector<std::pair<std::string, std::string>> replace;
};

struct WindowManager {
    std::string name;                  // as --wm and the tests name it
    std::vector<std::string> command;  // started with the desktop's home folder as HOME
    // What makes it take its key bindings again (empty: nothing does, short of a restart).
    std::vector<std::string> reload;
    // What turns its own panels, docks and toolbars off, so that the test panel's strut alone
    // gives the usable area; nothing else of its stock settings changes.
    std::vector<ConfigFile> files;
    // What turns its own reaction to a window dragged against a screen edge off (tiling, or a
    // switch of workspace or page), for the cases that drag to an edge.
    std::vector<ConfigFile> edgeOff;
    bool sessionBus = false;     // needs a D-Bus session bus (its settings, its shortcuts daemon)
    bool softwareGL = false;     // composites with OpenGL, which Xvfb has only in software
    bool ownCompositor = false;  // composites by itself, so no other compositing manager runs
    // Frames a window some time after showing it (mutter from 44 on draws its frames in a
    // helper process): a window counts as open only once its frame is around it.
    bool framesAfterShowing = false;

    // Known own behaviour, as a user meets it with the stock settings:
    std::vector<ActionID> takesFactoryKeys;  // actions whose factory combination it binds
    bool tilesOnEdgeDrag = false;            // tiles a window dragged against an edge by itself
    bool switchesOnEdgeDrag = false;         // changes workspace or page when a drag reaches an edge
    bool shiftDragTiles = false;             // a Shift-drag drops into its own tiles, not where the pointer is
    bool shiftSticksToEdges = false;         // a move or resize with Shift held sticks to screen and window edges
    // It resizes a window by an outline, which the window takes at the release, so that nothing
    // sees the resize while it lasts (wmaker even holds the server meanwhile).
    bool resizesByOutline = false;
    // It carries out other clients' requests for a window's frame while the user resizes one.
    bool placesWhileResizing = true;
    bool workAreaHasStruts = true;  // its _NET_WORKAREA leaves out the panels' struts
    // It sees the test desktop's monitors, which RandR holds without outputs (real ones have
    // outputs); one that does not keeps every window on the first monitor.
    bool seesMonitorsWithoutOutputs = true;
};

// All of them, the test desktop's own window manager first.
const std::vector<WindowManager>& windowManagers();
// The one of that name; null for an unknown name.
const WindowManager* windowManager(const std::string& name);
// "openbox, xfwm4, ...", for usage messages.
std::string windowManagerNames();

}  // namespace mavelorn::desktop
