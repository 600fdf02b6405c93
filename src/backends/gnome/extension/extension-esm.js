// SPDX-License-Identifier: MIT
// The extension's entry for GNOME 45 and later (an ES module); the service itself is in core.js.
import Clutter from 'gi://Clutter';
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import Meta from 'gi://Meta';
import Shell from 'gi://Shell';
import St from 'gi://St';

import * as Main from 'resource:///org/gnome/shell/ui/main.js';
import * as PanelMenu from 'resource:///org/gnome/shell/ui/panelMenu.js';
import * as PopupMenu from 'resource:///org/gnome/shell/ui/popupMenu.js';
import * as Config from 'resource:///org/gnome/shell/misc/config.js';
import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';

import {makeService} from './core.js';

export default class MavelornExtension extends Extension {
    enable() {
        this._service = makeService({
            Clutter, Gio, GLib, Meta, Shell, St, Main, PanelMenu, PopupMenu, global,
            uuid: this.uuid,
            shellVersion: Config.PACKAGE_VERSION,
            extensionVersion: this.metadata['version-name'] ?? '',
        });
        this._service.enable();
    }

    disable() {
        this._service?.disable();
        this._service = null;
    }
}
