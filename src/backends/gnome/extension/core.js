// SPDX-License-Identifier: MIT
// The extension's service inside GNOME Shell: the org.mavelorn.Shell1 interface on the session bus.
//
// One source for both forms of the extension: it imports nothing and gets the shell's modules
// from the entry file, since GNOME 43 and 44 load extensions as scripts and 45 and later as ES
// modules. The build appends the ES export for the newer form.

const BUS_NAME = 'org.mavelorn.Shell';
const OBJECT_PATH = '/org/mavelorn/Shell';
const INTERFACE_VERSION = 1;
// How long SetFrame waits for the window to take its frame, and how long a window that moved
// or resized must stay still to count as settled short of the frame asked for.
const SETTLE_BOUND_MS = 250;
const SETTLE_QUIET_MS = 40;
// How often a window that kept its size is asked again within the bound.
const SETTLE_ASKS = 2;

const ERROR_INVALID = 'org.freedesktop.DBus.Error.InvalidArgs';
const ERROR_NO_WINDOW = 'org.mavelorn.Shell1.Error.NoSuchWindow';
const ERROR_FAILED = 'org.mavelorn.Shell1.Error.Failed';

// docs/org.mavelorn.Shell1.xml, put in by the build: the interface is written once.
const INTERFACE_XML = String.raw`@MAVELORN_SHELL_INTERFACE@`;

// Our modifier bits on the bus, the same on every generation of the shell.
const MOD_SHIFT = 1 << 0, MOD_CONTROL = 1 << 1, MOD_ALT = 1 << 2, MOD_SUPER = 1 << 3;
const MOD_BUTTON1 = 1 << 8, MOD_BUTTON2 = 1 << 9, MOD_BUTTON3 = 1 << 10;
const MOD_KEYS = MOD_SHIFT | MOD_CONTROL | MOD_ALT | MOD_SUPER;

const ACCELERATOR_PATTERN = /^(<[A-Za-z0-9_]+>)*[A-Za-z0-9_]+$/;
const COLOR_PATTERN = /^#[0-9a-fA-F]{6}$/;

class RequestError extends Error {
    constructor(name, message) {
        super(message);
        this.dbusName = name;
    }
}

function invalid(message) {
    return new RequestError(ERROR_INVALID, message);
}

// A D-Bus value unpacked all the way down (GJS leaves variants inside dictionaries packed).
function plain(value) {
    if (value && typeof value.recursiveUnpack === 'function')
        return value.recursiveUnpack();
    return value;
}

function isInt32(n) {
    return Number.isInteger(n) && n >= -2147483648 && n <= 2147483647;
}

function rectTuple(r) {
    return [r.x, r.y, r.width, r.height];
}

class Service {
    constructor(deps) {
        this._d = deps;
        this._signals = [];        // [object, handler id] of everything we connected to
        this._windowSignals = new Map(); // window id -> [[object, handler id]]
        this._owners = new Map();  // caller's unique name -> watch id
        this._grabs = new Map();   // accelerator -> {action, owner}
        this._overlay = null;      // {owner, box, items: [{actor, label}]}
        this._menu = null;         // {owner, button}
        this._grabOp = null;       // {window, handlers, modifiers, sampler}
        this._placing = new Set(); // the finishers of SetFrame calls still waiting
        this._exported = null;
        this._nameId = 0;
    }

    enable() {
        const {Gio} = this._d;
        this._exported = Gio.DBusExportedObject.wrapJSObject(INTERFACE_XML, this._methods());
        this._exported.export(Gio.DBus.session, OBJECT_PATH);
        this._nameId = Gio.bus_own_name_on_connection(Gio.DBus.session, BUS_NAME,
            Gio.BusNameOwnerFlags.NONE, null, null);
        this._watchShell();
    }

    disable() {
        const {Gio} = this._d;
        // Waiting placements answer now, with the frame their window has.
        for (const finish of [...this._placing])
            finish(false);
        this._endGrabOp();
        this._dropAll();
        for (const id of this._owners.values())
            Gio.bus_unwatch_name(id);
        this._owners.clear();
        for (const list of this._windowSignals.values())
            this._disconnectAll(list);
        this._windowSignals.clear();
        this._disconnectAll(this._signals);
        if (this._nameId) {
            Gio.bus_unown_name(this._nameId);
            this._nameId = 0;
        }
        if (this._exported) {
            this._exported.unexport();
            this._exported = null;
        }
    }

    // --- the methods on the bus -------------------------------------------------------------

