// SPDX-License-Identifier: MIT
// The bridge inside KWin: mirrors windows, outputs, focus and moves to Mavelorn over D-Bus and
// carries out the placements it asks for. The program puts a line before this text that defines
// MAVELORN (its bus name, its pid, this run's token and the wake shortcut's name).
//
// KWin scripts offer no D-Bus methods of their own: every report is a call into the program, and
// the program wakes the bridge through a global shortcut without a key, whose handler asks the
// program for its queued commands and answers each one with its result.

var PATH = "/org/mavelorn/Bridge";
var IFACE = "org.mavelorn.Bridge";
var OVERLAY_CAPTION = "Mavelorn overlay";

// KWin 6 renamed the workspace's window calls and signals; 5.27 has the client ones.
var v6 = typeof workspace.windowList === "function";
var api = v6 ? 6 : 5;

function allWindows() {
    return v6 ? workspace.windowList() : workspace.clientList();
}
function activeWindow() {
    return v6 ? workspace.activeWindow : workspace.activeClient;
}
function setActiveWindow(w) {
    if (v6)
        workspace.activeWindow = w;
    else
        workspace.activeClient = w;
}

function send(report) {
    callDBus(MAVELORN.service, PATH, IFACE, "report", JSON.stringify(report));
}

// Connects to a signal where this KWin has it: versions rename and drop some (a missing one
// would stop the script).
function on(object, signal, handler) {
    var s = object[signal];
    if (s && typeof s.connect === "function") s.connect(handler);
}

function idOf(w) {
    return w ? String(w.internalId) : "";
}

function isOverlay(w) {
    return w.pid === MAVELORN.pid && w.caption === OVERLAY_CAPTION;
}

// Windows the program can place or has to know about: what the desktop shell draws (panels, the
// desktop, notifications, pop-ups) is left out.
function isReported(w) {
    if (!w || w.deleted || isOverlay(w)) return false;
    if (w.desktopWindow || w.dock || w.popupWindow || w.outline || w.tooltip || w.dndIcon) return false;
    if (w.popupMenu || w.dropdownMenu || w.comboBox || w.onScreenDisplay || w.notification) return false;
    if (w.criticalNotification || w.appletPopup) return false;
    return true;
}

function kindOf(w) {
    if (w.normalWindow) return "normal";
    if (w.dialog) return "dialog";
    if (w.utility || w.toolbar || w.menu) return "utility";
    if (w.splash) return "splash";
    return "other";
}

function onCurrentDesktop(w) {
    if (w.onAllDesktops) return true;
    if (v6) {
        var list = w.desktops || [];
        for (var i = 0; i < list.length; i++)
            if (list[i] === workspace.currentDesktop) return true;
        return false;
    }
    return w.desktop === workspace.currentDesktop;
}

function recordOf(w) {
    var g = w.frameGeometry;
    return {
        id: idOf(w),
        pid: w.pid,
        cls: String(w.resourceClass || ""),
        name: String(w.resourceName || ""),
        title: String(w.caption || ""),
        x: g.x, y: g.y, w: g.width, h: g.height,
        kind: kindOf(w),
        transient: !!w.transient,
        minimized: !!w.minimized,
        fullScreen: !!w.fullScreen,
        skipTaskbar: !!w.skipTaskbar,
        keepAbove: !!w.keepAbove,
        keepBelow: !!w.keepBelow,
        opacity: w.opacity,
        desk: onCurrentDesktop(w),
        // An Xwayland window's X ids (the client's and its frame's), by which scripts name it.
        xid: w.windowId || 0,
        frameXid: w.frameId || 0
    };
}

// --- outputs -------------------------------------------------------------------------------

