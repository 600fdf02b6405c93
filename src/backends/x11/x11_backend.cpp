// SPDX-License-Identifier: MIT
// The one place that knows which real piece stands behind each seam on X11.
#include "backends/x11/x11_backend.h"

#include <QGuiApplication>

#include "backends/qt/open_url.h"
#include "backends/x11/x11_backend_parts.h"

namespace mavelorn::x11 {

namespace {

// Qt's own connection listens for the pointer entering and leaving the root window, which wakes
// the program whenever the mouse crosses from a window to the bare desktop; nothing of the
// program uses that. What else Qt selects on the root stays (its properties, and its structure
// for the tray's announcements): the desktop tests check that this is all Qt selects there.
void quietToolkitRoot(xcb_window_t root) {
    // A program without widgets (QCoreApplication) has no connection of Qt's.
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = gui ? gui->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    const std::uint32_t mask = toolkitRootEvents;
    xcb_change_window_attributes(x11->connection(), root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x11->connection());
}

}  // namespace

std::unique_ptr<X11Backend> X11Backend::install(std::string* error, const std::string& display) {
    auto conn = Connection::open(display, error);
    if (!conn) return nullptr;
    std::unique_ptr<X11Backend> p(new X11Backend());
    p->parts_ = std::make_unique<Parts>();
    Parts& s = *p->parts_;
    s.conn = std::move(conn);
    Connection& c = *s.conn;
    s.tracker = std::make_unique<ClientTracker>(c);
    s.session = std::make_unique<X11Session>(c);
    s.screens = std::make_unique<X11Screens>(c, *s.tracker);
    s.workspaces = std::make_unique<X11Workspaces>(c, *s.tracker);
    s.windows = std::make_unique<X11Windows>(c, *s.tracker);
    s.apps = std::make_unique<X11Apps>(c, *s.tracker);
    s.apps->setUrlOpener(qt::openURLOnDesktop);
    s.hotKeys = std::make_unique<X11HotKeys>(c);
    X11HotKeys* keys = s.hotKeys.get();
    // Qt's native scan code on xcb is the X keycode of the pressed key.
    s.ownKeys = std::make_unique<qt::QtKeyMonitor>([keys](std::uint32_t scanCode) -> std::optional<KeyCode> {
        if (scanCode > 255) return std::nullopt;
        return keys->keyboard().keyFor(static_cast<xcb_keycode_t>(scanCode));
    });
    s.drags = std::make_unique<X11Drags>(c, *s.tracker, *s.windows, *s.session);
    s.shared = std::make_unique<qt::DesktopParts>();
    quietToolkitRoot(c.root());

    p->previous_ = services();
    Services& sv = services();
    installDesktopSeams(sv, {s.session.get(), s.screens.get(), s.windows.get(), s.apps.get(), s.hotKeys.get(),
                             s.ownKeys.get(), s.drags.get(), s.workspaces.get()});
    s.shared->installInto(sv);
    // The URL loader, the dialogs and the overlay come from the widgets' side and are set
    // there; what was installed for them stays.
    return p;
}

X11Backend::~X11Backend() {
    services() = previous_;
    parts_.reset();
}

void X11Backend::setUrlOpener(std::function<bool(const std::string&)> opener) {
    parts_->apps->setUrlOpener(std::move(opener));
}

}  // namespace mavelorn::x11