    _methods() {
        const service = this;
        // Each method gets its arguments unpacked and the invocation; whatever goes wrong in it
        // becomes a D-Bus error for the caller and never an exception inside the shell.
        const wrap = fn => (params, invocation) => {
            try {
                fn.call(service, params, invocation);
            } catch (e) {
                const name = e instanceof RequestError ? e.dbusName : ERROR_FAILED;
                invocation.return_dbus_error(name, e.message || String(e));
            }
        };
        const reply = (signature, fn) => wrap((params, invocation) => {
            const out = fn.call(service, params, invocation);
            invocation.return_value(signature ? new service._d.GLib.Variant(signature, out) : null);
        });
        return {
            GetVersionAsync: reply('(uss)', () => [INTERFACE_VERSION, this._d.shellVersion, this._d.extensionVersion]),
            ListWindowsAsync: reply('(aa{sv})', () => [this._frontToBack(this._managedWindows()).map(w => this._facts(w))]),
            GetWindowAsync: reply('(a{sv})', ([id]) => [this._facts(this._window(id))]),
            GetFocusAsync: reply('(t)', () => [this._d.global.display.focus_window?.get_id() ?? 0]),
            GetStackingAsync: reply('(at)', () => [this._currentStack().map(w => w.get_id())]),
            WindowAtAsync: reply('(t)', ([x, y]) => [this._windowAt(x, y)]),
            ListMonitorsAsync: wrap(this._listMonitors),
            GetWorkspacesAsync: reply('(ii)', () => {
                const wm = this._d.global.workspace_manager;
                return [wm.get_n_workspaces(), wm.get_active_workspace_index()];
            }),
            SetFrameAsync: wrap(this._setFrame),
            ActivateAsync: reply(null, ([id]) => {
                const w = this._window(id);
                this._d.Main.activateWindow(w);
                // A window that already has the focus is not raised by activating it.
                w.raise();
            }),
            GrabAcceleratorAsync: reply('(b)', ([accel], invocation) => [this._grab(accel, invocation.get_sender())]),
            UngrabAcceleratorAsync: reply('(b)', ([accel], invocation) => [this._ungrab(accel, invocation.get_sender())]),
            ShowOverlayAsync: reply(null, ([monitor, items, style], invocation) => {
                this._showOverlay(monitor, items, style, invocation.get_sender());
            }),
            HideOverlayAsync: reply(null, () => this._hideOverlay()),
            SetMenuAsync: reply(null, ([icon, rows], invocation) => {
                this._setMenu(icon, rows, invocation.get_sender());
            }),
            RemoveMenuAsync: reply(null, () => this._removeMenu()),
        };
    }

    _emit(name, signature, args) {
        if (!this._exported)
            return;
        const {GLib} = this._d;
        this._exported.emit_signal(name, signature ? new GLib.Variant(signature, args) : null);
    }

    // --- windows ----------------------------------------------------------------------------

    _managedWindows() {
        return this._d.global.get_window_actors()
            .map(a => a.meta_window)
            .filter(w => w && !w.is_override_redirect());
    }

    _frontToBack(windows) {
        return this._d.global.display.sort_windows_by_stacking(windows).reverse();
    }

    _currentStack() {
        const ws = this._d.global.workspace_manager.get_active_workspace();
        return this._frontToBack(this._managedWindows().filter(w => w.located_on_workspace(ws)));
    }

    _window(id) {
        if (!Number.isSafeInteger(id))
            throw invalid(`window id ${id} is out of range`);
        const w = this._managedWindows().find(m => m.get_id() === id);
        if (!w)
            throw new RequestError(ERROR_NO_WINDOW, `no window ${id}`);
        return w;
    }

    _windowAt(x, y) {
        for (const w of this._currentStack()) {
            if (w.minimized || !w.showing_on_its_workspace())
                continue;
            const r = w.get_frame_rect();
            if (x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height)
                return w.get_id();
        }
        return 0;
    }

    _maximized(w) {
        // Properties on every generation; get_maximized() went away in newer mutters.
        return [!!w.maximized_horizontally, !!w.maximized_vertically];
    }

    _kind(w) {
        const {Meta} = this._d;
        const type = w.get_window_type();
        const name = Object.keys(Meta.WindowType).find(k => Meta.WindowType[k] === type);
        return name ? name.toLowerCase().replace(/_/g, '-') : 'unknown';
    }

    // The X window id of an Xwayland window: mutter's description of an X window is its id in hex.
    _xid(w) {
        const {Meta} = this._d;
        if (w.get_client_type() !== Meta.WindowClientType.X11)
            return 0;
        if (typeof w.get_xwindow === 'function')
            return w.get_xwindow();
        const m = /^0x([0-9a-fA-F]+)/.exec(w.get_description() || '');
        return m ? parseInt(m[1], 16) : 0;
    }

