// SPDX-License-Identifier: MIT
// One row per window manager. The known behaviour comes from each one's stock bindings and
// settings as Debian 12 ships them (its shipped configuration files and documentation).
#include "support/window_managers.h"

namespace mavelorn::desktop {

namespace {

using A = ActionID;
const std::vector<ActionID> halves = {A::leftHalf, A::rightHalf, A::topHalf, A::bottomHalf};

// fvwm3's stock configuration without the panel it starts; moves stay opaque, so that it never
// grabs the server while a window is dragged.
std::string fvwmConfig(const std::string& extra) {
    return "Read /usr/share/fvwm3/default-config/config\n"
           "DestroyFunc StartFunction\n"
           "OpaqueMoveSize unlimited\n" +
           extra;
}

// fluxbox keeps its toolbar's tray even while the toolbar is hidden: the tools leave it out.
std::string fluxboxInit(const std::string& extra) {
    return "session.screen0.toolbar.visible: false\n"
           "session.screen0.toolbar.tools: prevworkspace, workspacename, nextworkspace, clock, prevwindow, "
           "nextwindow, iconbar\n" +
           extra;
}

std::vector<WindowManager> make() {
    std::vector<WindowManager> all;

    WindowManager openbox;
    openbox.name = "openbox";
    // Its title-bar binding asks for no key held: the program starts the move of a press with the trigger.
    openbox.command = {"openbox", "--sm-disable"};
    openbox.reload = {"openbox", "--reconfigure"};
    openbox.takesFactoryKeys = halves;  // GoToDesktop and friends
    openbox.switchesOnEdgeDrag = true;  // screenEdgeWarpTime
    openbox.edgeOff = {
        {".config/openbox/rc.xml",
         "",
         "/etc/xdg/openbox/rc.xml",
         {{"<screenEdgeWarpTime>[0-9]+</screenEdgeWarpTime>", "<screenEdgeWarpTime>0</screenEdgeWarpTime>"}}}};
    all.push_back(openbox);

    WindowManager xfwm4;
    xfwm4.name = "xfwm4";
    xfwm4.command = {"xfwm4"};
    xfwm4.sessionBus = true;  // its settings daemon
    xfwm4.ownCompositor = true;
    xfwm4.takesFactoryKeys = halves;  // workspace switching
    xfwm4.switchesOnEdgeDrag = true;  // wrap_windows
    xfwm4.seesMonitorsWithoutOutputs = false;
    xfwm4.edgeOff = {{".config/xfce4/xfconf/xfce-perchannel-xml/xfwm4.xml",
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<channel name=\"xfwm4\" version=\"1.0\">\n"
                      "  <property name=\"general\" type=\"empty\">\n"
                      "    <property name=\"wrap_windows\" type=\"bool\" value=\"false\"/>\n"
                      "    <property name=\"tile_on_move\" type=\"bool\" value=\"false\"/>\n"
                      "  </property>\n"
                      "</channel>\n",
                      "",
                      {}}};
    all.push_back(xfwm4);

    WindowManager marco;
    marco.name = "marco";
    marco.command = {"marco"};
    marco.ownCompositor = true;
    marco.takesFactoryKeys = halves;
    marco.tilesOnEdgeDrag = true;
    marco.edgeOff = {{".config/glib-2.0/settings/keyfile",
                      "[org/mate/marco/general]\nallow-tiling=false\nallow-top-tiling=false\n",
                      "",
                      {}}};
    marco.shiftSticksToEdges = true;
    all.push_back(marco);

    WindowManager metacity;
    metacity.name = "metacity";
    metacity.command = {"metacity"};
    metacity.ownCompositor = true;
    metacity.takesFactoryKeys = halves;
    metacity.tilesOnEdgeDrag = true;
    metacity.edgeOff = {{".config/glib-2.0/settings/keyfile", "[org/gnome/metacity]\nedge-tiling=false\n", "", {}}};
    metacity.shiftSticksToEdges = true;
    all.push_back(metacity);

    WindowManager mutter;
    mutter.name = "mutter";
    mutter.command = {"mutter", "--x11"};
    mutter.sessionBus = true;
    mutter.softwareGL = true;
    mutter.ownCompositor = true;
    mutter.framesAfterShowing = true;
    mutter.takesFactoryKeys = halves;  // through XInput 2 grabs, which a core grab does not see
    mutter.shiftSticksToEdges = true;
    all.push_back(mutter);

    WindowManager kwin;
    kwin.name = "kwin";
    kwin.command = {"kwin_x11"};
    kwin.sessionBus = true;
    kwin.softwareGL = true;
    kwin.ownCompositor = true;
    kwin.tilesOnEdgeDrag = true;  // quick tiling and maximising at the screen edges
    kwin.shiftDragTiles = true;   // its own tiles while Shift is held during a move
    kwin.edgeOff = {
        {".config/kwinrc", "[Windows]\nElectricBorderMaximize=false\nElectricBorderTiling=false\n", "", {}}};
    all.push_back(kwin);

    WindowManager fluxbox;
    fluxbox.name = "fluxbox";
    // Its title-bar binding asks for no key held: the program starts the move of a press with the trigger.
    fluxbox.command = {"fluxbox"};
    fluxbox.files = {{".fluxbox/init", fluxboxInit(""), "", {}}};
    fluxbox.takesFactoryKeys = {A::leftHalf, A::rightHalf};
    fluxbox.switchesOnEdgeDrag = true;  // workspacewarping
    fluxbox.edgeOff = {{".fluxbox/init", fluxboxInit("session.screen0.workspacewarping: false\n"), "", {}}};
    fluxbox.resizesByOutline = true;
    all.push_back(fluxbox);

    WindowManager icewm;
    icewm.name = "icewm";
    icewm.command = {"icewm"};
    icewm.files = {{".icewm/preferences", "ShowTaskBar=0\n", "", {}}};
    // Workspaces on Ctrl+Alt with digits and arrows; its menu on the Super key takes the keyboard
    // whenever Super goes down, so no combination with Super reaches another program.
    icewm.takesFactoryKeys = {A::zone1,       A::zone2,       A::zone3,       A::zone4,           A::zone5,
                              A::zone6,       A::zone7,       A::zone8,       A::zone9,           A::leftHalf,
                              A::rightHalf,   A::bottomHalf,  A::nextDisplay, A::previousDisplay, A::extendZone1,
                              A::extendZone2, A::extendZone3, A::extendZone4, A::extendZone5,     A::extendZone6,
                              A::extendZone7, A::extendZone8, A::extendZone9, A::zoneLeft,        A::zoneRight,
                              A::zoneAbove,   A::zoneBelow};
    all.push_back(icewm);

    WindowManager jwm;
    jwm.name = "jwm";
    // Its title-bar binding asks for no key held: the program starts the move of a press with the trigger.
    jwm.command = {"jwm"};
    jwm.files = {{".jwmrc", "", "/etc/jwm/system.jwmrc", {{"<Tray[ >][\\s\\S]*?</Tray>", ""}}}};
    all.push_back(jwm);

    WindowManager fvwm3;
    fvwm3.name = "fvwm3";
    fvwm3.command = {"fvwm3"};
    fvwm3.files = {{".fvwm/config", fvwmConfig(""), "", {}}};
    fvwm3.switchesOnEdgeDrag = true;  // EdgeScroll to the next page
    // 1.0 leaves the panels' struts out of _NET_WORKAREA; 1.1 gives the whole desktop there
    // (with one desktop, nothing at all). The program goes by the struts on several monitors.
    fvwm3.workAreaHasStruts = false;
    fvwm3.edgeOff = {{".fvwm/config", fvwmConfig("EdgeScroll 0 0\n"), "", {}}};
    fvwm3.placesWhileResizing = false;  // other windows take their frames once the resize is over
    all.push_back(fvwm3);

    WindowManager wmaker;
    wmaker.name = "wmaker";
    // Its title-bar binding asks for no key held, and it takes no _NET_WM_MOVERESIZE: the program moves
    // the window of a press with the trigger itself.
    wmaker.command = {"wmaker", "--no-dock", "--no-clip", "--no-autolaunch"};
    wmaker.workAreaHasStruts = false;  // the whole screen, whatever the panel reserves
    wmaker.resizesByOutline = true;
    all.push_back(wmaker);

    return all;
}

}  // namespace

const std::vector<WindowManager>& windowManagers() {
    static const std::vector<WindowManager> all = make();
    return all;
}

const WindowManager* windowManager(const std::string& name) {
    for (const WindowManager& w : windowManagers())
        if (w.name == name) return &w;
    return nullptr;
}

std::string windowManagerNames() {
    std::string out;
    for (const WindowManager& w : windowManagers()) out += (out.empty() ? "" : ", ") + w.name;
    return out;
}

}  // namespace mavelorn::desktop
