// SPDX-License-Identifier: MIT
// The bridge inside KWin: mirrors windows, outputs, focus and moves to Mavelorn over D-Bus and
// carries out the placements it asks for. The program puts a line before this text that defines
// MAVELORN (its bus name, its pid, this run's token and the wake shortcut's name).
//
// KWin scripts offer no D-Bus methods of their own: every report is a call into the program, and
// the program wakes the bridge through a global shortcut without a key, whose handler asks the
// program for its queued commands and answers each one with its result. A press of one of the
// program's shortcuts is a call whose answer holds the commands the program decided on.

var PATH = "/org/mavelorn/Bridge";
var ANSWERS = PATH + "/Answers";  // fetching and answering commands, while the program waits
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

// Windows the program can place or has to know about: panels and the desktop, which cover what
// lies under them, are reported; what comes and goes with a moment's use (notifications,
// pop-ups, tooltips) is left out.
function isReported(w) {
    if (!w || w.deleted || isOverlay(w)) return false;
    if (w.popupWindow || w.outline || w.tooltip || w.dndIcon) return false;
    if (w.popupMenu || w.dropdownMenu || w.comboBox || w.onScreenDisplay || w.notification) return false;
    if (w.criticalNotification || w.appletPopup) return false;
    return true;
}

// KWin's window types as the program names them.
function kindOf(w) {
    if (w.desktopWindow) return "desktop";
    if (w.dock) return "dock";
    if (w.dialog) return "dialog";
    if (w.utility || w.toolbar) return "utility";
    if (w.menu) return "menu";
    if (w.splash) return "splash";
    return "normal";
}

// KWin 6 tells a window's maximisation itself; 5.27 only tells its changes, kept here.
var maximized = {};
function isMaximized(w) {
    if (w.maximizeMode !== undefined) return w.maximizeMode === 3;  // both directions
    return !!maximized[idOf(w)];
}

// The size hints in terms of the frame: KWin gives the client's minimum size, and for X11
// windows the steps they grow in (a terminal's cells).
function hintsOf(w, g, r) {
    var inner = w.clientGeometry || w.bufferGeometry;
    var decoW = inner ? Math.max(0, g.width - inner.width) : 0;
    var decoH = inner ? Math.max(0, g.height - inner.height) : 0;
    var min = w.minSize;
    if (min && min.width > 0) r.minW = min.width + decoW;
    if (min && min.height > 0) r.minH = min.height + decoH;
    var unit = w.basicUnit;
    if (unit && unit.width > 1) {
        r.incW = unit.width;
        r.baseW = g.width % unit.width;
    }
    if (unit && unit.height > 1) {
        r.incH = unit.height;
        r.baseH = g.height % unit.height;
    }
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
    var r = {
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
        maximized: isMaximized(w),
        skipTaskbar: !!w.skipTaskbar,
        keepAbove: !!w.keepAbove,
        keepBelow: !!w.keepBelow,
        opacity: w.opacity,
        desk: onCurrentDesktop(w),
        // An Xwayland window's X ids (the client's and its frame's), by which scripts name it.
        xid: w.windowId || 0,
        frameXid: w.frameId || 0
    };
    hintsOf(w, g, r);
    return r;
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

// The whole order goes with each report: changes that come together (a program that maps many
// windows at once) are told once, when KWin is done with them.
var stackingDue = timerFor(reportStacking);
function stackingChanged() {
    later(stackingDue, reportStacking);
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
    if (!w.move && !w.resize) return;
    moving = w;
    var c = workspace.cursorPos;
    send({k: "move", phase: "start", op: w.move ? "move" : "resize", id: idOf(w), cx: c.x, cy: c.y});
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

// Placements waiting for the window to take its frame, by window: {command, expected, skips}.
var awaiting = {};
// The window whose frame is being set: what KWin reports while it is set is not the answer yet.
var assigning = null;

function sameFrame(g, f) {
    return g.x === f.x && g.y === f.y && g.width === f.width && g.height === f.height;
}

// Answers the placement the window was waiting for; false when there was none, or this is not
// its answer yet.
function frameChanged(w) {
    var id = idOf(w);
    var pending = awaiting[id];
    if (!pending) return false;
    // The restored size of a window that left its maximisation comes first: not the answer.
    if (pending.skips > 0 && !sameFrame(w.frameGeometry, pending.expected)) {
        pending.skips--;
        return false;
    }
    delete awaiting[id];
    answer(pending.command, w);
    return true;
}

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
        // While its frame is set, the answer or the change after it tells; an answer carries
        // the window's record, and a move's steps its frame.
        if (assigning === w || frameChanged(w)) return;
        if (moving !== w) reportWindow(w);
    });
    // KWin 6 tells of no change of a usable area, nor does 5.27 of a panel that grows: a panel
    // that grows, shrinks or moves changes them, and so may any window that keeps room for itself.
    on(w, "frameGeometryChanged", reportOutputsSoon);
    var states = ["captionChanged", "fullScreenChanged", "skipTaskbarChanged", "keepAboveChanged", "keepBelowChanged",
                  "opacityChanged", "desktopChanged", "desktopsChanged", "minimizedChanged", "windowClassChanged",
                  "maximizedChanged", "minSizeChanged"];
    for (var i = 0; i < states.length; i++) on(w, states[i], changed);
    on(w, "stackingOrderChanged", stackingChanged);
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
    stackingChanged();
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
    delete maximized[id];
    if (moving === w) moving = null;
    send({k: "gone", id: id});
    stackingChanged();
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
    callDBus(MAVELORN.service, ANSWERS, IFACE, "done", JSON.stringify(result));
}