    _facts(w) {
        const {GLib, Meta, global} = this._d;
        const v = (sig, value) => new GLib.Variant(sig, value);
        const [maxH, maxV] = this._maximized(w);
        const ws = w.get_workspace();
        const transient = w.get_transient_for();
        const x11 = w.get_client_type() === Meta.WindowClientType.X11;
        return {
            'id': v('t', w.get_id()),
            'wm-class': v('s', w.get_wm_class() || ''),
            'wm-class-instance': v('s', w.get_wm_class_instance() || ''),
            'app-id': v('s', (w.get_gtk_application_id?.() || w.get_sandboxed_app_id?.()) ?? ''),
            'pid': v('i', w.get_pid()),
            'title': v('s', w.get_title() || ''),
            'kind': v('s', this._kind(w)),
            'transient-for': v('t', transient ? transient.get_id() : 0),
            'minimized': v('b', !!w.minimized),
            'fullscreen': v('b', w.is_fullscreen()),
            'maximized-horizontally': v('b', maxH),
            'maximized-vertically': v('b', maxV),
            'frame': v('(iiii)', rectTuple(w.get_frame_rect())),
            'movable': v('b', w.allows_move()),
            'resizable': v('b', w.allows_resize()),
            'client': v('s', x11 ? 'x11' : 'wayland'),
            'xid': v('t', this._xid(w)),
            'monitor': v('i', w.get_monitor()),
            'workspace': v('i', w.is_on_all_workspaces() || !ws ? -1 : ws.index()),
            'focused': v('b', global.display.focus_window === w),
            'skip-taskbar': v('b', w.is_skip_taskbar()),
        };
    }

    // --- monitors ---------------------------------------------------------------------------

    // The shell knows each monitor's place; mutter's display configuration knows its connector.
    _listMonitors(_params, invocation) {
        const {Gio, GLib, Main, global} = this._d;
        const monitors = Main.layoutManager.monitors.map(m => ({
            index: m.index, x: m.x, y: m.y, width: m.width, height: m.height, scale: m.geometry_scale,
        }));
        const primary = Main.layoutManager.primaryIndex;
        const answer = connectors => {
            const ws = global.workspace_manager.get_active_workspace();
            const v = (sig, value) => new GLib.Variant(sig, value);
            const out = monitors.map(m => ({
                'index': v('i', m.index),
                'connector': v('s', connectors.get(`${m.x},${m.y}`) || ''),
                'geometry': v('(iiii)', [m.x, m.y, m.width, m.height]),
                'work-area': v('(iiii)', rectTuple(ws.get_work_area_for_monitor(m.index))),
                'primary': v('b', m.index === primary),
                'scale': v('d', m.scale),
            }));
            invocation.return_value(new GLib.Variant('(aa{sv})', [out]));
        };
        Gio.DBus.session.call('org.gnome.Mutter.DisplayConfig', '/org/gnome/Mutter/DisplayConfig',
            'org.gnome.Mutter.DisplayConfig', 'GetCurrentState', null, null,
            Gio.DBusCallFlags.NONE, 1000, null, (conn, result) => {
                const connectors = new Map();
                try {
                    const state = conn.call_finish(result).deepUnpack();
                    // (serial, monitors, logical monitors (x, y, scale, transform, primary, [(connector, …)], props), props)
                    for (const logical of state[2]) {
                        const [x, y, , , , heads] = logical;
                        if (heads.length > 0)
                            connectors.set(`${x},${y}`, heads.map(h => h[0]).join('+'));
                    }
                } catch (e) {
                    // Without mutter's answer the monitors are still told, without connectors.
                }
                try {
                    answer(connectors);
                } catch (e) {
                    invocation.return_dbus_error(ERROR_FAILED, e.message || String(e));
                }
            });
    }

    // --- placing ----------------------------------------------------------------------------