function outputRecords() {
    var out = [];
    if (v6) {
        var screens = workspace.screens;
        for (var i = 0; i < screens.length; i++) {
            var s = screens[i];
            var g = s.geometry;
            var a = workspace.clientArea(KWin.MaximizeArea, s, workspace.currentDesktop);
            out.push({name: String(s.name), x: g.x, y: g.y, w: g.width, h: g.height,
                      ux: a.x, uy: a.y, uw: a.width, uh: a.height});
        }
    } else {
        for (var j = 0; j < workspace.numScreens; j++) {
            var f = workspace.clientArea(KWin.ScreenArea, j, workspace.currentDesktop);
            var u = workspace.clientArea(KWin.MaximizeArea, j, workspace.currentDesktop);
            out.push({name: String(j), x: f.x, y: f.y, w: f.width, h: f.height,
                      ux: u.x, uy: u.y, uw: u.width, uh: u.height});
        }
    }
    return out;
}

var lastOutputs = "";
function reportOutputs() {
    var list = outputRecords();
    var text = JSON.stringify(list);
    if (text === lastOutputs) return;
    lastOutputs = text;
    send({k: "outputs", outputs: list});
}

// --- stacking ------------------------------------------------------------------------------

function stackingIds() {
    var list;
    if (workspace.stackingOrder !== undefined) {
        list = workspace.stackingOrder.slice();
    } else {
        list = allWindows().slice();
        list.sort(function(a, b) { return a.stackingOrder - b.stackingOrder; });
    }
    var ids = [];
    for (var i = 0; i < list.length; i++)
        if (isReported(list[i])) ids.push(idOf(list[i]));
    return ids;  // bottom first
}

var lastStacking = "";
function reportStacking() {
    var ids = stackingIds();
    var text = ids.join(",");
    if (text === lastStacking) return;
    lastStacking = text;
    send({k: "stack", ids: ids});
}

// --- the overlay ---------------------------------------------------------------------------

var overlayRect = null;
var overlayWindow = null;
var beforeOverlay = null;

function giveFocusBack() {
    // Only while the overlay still has it: the user may have chosen a window meanwhile.
    var now = activeWindow();
    if (!now || !isOverlay(now)) return;
    if (beforeOverlay && !beforeOverlay.deleted) setActiveWindow(beforeOverlay);
}

// Runs f once KWin has finished what it is doing (a single-shot timer, where the script engine
// offers one), or at once.
function timerFor(f) {
    try {
        var t = new QTimer();
        t.singleShot = true;
        t.timeout.connect(f);
        return t;
    } catch (e) {
        return null;
    }
}
function later(timer, f) {
    if (timer)
        timer.start(0);
    else
        f();
}
var focusBack = timerFor(giveFocusBack);

// The usable areas read once KWin is done with what changed them: inside a window's signal (a
// panel that came, went or grew) KWin still has the old areas.
var outputsTimer = timerFor(reportOutputs);
function reportOutputsSoon() {
    later(outputsTimer, reportOutputs);
}

function placeOverlay() {
    var w = overlayWindow;
    if (!w || !overlayRect) return;
    var g = w.frameGeometry;
    if (g.x === overlayRect.x && g.y === overlayRect.y && g.width === overlayRect.w && g.height === overlayRect.h)
        return;
    w.frameGeometry = {x: overlayRect.x, y: overlayRect.y, width: overlayRect.w, height: overlayRect.h};
}

// Kept above every window, out of the task bar and the switcher, never holding the focus.
function adoptOverlay(w) {
    overlayWindow = w;
    w.keepAbove = true;
    w.skipTaskbar = true;
    w.skipPager = true;
    w.skipSwitcher = true;
    w.noBorder = true;
    on(w, "frameGeometryChanged", placeOverlay);
    placeOverlay();
}

// --- windows -------------------------------------------------------------------------------

var moving = null;  // the window the user moves with the pointer
var watched = {};

function reportWindow(w) {
    if (!isReported(w)) return;
    send({k: "win", w: recordOf(w)});
}

function onMoveStart(w) {
    if (!w.move) return;  // a resize
    moving = w;
    var c = workspace.cursorPos;
    send({k: "move", phase: "start", id: idOf(w), cx: c.x, cy: c.y});
}
function onMoveStep(w, g) {
    if (moving !== w) return;
    var c = workspace.cursorPos;
    send({k: "move", phase: "step", id: idOf(w), cx: c.x, cy: c.y, x: g.x, y: g.y, w: g.width, h: g.height});
}
function onMoveEnd(w) {
    if (moving !== w) {
        reportWindow(w);
        return;
    }
    moving = null;
    var c = workspace.cursorPos;
    var g = w.frameGeometry;
    send({k: "move", phase: "end", id: idOf(w), cx: c.x, cy: c.y, x: g.x, y: g.y, w: g.width, h: g.height});
}