var registered = {};

function remainder(a, b) {
    return ((a % b) + b) % b;
}

// The frame KWin gives a window asked for want: a window that cannot be resized keeps its size,
// and an X11 window with size steps the nearest smaller size that keeps the remainder it has now.
function expectedFrame(w, want) {
    var g = w.frameGeometry;
    var e = {x: want.x, y: want.y, width: want.width, height: want.height};
    if (!w.resizeable) {
        e.width = g.width;
        e.height = g.height;
        return e;
    }
    var unit = w.basicUnit;
    if (unit && unit.width > 1) e.width -= remainder(want.width - g.width, unit.width);
    if (unit && unit.height > 1) e.height -= remainder(want.height - g.height, unit.height);
    return e;
}

// One placement: a maximised or full-screen window is restored first (it keeps its size while in
// that state), then the whole frame is set at once. Answered once the window has the frame: at
// once where KWin sets it here and now (moves, X11 windows), else when it next changes (a Wayland
// client takes a new size in its next frame).
function setFrame(w, command) {
    var restored = false;
    if (w.fullScreen) {
        w.fullScreen = false;
        restored = true;
    }
    if (isMaximized(w) && w.setMaximize) {
        w.setMaximize(false, false);
        restored = true;
    }
    var want = {x: command.x, y: command.y, width: command.w, height: command.h};
    var expected = expectedFrame(w, want);
    assigning = w;
    w.frameGeometry = want;
    assigning = null;
    if (sameFrame(w.frameGeometry, expected) || !w.moveable && !w.resizeable) {
        answer(command, w);
        return;
    }
    awaiting[idOf(w)] = {command: command, expected: expected, skips: restored ? 1 : 0};
}

function carryOut(command) {
    var op = command.op;
    if (op === "frame") {
        var w = findWindow(command.id);
        // A frame asked for in passing (a step of a resize) is set and not answered: the window
        // reports its frame as it takes it.
        if (command.passing) {
            if (w) w.frameGeometry = {x: command.x, y: command.y, width: command.w, height: command.h};
            return;
        }
        if (!w) {
            answer(command, null);
            return;
        }
        setFrame(w, command);
        return;
    }
    if (op === "activate") {
        var a = findWindow(command.id);
        if (a) {
            if (a.minimized) a.minimized = false;
            setActiveWindow(a);
        }
        answer(command, a);
        return;
    }
    if (op === "shortcut") {
        if (!registered[command.name]) {
            registered[command.name] = true;
            var name = command.name;
            registerShortcut(name, command.text, "", function() { press(name); });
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

function carryOutAll(text) {
    var list;
    try {
        list = JSON.parse(text);
    } catch (e) {
        return;
    }
    for (var i = 0; i < list.length; i++) carryOut(list[i]);
}

function take() {
    callDBus(MAVELORN.service, ANSWERS, IFACE, "take", carryOutAll);
}

// A press of one of the program's shortcuts: one exchange. The program knows the focused window
// and its frame from the reports before it, and answers with the commands for what it decided.
function press(name) {
    callDBus(MAVELORN.service, PATH, IFACE, "press", name, carryOutAll);
}

// --- start ---------------------------------------------------------------------------------

// The workspace shown, counted from 0: KWin 5 numbers its desktops from 1, KWin 6 lists them.
function desktopIndex() {
    if (v6) return (workspace.desktops || []).indexOf(workspace.currentDesktop);
    return workspace.currentDesktop - 1;
}

function hello() {
    var list = allWindows();
    var records = [];
    for (var i = 0; i < list.length; i++)
        if (isReported(list[i])) records.push(recordOf(list[i]));
    lastOutputs = JSON.stringify(outputRecords());
    lastStacking = stackingIds().join(",");
    var c = workspace.cursorPos;
    send({k: "hello", api: api, token: MAVELORN.token, windows: records, outputs: JSON.parse(lastOutputs),
          stack: lastStacking ? lastStacking.split(",") : [], active: idOf(activeWindow()), cx: c.x, cy: c.y,
          desk: desktopIndex()});
}

var all = allWindows();
for (var n = 0; n < all.length; n++) watch(all[n]);
on(workspace, v6 ? "windowAdded" : "clientAdded", added);
on(workspace, v6 ? "windowRemoved" : "clientRemoved", removed);
on(workspace, v6 ? "windowActivated" : "clientActivated", activated);
on(workspace, "clientMaximizeSet", function(w, h, v) {
    maximized[idOf(w)] = h && v;
    reportWindow(w);
});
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
    send({k: "desktop", n: desktopIndex()});
});
// Panels that come and go change the usable areas without touching the outputs.
on(workspace, "clientAreaChanged", reportOutputsSoon);
registerShortcut(MAVELORN.wake, "Mavelorn: deliver queued window commands (no key needed)", "", take);
hello();
