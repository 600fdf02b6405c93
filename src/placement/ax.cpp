// SPDX-License-Identifier: MIT
// AX over the Accessibility and Workspace seams; failures are absorbed, nothing is reported.
#include "placement/ax.h"

#include <algorithm>

#include "seams/services.h"

namespace mavelorn::AX {

namespace {

template <class T>
std::optional<T> typed(Element e, const std::string& attribute) {
    auto v = copy(e, attribute);
    if (!v) return std::nullopt;
    if (const T* t = std::get_if<T>(&*v)) return *t;
    return std::nullopt;
}

void set(Element e, const std::string& attribute, const AXValue& value) {
    // The status is not looked at: there is nothing useful to do about a refused write.
    if (Accessibility* ax = services().accessibility) ax->setAttribute(e, attribute, value);
}

}  // namespace

std::optional<AXValue> copy(Element element, const std::string& attribute) {
    Accessibility* ax = services().accessibility;
    if (!ax) return std::nullopt;
    AXRead r = ax->copyAttribute(element, attribute);
    if (r.status != AXError::success) return std::nullopt;
    return std::move(r.value);
}

std::optional<Element> element(Element element, const std::string& attribute) {
    return typed<Element>(element, attribute);
}

std::optional<Point> point(Element element, const std::string& attribute) { return typed<Point>(element, attribute); }

std::optional<Size> size(Element element, const std::string& attribute) { return typed<Size>(element, attribute); }

std::optional<std::string> string(Element element, const std::string& attribute) {
    return typed<std::string>(element, attribute);
}

std::optional<bool> boolean(Element element, const std::string& attribute) {
    auto v = copy(element, attribute);
    if (!v) return std::nullopt;
    if (const bool* b = std::get_if<bool>(&*v)) return *b;
    if (const double* d = std::get_if<double>(&*v)) return *d != 0;
    return std::nullopt;
}

std::optional<Rect> frame(Element window) {
    auto origin = point(window, "AXPosition");
    if (!origin) return std::nullopt;
    auto extent = size(window, "AXSize");
    if (!extent) return std::nullopt;
    return Rect(*origin, *extent);
}

std::vector<Element> windows(Pid ofPID) {
    Accessibility* ax = services().accessibility;
    if (!ax) return {};
    return typed<std::vector<Element>>(ax->applicationElement(ofPID), "AXWindows").value_or(std::vector<Element>{});
}

std::optional<Focused> focusedWindow() {
    Workspace* ws = services().workspace;
    Accessibility* ax = services().accessibility;
    if (!ws || !ax) return std::nullopt;
    auto app = ws->frontmostApplication();
    if (!app || app->pid == ws->ownPid()) return std::nullopt;
    auto window = element(ax->applicationElement(app->pid), "AXFocusedWindow");
    if (!window) return std::nullopt;
    return Focused{*window, *app};
}

std::optional<Focused> withOwner(Element window) {
    Workspace* ws = services().workspace;
    Accessibility* ax = services().accessibility;
    if (!ws || !ax || !window) return std::nullopt;
    const auto pid = ax->pid(window);
    if (pid && *pid == ws->ownPid()) return std::nullopt;
    RunningApp app;
    if (pid) {
        app.pid = *pid;
        if (auto known = ws->runningApplication(*pid)) app = *known;
    }
    return Focused{window, app};
}

std::optional<Focused> windowWithID(std::uint64_t id) {
    Accessibility* ax = services().accessibility;
    if (!ax) return std::nullopt;
    auto window = ax->windowWithID(id);
    if (!window) return std::nullopt;
    return withOwner(*window);
}

bool isUsable(Element window) {
    if (auto role = string(window, "AXRole"); role && *role != "AXWindow") return false;
    if (boolean(window, "AXMinimized") == true) return false;
    if (boolean(window, "AXFullScreen") == true) return false;
    return true;
}

void withEnhancedUIOff(Pid pid, const std::function<void()>& body) {
    Accessibility* ax = services().accessibility;
    if (!ax) {
        body();
        return;
    }
    const Element app = ax->applicationElement(pid);
    if (boolean(app, "AXEnhancedUserInterface") != true) {
        body();
        return;
    }
    set(app, "AXEnhancedUserInterface", false);
    body();
    set(app, "AXEnhancedUserInterface", true);
}

void setFrame(Element window, Pid pid, const Rect& to, const std::optional<Rect>& within) {
    withEnhancedUIOff(pid, [&] {
        // Points and sizes travel as plain values here, so wrapping them cannot fail.
        const Size size = to.size();
        const Point origin = to.origin();
        set(window, "AXSize", size);
        set(window, "AXPosition", origin);
        set(window, "AXSize", size);
        if (!within) return;

        const Rect& b = *within;
        auto actualOrigin = point(window, "AXPosition");
        if (!actualOrigin) return;
        auto actualSize = AX::size(window, "AXSize");
        if (!actualSize) return;
        const Rect a(*actualOrigin, *actualSize);
        Point fixed = a.origin();
        bool moved = false;
        if (a.maxX() > b.maxX() + 1) {
            fixed.x = std::max(b.minX(), b.maxX() - a.width);
            moved = true;
        }
        if (a.maxY() > b.maxY() + 1) {
            fixed.y = std::max(b.minY(), b.maxY() - a.height);
            moved = true;
        }
        if (moved) set(window, "AXPosition", fixed);
    });
}

}  // namespace mavelorn::AX