    _setFrame([id, x, y, width, height], invocation) {
        const {GLib, Meta} = this._d;
        const w = this._window(id);
        if (![x, y, width, height].every(isInt32) || width <= 0 || height <= 0)
            throw invalid(`bad frame ${x},${y} ${width}x${height}`);
        if (w.is_fullscreen())
            w.unmake_fullscreen();
        const [maxH, maxV] = this._maximized(w);
        if (maxH || maxV) {
            // GNOME 51's mutter unmaximizes without flags (set_unmaximize_flags() came with it).
            if (typeof w.set_unmaximize_flags === 'function')
                w.unmaximize();
            else
                w.unmaximize(Meta.MaximizeFlags.BOTH);
        }
        const want = [x, y, width, height];
        const same = r => r[0] === want[0] && r[1] === want[1] && r[2] === want[2] && r[3] === want[3];
        let handlers = [];
        let bound = 0, quiet = 0, asks = 0, movedAgain = false, done = false;
        const finish = settled => {
            if (done)
                return;
            done = true;
            this._placing.delete(finish);
            for (const h of handlers)
                w.disconnect(h);
            handlers = [];
            if (bound)
                GLib.source_remove(bound);
            if (quiet)
                GLib.source_remove(quiet);
            bound = quiet = 0;
            let frame = want;
            try {
                frame = rectTuple(w.get_frame_rect());
            } catch (e) {
                settled = false; // the window went meanwhile
            }
            invocation.return_value(new GLib.Variant('((iiii)b)', [frame, settled]));
        };
        const again = () => {
            if (same(rectTuple(w.get_frame_rect())))
                finish(true);
            else
                quiet = GLib.timeout_add(GLib.PRIORITY_DEFAULT, SETTLE_QUIET_MS, onQuiet);
        };
        const onQuiet = () => {
            quiet = 0;
            const r = rectTuple(w.get_frame_rect());
            if (same(r)) {
                finish(true);
            } else if (asks < SETTLE_ASKS && (r[2] !== width || r[3] !== height)) {
                // A window that has only just come may take the position and keep its size: it
                // is asked again (a window that sizes in steps answers with the same size).
                asks++;
                w.move_resize_frame(true, x, y, width, height);
                again();
            } else if (!movedAgain && (r[0] !== x || r[1] !== y)) {
                // A window that sizes in steps takes the size it can and drops the position.
                movedAgain = true;
                w.move_frame(true, x, y);
                again();
            } else {
                finish(true);
            }
            return GLib.SOURCE_REMOVE;
        };
        const onChange = () => {
            if (same(rectTuple(w.get_frame_rect()))) {
                finish(true);
                return;
            }
            if (quiet)
                GLib.source_remove(quiet);
            quiet = GLib.timeout_add(GLib.PRIORITY_DEFAULT, SETTLE_QUIET_MS, onQuiet);
        };
        this._placing.add(finish);
        handlers.push(w.connect('position-changed', onChange));
        handlers.push(w.connect('size-changed', onChange));
        handlers.push(w.connect('unmanaged', () => finish(false)));
        bound = GLib.timeout_add(GLib.PRIORITY_DEFAULT, SETTLE_BOUND_MS, () => {
            bound = 0;
            finish(false);
            return GLib.SOURCE_REMOVE;
        });
        w.move_resize_frame(true, x, y, width, height);
        if (same(rectTuple(w.get_frame_rect())))
            finish(true);
        else if (!quiet)
            // A window that does not move at all is asked again too.
            quiet = GLib.timeout_add(GLib.PRIORITY_DEFAULT, 3 * SETTLE_QUIET_MS, onQuiet);
    }

    // --- key grabs --------------------------------------------------------------------------

    _grab(accelerator, owner) {
        const {Main, Meta, Shell, global} = this._d;
        if (!ACCELERATOR_PATTERN.test(accelerator))
            throw invalid(`bad accelerator "${accelerator}"`);
        const held = this._grabs.get(accelerator);
        if (held)
            return held.owner === owner;
        // Mutter refuses (action 0) a combination that it or the shell binds already, or that
        // names no key.
        const action = global.display.grab_accelerator(accelerator, Meta.KeyBindingFlags.NONE);
        if (!action)
            return false;
        Main.wm.allowKeybinding(Meta.external_binding_name_for_action(action), Shell.ActionMode.NORMAL);
        this._grabs.set(accelerator, {action, owner});
        this._watchOwner(owner);
        return true;
    }

    _ungrab(accelerator, owner) {
        const held = this._grabs.get(accelerator);
        if (!held || held.owner !== owner)
            return false;
        this._release(accelerator);
        return true;
    }

    _release(accelerator) {
        const {Main, Meta, Shell, global} = this._d;
        const held = this._grabs.get(accelerator);
        this._grabs.delete(accelerator);
        Main.wm.allowKeybinding(Meta.external_binding_name_for_action(held.action), Shell.ActionMode.NONE);
        global.display.ungrab_accelerator(held.action);
    }

    _onAccelerator(action, timestamp) {
        for (const [accelerator, held] of this._grabs) {
            if (held.action === action)
                this._emit('AcceleratorActivated', '(su)', [accelerator, timestamp >>> 0]);
        }
    }

    // --- interactive moves and resizes ------------------------------------------------------

    _modifiers() {
        const {Clutter, global} = this._d;
        let [px, py, mask] = global.get_pointer();
        // The keyboard's own state as well: where the pointer and the keyboard are separate
        // devices (remote input), a button's event may carry no keys although they are held.
        const keymap = this._seat().get_keymap();
        if (keymap && typeof keymap.get_modifier_state === 'function')
            mask |= keymap.get_modifier_state();
        const M = Clutter.ModifierType;
        let mods = 0;
        if (mask & M.SHIFT_MASK) mods |= MOD_SHIFT;
        if (mask & M.CONTROL_MASK) mods |= MOD_CONTROL;
        if (mask & M.MOD1_MASK) mods |= MOD_ALT;
        if (mask & (M.MOD4_MASK | M.SUPER_MASK)) mods |= MOD_SUPER;
        if (mask & M.BUTTON1_MASK) mods |= MOD_BUTTON1;
        if (mask & M.BUTTON2_MASK) mods |= MOD_BUTTON2;
        if (mask & M.BUTTON3_MASK) mods |= MOD_BUTTON3;
        return [[px, py], mods];
    }

