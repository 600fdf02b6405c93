// SPDX-License-Identifier: MIT
// The one place that knows which KWin piece stands behind each seam and feeds them the notices.
#include "backends/kwin/kwin_platform.h"

#include <limits.h>
#include <unistd.h>

#include <QOpenGLContext>
#include <cmath>

#include "backends/kwin/kwin_accessibility.h"
#include "backends/kwin/kwin_event_monitors.h"
#include "backends/kwin/kwin_hot_key_center.h"
#include "backends/kwin/kwin_link.h"
#include "backends/kwin/kwin_screens.h"
#include "backends/kwin/kwin_window_list.h"
#include "backends/kwin/kwin_workspace.h"
#include "backends/posix/installation.h"
#include "backends/qt/desktop_parts.h"
#include "backends/qt/open_url.h"
#include "model/action_id.h"
#include "model/store.h"

namespace mavelorn::kwin {

namespace {

constexpr const char* scriptName = "kwin/mavelorn_bridge.js";

bool readable(const std::string& path) { return ::access(path.c_str(), R_OK) == 0; }

}  // namespace

struct KWinPlatform::Parts {
    std::unique_ptr<Link> link;
    std::unique_ptr<KWinScreens> screens;
    std::unique_ptr<KWinAccessibility> accessibility;
    std::unique_ptr<KWinWorkspace> workspace;
    std::unique_ptr<KWinWindowList> windowList;
    std::unique_ptr<KWinHotKeyCenter> hotKeys;
    std::unique_ptr<KWinEventMonitors> eventMonitors;
    std::unique_ptr<qt::DesktopParts> shared;
    std::optional<Rect> overlay;  // AX space

    // The seams go before the link they read from; the link unloads the bridge as it goes.
    ~Parts() {
        link->setListener(nullptr);
        link->setBridgeUp(nullptr);
        link->setRecovered(nullptr);
        shared.reset();
        eventMonitors.reset();
        hotKeys.reset();
        windowList.reset();
        workspace.reset();
        accessibility.reset();
        screens.reset();
        link.reset();
    }
};

std::optional<std::string> KWinPlatform::findBridgeScript() {
    const std::string exe = posix::ownExecutable();
    const std::string dir = exe.substr(0, exe.find_last_of('/'));
    if (const std::string beside = dir + "/" + scriptName; readable(beside)) return beside;
    if (const auto data = posix::installedDataFolder(exe))
        if (const std::string installed = *data + "/mavelorn/" + scriptName; readable(installed)) return installed;
    return std::nullopt;
}

std::unique_ptr<KWinPlatform> KWinPlatform::install(const std::string& bridgeScript, const std::string& runtimeDir) {
    std::unique_ptr<KWinPlatform> p(new KWinPlatform());
    p->parts_ = std::make_unique<Parts>();
    Parts& s = *p->parts_;
    s.link = std::make_unique<Link>(LinkOptions{bridgeScript, runtimeDir, static_cast<Pid>(::getpid()), 1.0});
    Link& l = *s.link;
    s.screens = std::make_unique<KWinScreens>(l);
    s.accessibility = std::make_unique<KWinAccessibility>(l);
    s.workspace = std::make_unique<KWinWorkspace>(l);
    s.workspace->setUrlOpener(qt::openURLOnDesktop);
    s.windowList = std::make_unique<KWinWindowList>(l);
    s.hotKeys = std::make_unique<KWinHotKeyCenter>(l, [](HotKeyID id) {
        const auto& all = ActionID::allCases();
        if (id.id < all.size()) return std::string(Config::appName) + ": " + all[id.id].title();
        return std::string(Config::appName);
    });
    s.eventMonitors = std::make_unique<KWinEventMonitors>(l);
    s.shared = std::make_unique<qt::DesktopParts>();

    Parts* parts = &s;
    l.setListener([parts](const Notice& n) {
        parts->screens->noticed(n);
        parts->accessibility->noticed(n);
        parts->workspace->noticed(n);
        parts->hotKeys->noticed(n);
        parts->eventMonitors->noticed(n);
    });
    KWinPlatform* self = p.get();
    l.setRecovered([parts] { parts->shared->notifications->post(settingsChangedNotification); });
    l.setBridgeUp([parts, self] {
        parts->hotKeys->bridgeUp();
        if (parts->overlay) self->placeOverlay(*parts->overlay);
        // What the program set up against an absent bridge (hot keys, watched applications, the
        // trust shown) is set up again, as after a change of the settings.
        parts->shared->notifications->post(settingsChangedNotification);
    });

    p->previous_ = services();
    Services& sv = services();
    installDesktopSeams(sv, {s.screens.get(), s.accessibility.get(), s.workspace.get(), s.windowList.get(),
                             s.hotKeys.get(), s.eventMonitors.get()});
    s.shared->installInto(sv);

    // Qt's Wayland platform sets up its buffer integration, with a round trip to the compositor,
    // when the first window appears. Done now, at start, so that the overlay's first showing
    // (a layout shortcut's flash, a drag) never waits on a KWin that has stopped answering.
    QOpenGLContext warmUp;
    warmUp.create();
    return p;
}

KWinPlatform::~KWinPlatform() {
    services() = previous_;
    parts_.reset();
}

void KWinPlatform::start() { parts_->link->start(); }

Link& KWinPlatform::link() { return *parts_->link; }

void KWinPlatform::setXWindowNamer(std::function<std::optional<XWindowName>(std::uint64_t id)> namer) {
    parts_->accessibility->xWindowNamer = std::move(namer);
}

void KWinPlatform::placeOverlay(const Rect& axFrame) {
    parts_->overlay = axFrame;
    const Rect g = parts_->link->read([&](const Mirror& m) { return Space::of(m).fromAX(axFrame); });
    parts_->link->command({{"op", "overlay"},
                           {"x", std::lround(g.x)},
                           {"y", std::lround(g.y)},
                           {"w", std::lround(g.width)},
                           {"h", std::lround(g.height)}});
}

}  // namespace mavelorn::kwin
