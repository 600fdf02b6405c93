// SPDX-License-Identifier: MIT
// An application is launched with its first window and ends with its last; those running when
// the extension came were there before and are no launches. Activation follows the focus.
#include "backends/gnome/gnome_apps.h"

#include <QApplication>

#include "seams/apps_of_windows.h"

namespace mavelorn::gnome {

std::optional<RunningApp> appOf(const Mirror& m, Pid pid) { return AppsOfWindows::appOf(m.all(), pid); }

std::vector<RunningApp> appsOf(const Mirror& m) { return AppsOfWindows::appsOf(m.all()); }

std::vector<RunningApp> GnomeApps::running() { return inOrder(appsOf(link_.mirror())); }

void GnomeApps::beep() { QApplication::beep(); }

void GnomeApps::noticed(const Event& e) {
    if (e.kind == Event::up) {
        knownAlready(appsOf(link_.mirror()));
        return;
    }
    if (e.kind != Event::window) return;
    if (e.change.kind == Change::focused) {
        const WindowRecord* w = link_.mirror().window(e.change.window);
        activated(w ? w->facts.pid.value_or(0) : 0);
        return;
    }
    compare(running());
}

}  // namespace mavelorn::gnome