    // The held keys during a grab. The readings taken once the button is up may carry no keys
    // although they are still held (GNOME 51 with remote input): the keys then stay as they were
    // at the release, so the drop lands where the user aimed.
    _grabModifiers(g) {
        const [pointer, mods] = this._modifiers();
        if ((g.modifiers & MOD_BUTTON1) && !(mods & MOD_BUTTON1))
            g.keysAtRelease = g.modifiers & MOD_KEYS;
        // From the release to the grab's end the keys are those held at the release.
        if (g.keysAtRelease !== undefined)
            return [pointer, (mods & ~MOD_KEYS) | g.keysAtRelease];
        return [pointer, mods];
    }

    // The grab's kind in words: "move", "resize-ne", "keyboard-move", "keyboard-resize", …
    _opName(op) {
        const G = this._d.Meta.GrabOp;
        const base = G.WINDOW_BASE;
        const keyboardBit = G.KEYBOARD_MOVING & ~base;
        const unknownEdgeBit = G.KEYBOARD_RESIZING_UNKNOWN & ~G.KEYBOARD_MOVING;
        let edges = '';
        for (const [name, value] of [['n', G.RESIZING_N], ['s', G.RESIZING_S], ['e', G.RESIZING_E], ['w', G.RESIZING_W]]) {
            if (op & (value & ~base))
                edges += name;
        }
        const prefix = op & keyboardBit ? 'keyboard-' : '';
        if (edges)
            return `${prefix}resize-${edges}`;
        return op & unknownEdgeBit ? `${prefix}resize` : `${prefix}move`;
    }

    _cursorTracker() {
        const {Meta, global} = this._d;
        if (typeof global.backend?.get_cursor_tracker === 'function')
            return global.backend.get_cursor_tracker();
        return Meta.CursorTracker.get_for_display(global.display);
    }

    _beginGrabOp(window, op) {
        const {GLib, Meta} = this._d;
        // Only grabs of a window; a press on a frame button or a Wayland popup's grab is none.
        if (!(window instanceof Meta.Window) || typeof op !== 'number' || (op & 0xff) !== Meta.GrabOp.WINDOW_BASE)
            return;
        this._endGrabOp();
        const [pointer, modifiers] = this._modifiers();
        const id = window.get_id();
        let last = '';
        // A step whenever the pointer, the held keys or the frame changed since the last one.
        const step = () => {
            if (!this._grabOp)
                return;
            const [p, mods] = this._grabModifiers(this._grabOp);
            const frame = rectTuple(window.get_frame_rect());
            const key = `${p} ${mods} ${frame}`;
            if (key === last)
                return;
            last = key;
            if (mods !== this._grabOp.modifiers) {
                this._grabOp.modifiers = mods;
                this._emit('GrabOpModifiers', '(t(ii)u)', [id, p, mods]);
            }
            this._emit('GrabOpStep', '(t(ii)u(iiii))', [id, p, mods, frame]);
        };
        const tracker = this._cursorTracker();
        this._grabOp = {
            window,
            modifiers,
            handlers: [[window, window.connect('position-changed', step)], [window, window.connect('size-changed', step)],
                [tracker, tracker.connect('position-invalidated', step)]],
            // Until GNOME 51 the seat's keymap tells no change of Shift, Ctrl, Alt or Super, and
            // a key held during a grab reaches no event filter: while a grab lasts, and only
            // then, the held keys are looked at every few frames.
            sampler: GLib.timeout_add(GLib.PRIORITY_DEFAULT, 50, () => {
                this._onModifierState();
                return GLib.SOURCE_CONTINUE;
            }),
        };
        last = `${pointer} ${modifiers} ${rectTuple(window.get_frame_rect())}`;
        this._emit('GrabOpBegin', '(ts(ii)u(iiii))',
            [id, this._opName(op), pointer, modifiers, rectTuple(window.get_frame_rect())]);
    }

    _onModifierState() {
        if (!this._grabOp)
            return;
        const [pointer, mods] = this._grabModifiers(this._grabOp);
        if (mods === this._grabOp.modifiers)
            return;
        this._grabOp.modifiers = mods;
        this._emit('GrabOpModifiers', '(t(ii)u)', [this._grabOp.window.get_id(), pointer, mods]);
    }

    _endGrabOp(window) {
        const g = this._grabOp;
        if (!g || (window && window !== g.window))
            return;
        this._grabOp = null;
        for (const [object, h] of g.handlers)
            object.disconnect(h);
        this._d.GLib.source_remove(g.sampler);
        let frame = [0, 0, 0, 0];
        try {
            frame = rectTuple(g.window.get_frame_rect());
        } catch (e) {
            // the window is gone
        }
        const [pointer, mods] = this._grabModifiers(g);
        this._emit('GrabOpEnd', '(t(ii)u(iiii))', [g.window.get_id(), pointer, mods, frame]);
    }

    // --- the overlay ------------------------------------------------------------------------

