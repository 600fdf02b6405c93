// SPDX-License-Identifier: MIT
// WindowAccess over the Windows, Apps and Screens seams.
#include "placement/window_access.h"

#include <algorithm>
#include <cctype>

#include "model/store.h"
#include "model/text.h"
#include "placement/geo.h"
#include "placement/zone_fit.h"
#include "seams/services.h"

namespace mavelorn::WindowAccess {

namespace {

bool isOwn(const WindowFacts& f) {
    Apps* apps = services().apps;
    return apps && f.pid && *f.pid == apps->ownPid();
}

bool sameName(const std::string& a, const std::string& b) {
    return !b.empty() && std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::optional<WindowFacts> facts(WindowId window) {
    Windows* w = services().windows;
    if (!w || !window) return std::nullopt;
    auto f = w->facts(window);
    if (!f || isOwn(*f)) return std::nullopt;
    // Names other programs give their windows are any bytes; here they become text that every
    // record can hold, so that one window never stops a save.
    f->appClass = Text::validUtf8(f->appClass);
    f->instance = Text::validUtf8(f->instance);
    f->title = Text::validUtf8(f->title);
    return f;
}

std::optional<WindowFacts> focused() {
    Windows* w = services().windows;
    if (!w) return std::nullopt;
    const auto id = w->focused();
    return id ? facts(*id) : std::nullopt;
}

std::optional<WindowFacts> subject(WindowId named) { return named ? facts(named) : focused(); }

bool isUsable(const WindowFacts& f) { return isApplicationKind(f.kind) && !f.minimized && !f.fullscreen; }

bool isIgnored(const std::string& appClass, const std::string& instance) {
    // An entry names the program as its desktop entry or its user does, and either part of
    // WM_CLASS may be that name ("firefox-esr" is the instance of class "Firefox-esr").
    const std::string cls = Text::validUtf8(appClass), inst = Text::validUtf8(instance);
    for (const std::string& entry : Store::shared().settings.ignoredApps)
        if (sameName(entry, cls) || sameName(entry, inst)) return true;
    return false;
}

bool isIgnored(const WindowFacts& f) { return isIgnored(f.appClass, f.instance); }

std::optional<Rect> setFrame(WindowId window, const Rect& to, const std::optional<Rect>& within,
                             const SizeHints& hints) {
    Windows* w = services().windows;
    if (!w) return std::nullopt;
    const Rect asked = within ? ZoneFit::fit(to, hints, *within).frame : to;
    auto took = w->setFrame(window, asked);
    if (!took || !within) return took;
    // A window that has not settled yet may still take the size asked: nothing is corrected.
    if (!w->settled(window)) return took;
    // A size the hints did not foretell: the corner moves, the size it took stays.
    const auto belongs = ZoneFit::realign(to, asked, *took, *within);
    if (!belongs) return took;
    if (auto again = w->setFrame(window, *belongs)) return again;
    return took;
}

std::optional<Screen> mainScreen() {
    if (auto f = focused())
        if (auto s = Geo::screen(f->frame)) return s;
    const Screens* screens = services().screens;
    if (!screens) return std::nullopt;
    const auto list = screens->screens();
    if (list.empty()) return std::nullopt;
    return list.front();
}

}  // namespace mavelorn::WindowAccess