// Placements waiting for a Wayland client to take its new size: answered at its next frame.
var awaiting = {};

function watch(w) {
    if (isOverlay(w)) {
        adoptOverlay(w);
        return;
    }
    var id = idOf(w);
    if (watched[id]) return;
    watched[id] = true;
    var changed = function() { reportWindow(w); };
    on(w, "frameGeometryChanged", function() {
        var pending = awaiting[id];
        if (pending) {
            delete awaiting[id];
            answer(pending, w);
        }
        if (moving !== w) reportWindow(w);
    });
    // KWin 6 tells of no change of a usable area, nor does 5.27 of a panel that grows: a panel
    // that grows, shrinks or moves changes them, and so may any window that keeps room for itself.
    on(w, "frameGeometryChanged", reportOutputsSoon);
    var states = ["captionChanged", "fullScreenChanged", "skipTaskbarChanged", "keepAboveChanged", "keepBelowChanged",
                  "opacityChanged", "desktopChanged", "desktopsChanged", "minimizedChanged", "windowClassChanged"];
    for (var i = 0; i < states.length; i++) on(w, states[i], changed);
    on(w, "stackingOrderChanged", reportStacking);
    if (v6) {
        on(w, "interactiveMoveResizeStarted", function() { onMoveStart(w); });
        on(w, "interactiveMoveResizeStepped", function(g) { onMoveStep(w, g); });
        on(w, "interactiveMoveResizeFinished", function() { onMoveEnd(w); });
    } else {
        on(w, "clientStartUserMovedResized", onMoveStart);
        on(w, "clientStepUserMovedResized", onMoveStep);
        on(w, "clientFinishUserMovedResized", onMoveEnd);
    }
}

function added(w) {
    watch(w);
    reportWindow(w);
    reportStacking();
    // A panel takes its room from the usable areas; under KWin 6 any window may have done so.
    if (w.dock || v6) reportOutputsSoon();
}

function removed(w) {
    if (w === overlayWindow) {
        overlayWindow = null;
        return;
    }
    if (w.dock || v6) reportOutputsSoon();
    var id = idOf(w);
    delete watched[id];
    delete awaiting[id];
    if (moving === w) moving = null;
    send({k: "gone", id: id});
    reportStacking();
}

function reportNoWindow() {
    send({k: "active", id: ""});
}
var noWindow = timerFor(reportNoWindow);

function activated(w) {
    // KWin may activate the overlay before it announces it (its first showing, a layout's flash
    // outside a drag): it is told by its caption, not by having been adopted already.
    if (w && isOverlay(w)) {
        if (w !== overlayWindow) adoptOverlay(w);
        if (noWindow) noWindow.stop();
        // The overlay never keeps the focus: the window that had it gets it back, once KWin is
        // done activating (an activation asked for inside this signal does not hold). For the
        // program the focus never left that window.
        later(focusBack, giveFocusBack);
        return;
    }
    // KWin passes through no window between two activations (around the overlay too): the
    // program hears of it only when it lasts, so that a key pressed meanwhile finds its window.
    if (!w) {
        later(noWindow, reportNoWindow);
        return;
    }
    if (noWindow) noWindow.stop();
    // KWin may activate a window before it announces it: the program hears of it first.
    if (w && !watched[idOf(w)]) {
        watch(w);
        reportWindow(w);
    }
    beforeOverlay = w;
    send({k: "active", id: idOf(w)});
}

// --- commands ------------------------------------------------------------------------------

function findWindow(id) {
    var list = allWindows();
    for (var i = 0; i < list.length; i++)
        if (idOf(list[i]) === id) return list[i];
    return null;
}

