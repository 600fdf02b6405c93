// SPDX-License-Identifier: MIT
// Reads never leave the process: the extension's signals keep the mirror current.
#include "backends/gnome/gnome_windows.h"

#include <QDBusArgument>
#include <algorithm>
#include <cmath>

#include "backends/gnome/gnome_log.h"
#include "backends/gnome/gnome_values.h"

namespace mavelorn::gnome {

namespace {

bool finite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

// The shell's geometry is whole pixels of 32 bits.
int pixels(double v) { return static_cast<int>(std::lround(std::clamp(v, -1e9, 1e9))); }

}  // namespace

void GnomeScreens::noticed(const Event& e) {
    if (e.kind != Event::monitors && e.kind != Event::up && e.kind != Event::down) return;
    const auto due = listeners_;
    for (const auto& changed : due) changed();
}

void GnomeWorkspaces::noticed(const Event& e) {
    // The extension coming or going may change what is known of the workspaces too.
    if (e.kind != Event::workspace && e.kind != Event::up && e.kind != Event::down) return;
    const auto due = listeners_;
    for (const auto& changed : due) changed();
}

std::optional<WindowFacts> GnomeWindows::facts(WindowId window) {
    const WindowRecord* w = view().other(window);
    if (!w) return std::nullopt;
    return w->facts;
}

std::optional<Rect> GnomeWindows::frame(WindowId window) {
    const WindowRecord* w = view().other(window);
    if (!w) return std::nullopt;
    return w->facts.frame;
}

std::optional<WindowId> GnomeWindows::focused() { return view().focused(); }

std::optional<WindowId> GnomeWindows::at(Point p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
    return view().at(p);
}

bool GnomeWindows::frontToBack(const std::function<bool(const WindowFacts&)>& visit) {
    if (link_.state() != Link::State::live) return false;
    // Copied out first: the visitor may place windows, which changes the mirror.
    std::vector<WindowFacts> list;
    for (const WindowRecord* w : view().shownFrontToBack()) list.push_back(w->facts);
    for (const WindowFacts& f : list)
        if (!visit(f)) break;
    return true;
}

std::vector<WindowId> GnomeWindows::windowsOf(Pid pid) { return view().windowsOf(pid); }

std::optional<WindowId> GnomeWindows::byUserId(std::uint64_t id) { return view().byUserId(id); }

std::optional<std::uint64_t> GnomeWindows::userId(WindowId window) {
    const WindowRecord* w = view().other(window);
    if (!w) return std::nullopt;
    return userIdOf(*w);
}

std::optional<Rect> GnomeWindows::setFrame(WindowId window, const Rect& f) {
    if (!finite(f)) return std::nullopt;
    const WindowRecord* w = view().other(window);
    if (!w) return std::nullopt;
    const std::uint64_t shellId = w->shell.id;
    // The extension brings the window out of full screen and maximisation, sets the whole frame
    // in one request and answers once the window has settled.
    const QDBusMessage r = link_.call(QStringLiteral("SetFrame"),
                                      {QVariant::fromValue<qulonglong>(shellId), pixels(f.x), pixels(f.y),
                                       std::max(1, pixels(f.width)), std::max(1, pixels(f.height))},
                                      settleBound);
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty()) {
        debug([&] { return "SetFrame: " + r.errorMessage().toStdString(); });
        unsettled_.insert(window);
        // Without an answer the window may still take the frame; what it has is what the mirror shows.
        return r.errorName() == QStringLiteral("org.mavelorn.Shell1.Error.NoSuchWindow") ? std::nullopt : frame(window);
    }
    const Rect taken = rectValue(r.arguments().at(0));
    debug([&] {
        const auto text = [](const Rect& x) {
            return std::to_string(std::lround(x.x)) + "," + std::to_string(std::lround(x.y)) + " " +
                   std::to_string(std::lround(x.width)) + "x" + std::to_string(std::lround(x.height));
        };
        return "SetFrame " + std::to_string(shellId) + " " + text(f) + ": " + text(taken) +
               (r.arguments().value(1).toBool() ? "" : " (not settled)");
    });
    link_.frameTaken(shellId, taken);
    if (r.arguments().value(1).toBool())
        unsettled_.erase(window);
    else
        unsettled_.insert(window);
    return taken;
}

bool GnomeWindows::activate(WindowId window) {
    const WindowRecord* w = view().other(window);
    if (!w) return false;
    const QDBusMessage r = link_.call(QStringLiteral("Activate"), {QVariant::fromValue<qulonglong>(w->shell.id)});
    return r.type() == QDBusMessage::ReplyMessage;
}

void GnomeWindows::tell(const WindowNotice& n) {
    const auto due = handlers_;
    for (const auto& h : due) h(n);
}

void GnomeWindows::noticed(const Event& e) {
    if (e.kind != Event::window || e.change.pid == ownPid_) return;
    switch (e.change.kind) {
        case Change::came:
            tell({WindowNotice::came, e.change.window});
            break;
        case Change::went:
            tell({WindowNotice::went, e.change.window});
            break;
        case Change::focused: {
            // The program's own windows count as no focused window.
            const WindowRecord* w = link_.mirror().window(e.change.window);
            tell({WindowNotice::focused, w && w->facts.pid != ownPid_ ? e.change.window : 0});
            break;
        }
    }
}

}  // namespace mavelorn::gnome
