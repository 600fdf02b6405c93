// SPDX-License-Identifier: MIT
// The one place that knows which GNOME piece stands behind each seam and feeds them the events.
#include "backends/gnome/gnome_backend.h"

#include <unistd.h>

#include <cstdio>

#include "backends/gnome/gnome_apps.h"
#include "backends/gnome/gnome_drags.h"
#include "backends/gnome/gnome_hot_keys.h"
#include "backends/gnome/gnome_link.h"
#include "backends/gnome/gnome_setup.h"
#include "backends/gnome/gnome_shell_ui.h"
#include "backends/gnome/gnome_windows.h"
#include "backends/posix/installation.h"
#include "backends/qt/desktop_parts.h"
#include "backends/qt/open_url.h"
#include "backends/qt/qt_key_monitor.h"
#include "model/store.h"

namespace mavelorn::gnome {

struct GnomeBackend::Parts {
    std::unique_ptr<Link> link;
    std::unique_ptr<GnomeSession> session;
    std::unique_ptr<GnomeScreens> screens;
    std::unique_ptr<GnomeWorkspaces> workspaces;
    std::unique_ptr<GnomeWindows> windows;
    std::unique_ptr<GnomeApps> apps;
    std::unique_ptr<GnomeHotKeys> hotKeys;
    std::unique_ptr<qt::QtKeyMonitor> ownKeys;
    std::unique_ptr<GnomeDrags> drags;
    std::unique_ptr<GnomeOverlay> overlay;
    std::unique_ptr<TopBarMenu> menu;
    std::unique_ptr<ExtensionSetup> setup;
    std::unique_ptr<qt::DesktopParts> shared;

    // The seams go before the link they read from.
    ~Parts() {
        link->setListener(nullptr);
        link->setRecovered(nullptr);
        link->setStateChanged(nullptr);
        setup.reset();
        menu.reset();
        overlay.reset();
        shared.reset();
        drags.reset();
        ownKeys.reset();
        hotKeys.reset();
        apps.reset();
        windows.reset();
        workspaces.reset();
        screens.reset();
        session.reset();
        link.reset();
    }
};

std::optional<std::string> GnomeBackend::buildTreeExtension() {
    // The build tree puts the extension for the configured shell beside the executable; an
    // installed program has no such folder.
    const std::string beside = posix::folderOf(posix::ownExecutable()) + "/gnome-shell/extensions/" + uuid;
    if (posix::readable(beside + "/metadata.json") && !posix::installedDataFolder(posix::ownExecutable()))
        return beside;
    return std::nullopt;
}

std::unique_ptr<GnomeBackend> GnomeBackend::install() {
    std::unique_ptr<GnomeBackend> p(new GnomeBackend());
    p->parts_ = std::make_unique<Parts>();
    Parts& s = *p->parts_;
    const Pid own = static_cast<Pid>(::getpid());
    s.link = std::make_unique<Link>(1.0);
    Link& l = *s.link;
    s.session = std::make_unique<GnomeSession>(l);
    s.screens = std::make_unique<GnomeScreens>(l);
    s.workspaces = std::make_unique<GnomeWorkspaces>(l);
    s.windows = std::make_unique<GnomeWindows>(l, own);
    s.apps = std::make_unique<GnomeApps>(l, own);
    s.apps->setUrlOpener(qt::openURLOnDesktop);
    s.hotKeys = std::make_unique<GnomeHotKeys>(l);
    s.ownKeys = std::make_unique<qt::QtKeyMonitor>();
    s.drags = std::make_unique<GnomeDrags>(l, own);
    s.overlay = std::make_unique<GnomeOverlay>(l);
    s.menu = std::make_unique<TopBarMenu>(l);
    s.shared = std::make_unique<qt::DesktopParts>();

    Parts* parts = &s;
    l.setListener([parts](const Event& e) {
        parts->screens->noticed(e);
        parts->workspaces->noticed(e);
        parts->windows->noticed(e);
        parts->apps->noticed(e);
        parts->hotKeys->noticed(e);
        parts->drags->noticed(e);
        parts->overlay->noticed(e);
        parts->menu->noticed(e);
        // What the program set up against an absent extension (hot keys, the window manager
        // shown) is set up again once it runs, as after a change of the settings.
        if (e.kind == Event::up || e.kind == Event::down)
            parts->shared->notifications->post(settingsChangedNotification);
    });
    l.setRecovered([parts] { parts->shared->notifications->post(settingsChangedNotification); });

    p->previous_ = services();
    Services& sv = services();
    installDesktopSeams(sv, {s.session.get(), s.screens.get(), s.windows.get(), s.apps.get(), s.hotKeys.get(),
                             s.ownKeys.get(), s.drags.get(), s.workspaces.get()});
    s.shared->installInto(sv);
    sv.overlay = s.overlay.get();
    return p;
}

GnomeBackend::~GnomeBackend() {
    services() = previous_;
    parts_.reset();
}

void GnomeBackend::start() {
    Parts& s = *parts_;
    ExtensionSetup::Options o;
    o.uuid = uuid;
    o.timeout = s.link->timeout();
    Storage* storage = s.shared->storage.get();
    o.firstStart = storage->data(enabledKey).kind == StoredData::Kind::missing;
    o.enabled = [storage] { (void)storage->setData(enabledKey, "true"); };
    if (const auto copy = buildTreeExtension()) {
        bool linked = false;
        if (linkBuildTreeExtension(*copy, userExtensionFolder(), uuid, &linked) && linked)
            std::fprintf(stderr, "mavelorn: linked the GNOME Shell extension of this build tree into %s\n",
                         userExtensionFolder().c_str());
        o.buildTreeLinked = linked;
    }
    s.setup = std::make_unique<ExtensionSetup>(*s.link, o);
    s.link->start();
    s.setup->start();
}

Link& GnomeBackend::link() { return *parts_->link; }
TopBarMenu& GnomeBackend::menu() { return *parts_->menu; }
ExtensionSetup& GnomeBackend::setup() { return *parts_->setup; }

}  // namespace mavelorn::gnome