    // The desktop's accent where it names one (GNOME 47 and later), else Adwaita's blue.
    _accent() {
        const {Gio} = this._d;
        const named = {blue: '#3584e4', teal: '#2190a4', green: '#3a944a', yellow: '#c88800', orange: '#ed5b00',
            red: '#e62d42', pink: '#d56199', purple: '#9141ac', slate: '#6f8396'};
        try {
            const source = Gio.SettingsSchemaSource.get_default();
            const schema = source && source.lookup('org.gnome.desktop.interface', true);
            if (schema && schema.has_key('accent-color')) {
                const name = new Gio.Settings({settings_schema: schema}).get_string('accent-color');
                if (named[name])
                    return named[name];
            }
        } catch (e) {
            // No such schema: the factory colour.
        }
        return named.blue;
    }

    _showOverlay(monitor, items, style, owner) {
        const {Main, St, Clutter} = this._d;
        const monitors = Main.layoutManager.monitors;
        if (!isInt32(monitor) || monitor < 0 || monitor >= monitors.length)
            throw invalid(`no monitor ${monitor}`);
        const s = {};
        for (const [key, value] of Object.entries(style))
            s[key] = plain(value);
        const color = (key, fallback) => {
            const c = s[key] ?? fallback;
            if (typeof c !== 'string' || !COLOR_PATTERN.test(c))
                throw invalid(`${key} must be #rrggbb`);
            return c;
        };
        const accent = (s['zone-color'] === undefined || s['highlight-color'] === undefined) ? this._accent() : null;
        const zone = color('zone-color', accent);
        const lit = color('highlight-color', accent);
        const opacity = s['opacity'] ?? 1;
        if (typeof opacity !== 'number' || !(opacity >= 0 && opacity <= 1))
            throw invalid('opacity must lie in 0 to 1');
        const numbers = s['numbers'] ?? true;
        if (typeof numbers !== 'boolean')
            throw invalid('numbers must be a boolean');
        for (const [[x, y, w, h]] of items) {
            if (w <= 0 || h <= 0)
                throw invalid(`bad zone ${x},${y} ${w}x${h}`);
        }

        const m = monitors[monitor];
        if (!this._overlay) {
            // Above every window and the panel, never reactive: the pointer and the keyboard go
            // on to the windows below it.
            const box = new St.Widget({name: 'mavelorn-overlay', reactive: false, can_focus: false,
                clip_to_allocation: true});
            Main.layoutManager.uiGroup.add_child(box);
            this._overlay = {box, items: [], owner};
        }
        const o = this._overlay;
        o.owner = owner;
        this._watchOwner(owner);
        o.box.set_position(m.x, m.y);
        o.box.set_size(m.width, m.height);
        Main.layoutManager.uiGroup.set_child_above_sibling(o.box, null);
        // One actor per zone, kept between calls so that a drag's updates only move them.
        while (o.items.length < items.length) {
            const actor = new St.Widget({reactive: false, layout_manager: new Clutter.BinLayout()});
            const label = new St.Label({x_align: Clutter.ActorAlign.CENTER, y_align: Clutter.ActorAlign.CENTER,
                x_expand: false, y_expand: false});
            actor.add_child(label);
            o.box.add_child(actor);
            o.items.push({actor, label, style: '', labelStyle: ''});
        }
        while (o.items.length > items.length)
            o.items.pop().actor.destroy();
        const channels = hex => [1, 3, 5].map(i => parseInt(hex.substr(i, 2), 16));
        // St's CSS takes no #rrggbbaa: colours with alpha are written as rgba().
        const rgba = (rgb, a) => `rgba(${rgb.join(', ')}, ${a})`;
        // The lit zone's colour under its number, darkened until white reads on it (4.5:1).
        const readable = rgb => {
            const lin = v => { v /= 255; return v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4); };
            const contrast = c => 1.05 / (0.2126 * lin(c[0]) + 0.7152 * lin(c[1]) + 0.0722 * lin(c[2]) + 0.05);
            let c = rgb;
            for (let i = 0; i < 24 && contrast(c) < 4.5; i++)
                c = c.map(v => Math.floor(v / 1.15));
            return contrast(c) < 4.5 ? [20, 20, 24] : c;
        };
        // The same look as the program's own overlay: plain zones faint, the lit one stronger with
        // a light line inside its edge; numbers white on a dark backing.
        items.forEach(([[x, y, w, h], isLit, text], i) => {
            const it = o.items[i];
            const c = channels(isLit ? lit : zone);
            const css = isLit
                ? `background-color: ${rgba(c, 0.35 * opacity)}; border: 3px solid ${rgba(c, 0.95)};` +
                  ' border-radius: 10px; box-shadow: inset 0 0 0 2px rgba(255, 255, 255, 0.8);'
                : `background-color: ${rgba(c, 0.10 * opacity)}; border: 2px solid ${rgba(c, 0.45)};` +
                  ' border-radius: 10px;';
            if (css !== it.style) {
                it.actor.set_style(css);
                it.style = css;
            }
            const backing = isLit ? rgba(readable(c), 1) : 'rgba(20, 20, 24, 0.7)';
            const labelCss = `color: white; font-size: 28px; font-weight: bold; background-color: ${backing};` +
                ' border-radius: 8px; padding: 3px 10px;';
            if (labelCss !== it.labelStyle) {
                it.label.set_style(labelCss);
                it.labelStyle = labelCss;
            }
            it.actor.set_position(x - m.x, y - m.y);
            it.actor.set_size(w, h);
            it.label.text = numbers ? text : '';
            it.label.visible = numbers && text !== '';
        });
        o.box.show();
    }

    _hideOverlay() {
        if (!this._overlay)
            return;
        this._overlay.box.destroy();
        this._overlay = null;
    }

    // --- the top-bar menu -------------------------------------------------------------------

    _checkRows(rows, nested) {
        const out = [];
        for (const raw of rows) {
            const row = {};
            for (const [key, value] of Object.entries(raw))
                row[key] = plain(value);
            const kind = row.kind ?? 'item';
            if (!['item', 'check', 'radio', 'separator', 'submenu'].includes(kind))
                throw invalid(`unknown row kind "${kind}"`);
            if (kind === 'submenu' && nested)
                throw invalid('a submenu holds no submenu');
            for (const key of ['id', 'label', 'shortcut']) {
                if (row[key] !== undefined && typeof row[key] !== 'string')
                    throw invalid(`${key} must be a string`);
            }
            for (const key of ['enabled', 'checked']) {
                if (row[key] !== undefined && typeof row[key] !== 'boolean')
                    throw invalid(`${key} must be a boolean`);
            }
            if (['item', 'check', 'radio'].includes(kind) && !row.id)
                throw invalid(`the row "${row.label ?? ''}" has no id`);
            const checked = {kind, id: row.id ?? '', label: row.label ?? '', shortcut: row.shortcut ?? '',
                enabled: row.enabled ?? true, checked: row.checked ?? false};
            if (kind === 'submenu') {
                if (!Array.isArray(row.rows))
                    throw invalid(`the submenu "${checked.label}" has no rows`);
                checked.rows = this._checkRows(row.rows, true);
            }
            out.push(checked);
        }
        return out;
    }

    _gicon(icon) {
        const {Gio} = this._d;
        if (icon.startsWith('/'))
            return Gio.FileIcon.new(Gio.File.new_for_path(icon));
        return Gio.ThemedIcon.new_with_default_fallbacks(icon);
    }

    _menuItem(row, PopupMenu) {
        const {St, Clutter} = this._d;
        if (row.kind === 'separator')
            return new PopupMenu.PopupSeparatorMenuItem();
        if (row.kind === 'submenu') {
            const sub = new PopupMenu.PopupSubMenuMenuItem(row.label, false);
            for (const r of row.rows)
                sub.menu.addMenuItem(this._menuItem(r, PopupMenu));
            sub.setSensitive(row.enabled);
            return sub;
        }
        const item = new PopupMenu.PopupMenuItem(row.label);
        if (row.shortcut) {
            item.add_child(new St.Label({text: row.shortcut, x_expand: true, x_align: Clutter.ActorAlign.END,
                y_align: Clutter.ActorAlign.CENTER, style: 'padding-left: 2em; opacity: 0.7;'}));
        }
        if (row.kind === 'check' || row.kind === 'radio') {
            const O = PopupMenu.Ornament;
            // Unmarked, a radio row shows its empty circle where the shell has one (NO_DOT, newer
            // shells) and a check row keeps the mark's room (HIDDEN), so that the rows line up.
            if (row.kind === 'check')
                item.setOrnament(row.checked ? O.CHECK : O.HIDDEN ?? O.NONE);
            else
                item.setOrnament(row.checked ? O.DOT : O.NO_DOT ?? O.NONE);
        }
        item.setSensitive(row.enabled);
        item.connect('activate', () => this._emit('MenuActivated', '(s)', [row.id]));
        return item;
    }

    _setMenu(icon, rows, owner) {
        const {Main, PanelMenu, PopupMenu, St} = this._d;
        if (!icon)
            throw invalid('no icon');
        const checked = this._checkRows(rows, false);
        if (!this._menu) {
            const button = new PanelMenu.Button(0.0, 'Mavelorn', false);
            const iconActor = new St.Icon({style_class: 'system-status-icon'});
            button.add_child(iconActor);
            button.menu.connect('open-state-changed', (_menu, open) => {
                if (open)
                    this._emit('MenuOpened', null, null);
            });
            Main.panel.addToStatusArea(this._d.uuid, button);
            this._menu = {button, iconActor};
        }
        this._menu.owner = owner;
        this._watchOwner(owner);
        this._menu.iconActor.gicon = this._gicon(icon);
        const menu = this._menu.button.menu;
        menu.removeAll();
        for (const row of checked)
            menu.addMenuItem(this._menuItem(row, PopupMenu));
    }

    _removeMenu() {
        if (!this._menu)
            return;
        this._menu.button.destroy();
        this._menu = null;
    }

    // --- what the program asked for lives as long as its connection -------------------------

    _watchOwner(owner) {
        const {Gio} = this._d;
        if (!owner || this._owners.has(owner))
            return;
        const id = Gio.bus_watch_name_on_connection(Gio.DBus.session, owner, Gio.BusNameWatcherFlags.NONE,
            null, () => this._dropOwner(owner));
        this._owners.set(owner, id);
    }

    _dropOwner(owner) {
        const {Gio} = this._d;
        const id = this._owners.get(owner);
        if (id !== undefined) {
            Gio.bus_unwatch_name(id);
            this._owners.delete(owner);
        }
        for (const [accelerator, held] of [...this._grabs]) {
            if (held.owner === owner)
                this._release(accelerator);
        }
        if (this._overlay && this._overlay.owner === owner)
            this._hideOverlay();
        if (this._menu && this._menu.owner === owner)
            this._removeMenu();
    }

    _dropAll() {
        for (const accelerator of [...this._grabs.keys()])
            this._release(accelerator);
        this._hideOverlay();
        this._removeMenu();
    }

    // --- the shell's changes, told as signals -----------------------------------------------

    _connect(list, object, name, fn) {
        list.push([object, object.connect(name, fn)]);
    }

    _disconnectAll(list) {
        for (const [object, id] of list) {
            try {
                object.disconnect(id);
            } catch (e) {
                // the object is gone already
            }
        }
        list.length = 0;
    }

    _watchWindow(w) {
        if (w.is_override_redirect())
            return;
        const id = w.get_id();
        if (this._windowSignals.has(id))
            return;
        const list = [];
        const frame = () => this._emit('FrameChanged', '(t(iiii))', [id, rectTuple(w.get_frame_rect())]);
        const changed = () => this._emit('WindowChanged', '(t)', [id]);
        this._connect(list, w, 'position-changed', frame);
        this._connect(list, w, 'size-changed', frame);
        for (const name of ['notify::title', 'notify::minimized', 'notify::fullscreen',
            'notify::maximized-horizontally', 'notify::maximized-vertically', 'workspace-changed'])
            this._connect(list, w, name, changed);
        this._connect(list, w, 'unmanaged', () => {
            this._disconnectAll(list);
            this._windowSignals.delete(id);
            this._endGrabOp(w);
            this._emit('WindowRemoved', '(t)', [id]);
        });
        this._windowSignals.set(id, list);
    }

    _seat() {
        const {Clutter, global} = this._d;
        if (typeof Clutter.get_default_backend === 'function')
            return Clutter.get_default_backend().get_default_seat();
        return global.stage.get_context().get_backend().get_default_seat();
    }

    _watchShell() {
        const {Main, Meta, global} = this._d;
        const s = this._signals;
        const display = global.display;
        for (const w of this._managedWindows())
            this._watchWindow(w);
        this._connect(s, display, 'window-created', (_d, w) => {
            if (w.is_override_redirect())
                return;
            this._watchWindow(w);
            this._emit('WindowAdded', '(t)', [w.get_id()]);
        });
        this._connect(s, display, 'notify::focus-window', () =>
            this._emit('FocusChanged', '(t)', [display.focus_window?.get_id() ?? 0]));
        this._connect(s, display, 'restacked', () => this._emit('StackingChanged', null, null));
        this._connect(s, display, 'workareas-changed', () => this._emit('WorkAreasChanged', null, null));
        this._connect(s, Main.layoutManager, 'monitors-changed', () => this._emit('MonitorsChanged', null, null));
        const workspaces = () => {
            const wm = global.workspace_manager;
            this._emit('WorkspaceChanged', '(ii)', [wm.get_n_workspaces(), wm.get_active_workspace_index()]);
        };
        this._connect(s, global.workspace_manager, 'active-workspace-changed', workspaces);
        this._connect(s, global.workspace_manager, 'notify::n-workspaces', workspaces);
        this._connect(s, display, 'accelerator-activated', (_d, action, _device, timestamp) =>
            this._onAccelerator(action, timestamp));
        // Older mutters put the display before the window in these signals' arguments.
        const windowOf = args => args.find(a => a instanceof Meta.Window);
        const opOf = args => args.filter(a => typeof a === 'number').pop();
        this._connect(s, display, 'grab-op-begin', (...args) => this._beginGrabOp(windowOf(args), opOf(args)));
        this._connect(s, display, 'grab-op-end', (...args) => this._endGrabOp(windowOf(args)));
        // A modifier pressed or released while the pointer rests.
        this._connect(s, this._seat().get_keymap(), 'state-changed', () => this._onModifierState());
    }
}

function makeService(deps) {
    return new Service(deps);
}
