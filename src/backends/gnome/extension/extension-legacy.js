// SPDX-License-Identifier: MIT
// The extension's entry for GNOME 43 and 44 (the older form, loaded as a script); the service
// itself is in core.js.
/* exported init */
const {Clutter, Gio, GLib, Meta, Shell, St} = imports.gi;
const Main = imports.ui.main;
const PanelMenu = imports.ui.panelMenu;
const PopupMenu = imports.ui.popupMenu;
const Config = imports.misc.config;
const Me = imports.misc.extensionUtils.getCurrentExtension();

class MavelornExtension {
    enable() {
        this._service = Me.imports.core.makeService({
            Clutter, Gio, GLib, Meta, Shell, St, Main, PanelMenu, PopupMenu, global,
            uuid: Me.metadata.uuid,
            shellVersion: Config.PACKAGE_VERSION,
            extensionVersion: Me.metadata['version-name'] ?? '',
        });
        this._service.enable();
    }

    disable() {
        if (this._service)
            this._service.disable();
        this._service = null;
    }
}

function init() {
    return new MavelornExtension();
}