function answer(command, w) {
    var result = {seq: command.seq, ok: !!w};
    if (w) result.w = recordOf(w);
    callDBus(MAVELORN.service, PATH, IFACE, "done", JSON.stringify(result));
}

var registered = {};

function carryOut(command) {
    var op = command.op;
    if (op === "frame") {
        var w = findWindow(command.id);
        if (!w || !w.moveable && !w.resizeable) {
            answer(command, w);
            return;
        }
        // A maximised or full-screen window keeps its size until it leaves that state.
        if (w.fullScreen) w.fullScreen = false;
        if (w.setMaximize) w.setMaximize(false, false);
        var g = w.frameGeometry;
        var want = {x: command.x, y: command.y, width: command.w, height: command.h};
        w.frameGeometry = want;
        g = w.frameGeometry;
        var sameSize = g.width === want.width && g.height === want.height;
        if (sameSize || !command.wait) {
            answer(command, w);
        } else {
            // A Wayland client answers a new size in its next frame; the program bounds its wait.
            awaiting[command.id] = command;
        }
        return;
    }
    if (op === "shortcut") {
        if (!registered[command.name]) {
            registered[command.name] = true;
            var name = command.name;
            registerShortcut(name, command.text, "", function() { send({k: "key", name: name}); });
        }
        answer(command, null);
        return;
    }
    if (op === "overlay") {
        overlayRect = {x: command.x, y: command.y, w: command.w, h: command.h};
        placeOverlay();
        return;
    }
}

function take() {
    callDBus(MAVELORN.service, PATH, IFACE, "take", function(text) {
        var list;
        try {
            list = JSON.parse(text);
        } catch (e) {
            return;
        }
        for (var i = 0; i < list.length; i++) carryOut(list[i]);
    });
}

// --- start ---------------------------------------------------------------------------------

function hello() {
    var list = allWindows();
    var records = [];
    for (var i = 0; i < list.length; i++)
        if (isReported(list[i])) records.push(recordOf(list[i]));
    lastOutputs = JSON.stringify(outputRecords());
    lastStacking = stackingIds().join(",");
    var c = workspace.cursorPos;
    send({k: "hello", api: api, token: MAVELORN.token, windows: records, outputs: JSON.parse(lastOutputs),
          stack: lastStacking ? lastStacking.split(",") : [], active: idOf(activeWindow()), cx: c.x, cy: c.y});
}

var all = allWindows();
for (var n = 0; n < all.length; n++) watch(all[n]);
on(workspace, v6 ? "windowAdded" : "clientAdded", added);
on(workspace, v6 ? "windowRemoved" : "clientRemoved", removed);
on(workspace, v6 ? "windowActivated" : "clientActivated", activated);
// KWin 5 has signals for outputs coming, going and changing size and for any change of the
// usable areas (clientAreaChanged); KWin 6 has screensChanged and each output's geometryChanged,
// and the areas are read again whenever a window changes (see watch()).
var watchedOutputs = [];
function watchOutputs() {
    if (!v6) return;
    var screens = workspace.screens || [];
    for (var i = 0; i < screens.length; i++) {
        if (watchedOutputs.indexOf(screens[i]) >= 0) continue;
        watchedOutputs.push(screens[i]);
        on(screens[i], "geometryChanged", reportOutputsSoon);
    }
}
watchOutputs();
on(workspace, "screensChanged", function() {
    watchOutputs();
    reportOutputsSoon();
});
on(workspace, "numberScreensChanged", reportOutputsSoon);
on(workspace, "screenResized", reportOutputsSoon);
on(workspace, "virtualScreenGeometryChanged", reportOutputsSoon);
on(workspace, "currentDesktopChanged", function() {
    var list = allWindows();
    for (var i = 0; i < list.length; i++) reportWindow(list[i]);
    reportOutputs();
});
// Panels that come and go change the usable areas without touching the outputs.
on(workspace, "clientAreaChanged", reportOutputsSoon);
registerShortcut(MAVELORN.wake, "Mavelorn: deliver queued window commands (no key needed)", "", take);
hello();
