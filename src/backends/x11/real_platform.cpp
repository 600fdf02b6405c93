// SPDX-License-Identifier: MIT
// The one place that knows which real piece stands behind each seam.
#include "backends/x11/real_platform.h"

#include "backends/qt/open_url.h"
#include "backends/x11/real_platform_parts.h"

namespace mavelorn::x11 {

std::unique_ptr<RealPlatform> RealPlatform::install(std::string* error, const std::string& display) {
    auto conn = Connection::open(display, error);
    if (!conn) return nullptr;
    std::unique_ptr<RealPlatform> p(new RealPlatform());
    p->parts_ = std::make_unique<Parts>();
    Parts& s = *p->parts_;
    s.conn = std::move(conn);
    Connection& c = *s.conn;
    s.tracker = std::make_unique<ClientTracker>(c);
    s.screens = std::make_unique<X11Screens>(c, *s.tracker);
    s.accessibility = std::make_unique<X11Accessibility>(c, *s.tracker, *s.screens);
    s.workspace = std::make_unique<X11Workspace>(c, *s.tracker);
    s.workspace->setUrlOpener(qt::openURLOnDesktop);
    s.windowList = std::make_unique<X11WindowList>(c, *s.tracker, *s.screens);
    s.hotKeys = std::make_unique<X11HotKeyCenter>(c);
    X11HotKeyCenter* keys = s.hotKeys.get();
    // Qt's native scan code on xcb is the X keycode of the pressed key.
    s.keyMonitor = std::make_unique<qt::QtKeyMonitor>([keys](std::uint32_t scanCode) -> std::optional<std::int64_t> {
        if (scanCode > 255) return std::nullopt;
        return keys->keyboard().codeFor(static_cast<xcb_keycode_t>(scanCode));
    });
    qt::QtKeyMonitor* km = s.keyMonitor.get();
    s.eventMonitors = std::make_unique<X11EventMonitors>(
        c, *s.screens,
        LocalKeySource{
            [km](MonitorToken t, std::function<bool(const KeyEvent&)> h) { return km->add(t, std::move(h)); },
            [km](MonitorToken t) { km->remove(t); }});
    s.shared = std::make_unique<qt::DesktopParts>();

    p->previous_ = services();
    Services& sv = services();
    installDesktopSeams(sv, {s.screens.get(), s.accessibility.get(), s.workspace.get(), s.windowList.get(),
                             s.hotKeys.get(), s.eventMonitors.get()});
    s.shared->installInto(sv);
    // The URL loader, the dialogs and the overlay come from the widgets' side and are set
    // there; what was installed for them stays.
    return p;
}

RealPlatform::~RealPlatform() {
    services() = previous_;
    parts_.reset();
}

void RealPlatform::setUrlOpener(std::function<bool(const std::string&)> opener) {
    parts_->workspace->setUrlOpener(std::move(opener));
}

}  // namespace mavelorn::x11
