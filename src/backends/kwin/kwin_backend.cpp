// SPDX-License-Identifier: MIT
// The one place that knows which KWin piece stands behind each seam and feeds them the notices.
#include "backends/kwin/kwin_backend.h"

#include <limits.h>
#include <unistd.h>

#include <QOpenGLContext>
#include <cmath>

#include "backends/kwin/kwin_apps.h"
#include "backends/kwin/kwin_drags.h"
#include "backends/kwin/kwin_hot_keys.h"
#include "backends/kwin/kwin_link.h"
#include "backends/kwin/kwin_screens.h"
#include "backends/kwin/kwin_session.h"
#include "backends/kwin/kwin_windows.h"
#include "backends/posix/installation.h"
#include "backends/qt/desktop_parts.h"
#include "backends/qt/open_url.h"
#include "backends/qt/qt_key_monitor.h"
#include "model/action_id.h"
#include "model/config.h"
#include "model/store.h"

namespace mavelorn::kwin {

struct KWinBackend::Parts {
    std::unique_ptr<Link> link;
    std::unique_ptr<KWinSession> session;
    std::unique_ptr<KWinScreens> screens;
    std::unique_ptr<KWinWorkspaces> workspaces;
    std::unique_ptr<KWinWindows> windows;
    std::unique_ptr<KWinApps> apps;
    std::unique_ptr<KWinHotKeys> hotKeys;
    std::unique_ptr<qt::QtKeyMonitor> ownKeys;
    std::unique_ptr<KWinDrags> drags;
    std::unique_ptr<qt::DesktopParts> shared;
    std::optional<Rect> overlay;

    // The seams go before the link they read from; the link unloads the bridge as it goes.
    ~Parts() {
        link->setListener(nullptr);
        link->setBridgeUp(nullptr);
        link->setRecovered(nullptr);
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

std::optional<std::string> KWinBackend::findBridgeScript() {
    const std::string exe = posix::ownExecutable();
    const std::string script = std::string("kwin/") + bridgeFile;
    if (const std::string beside = posix::folderOf(exe) + "/" + script; posix::readable(beside)) return beside;
    if (const auto data = posix::installedDataFolder(exe))
        if (const std::string installed = *data + "/mavelorn/" + script; posix::readable(installed)) return installed;
    return std::nullopt;
}

std::unique_ptr<KWinBackend> KWinBackend::install(const std::string& bridgeScript, const std::string& runtimeDir) {
    std::unique_ptr<KWinBackend> p(new KWinBackend());
    p->parts_ = std::make_unique<Parts>();
    Parts& s = *p->parts_;
    const Pid own = static_cast<Pid>(::getpid());
    s.link = std::make_unique<Link>(
        LinkOptions{bridgeScript, posix::folderOf(bridgeScript) + "/" + keeperFile, runtimeDir, own, 1.0});
    Link& l = *s.link;
    s.session = std::make_unique<KWinSession>(l);
    s.screens = std::make_unique<KWinScreens>(l);
    s.workspaces = std::make_unique<KWinWorkspaces>(l);
    s.windows = std::make_unique<KWinWindows>(l, own);
    s.apps = std::make_unique<KWinApps>(l, own);
    s.apps->setUrlOpener(qt::openURLOnDesktop);
    s.hotKeys = std::make_unique<KWinHotKeys>(l, [](std::uint32_t id) {
        const auto& all = ActionID::allCases();
        if (id < all.size()) return std::string(Config::appName) + ": " + all[id].title();
        return std::string(Config::appName);
    });
    s.ownKeys = std::make_unique<qt::QtKeyMonitor>();
    s.drags = std::make_unique<KWinDrags>(l, own);
    s.shared = std::make_unique<qt::DesktopParts>();

    Parts* parts = &s;
    l.setListener([parts](const Notice& n) {
        parts->screens->noticed(n);
        parts->workspaces->noticed(n);
        parts->windows->noticed(n);
        parts->apps->noticed(n);
        parts->hotKeys->noticed(n);
        parts->drags->noticed(n);
    });
    KWinBackend* self = p.get();
    l.setRecovered([parts] { parts->shared->notifications->post(settingsChangedNotification); });
    l.setBridgeUp([parts, self] {
        parts->hotKeys->bridgeUp();
        if (parts->overlay) self->placeOverlay(*parts->overlay);
        // What the program set up against an absent bridge (hot keys, watched applications, the
        // window manager shown) is set up again, as after a change of the settings.
        parts->shared->notifications->post(settingsChangedNotification);
    });

    p->previous_ = services();
    Services& sv = services();
    installDesktopSeams(sv, {s.session.get(), s.screens.get(), s.windows.get(), s.apps.get(), s.hotKeys.get(),
                             s.ownKeys.get(), s.drags.get(), s.workspaces.get()});
    s.shared->installInto(sv);

    // Qt's Wayland platform sets up its buffer integration, with a round trip to the compositor,
    // when the first window appears. Done now, at start, so that the overlay's first showing
    // (a layout shortcut's flash, a drag) never waits on a KWin that has stopped answering.
    QOpenGLContext warmUp;
    warmUp.create();
    return p;
}

KWinBackend::~KWinBackend() {
    services() = previous_;
    parts_.reset();
}

void KWinBackend::start() { parts_->link->start(); }

Link& KWinBackend::link() { return *parts_->link; }

void KWinBackend::setXWindowNamer(std::function<std::optional<XWindowName>(std::uint64_t id)> namer) {
    parts_->windows->xWindowNamer = std::move(namer);
}

void KWinBackend::placeOverlay(const Rect& frame) {
    parts_->overlay = frame;
    // Sent again when a new bridge is up; until then there is nobody to tell.
    (void)parts_->link->send({{"op", "overlay"},
                              {"x", std::lround(frame.x)},
                              {"y", std::lround(frame.y)},
                              {"w", std::lround(frame.width)},
                              {"h", std::lround(frame.height)}});
}

}  // namespace mavelorn::kwin
