// SPDX-License-Identifier: MIT
// WindowAccess over the Windows, Apps and Screens seams.
#include "placement/window_access.h"

#include <algorithm>
#include <cctype>

#include "model/store.h"
#include "model/text.h"
#include "placement/geo.h"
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

std::optional<Rect> setFrame(WindowId window, const Rect& to, const std::optional<Rect>& within) {
    Windows* w = services().windows;
    if (!w) return std::nullopt;
    auto took = w->setFrame(window, to);
    if (!took || !within) return took;
    const Rect& b = *within;
    const Rect& a = *took;
    Point fixed = a.origin();
    if (a.maxX() > b.maxX() + 1) fixed.x = std::max(b.minX(), b.maxX() - a.width);
    if (a.maxY() > b.maxY() + 1) fixed.y = std::max(b.minY(), b.maxY() - a.height);
    // A window already against the left or top edge has nowhere to go.
    if (fixed == a.origin()) return took;
    // The size it took stays: only the corner moves.
    if (auto again = w->setFrame(window, Rect(fixed, a.size()))) return again;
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
