// SPDX-License-Identifier: MIT
// Reads never leave the process: the bridge keeps the mirror current. A new frame goes to KWin as
// a command and returns with the frame the window took, or after a short bound.
#include "backends/kwin/kwin_accessibility.h"

#include <algorithm>
#include <cmath>

#include "backends/kwin/kwin_screens.h"

namespace mavelorn::kwin {

namespace {

bool isApplicationWindow(const WindowRecord& w) { return w.kind != WindowKind::other; }

std::string subroleOf(const WindowRecord& w) {
    switch (w.kind) {
        case WindowKind::normal:
            return w.transient ? "AXDialog" : "AXStandardWindow";
        case WindowKind::dialog:
            return "AXDialog";
        case WindowKind::utility:
            return "AXFloatingWindow";
        case WindowKind::splash:
            return "AXSystemDialog";
        default:
            return "AXUnknown";
    }
}

std::vector<Element> windowsOf(const Mirror& m, Pid pid) {
    std::vector<Element> out;
    for (const WindowRecord* w : m.topFirst())
        if (w->pid == pid) out.push_back({w->key});
    return out;
}

}  // namespace

KWinAccessibility::KWinAccessibility(Link& link) : link_(link) {}

void KWinAccessibility::noticed(const Notice& n) {
    if (n.kind == Notice::windowAdded) observers_.windowCreated(n.pid, Element{n.window});
    if (n.kind == Notice::windowGone && link_.read([&](const Mirror& m) { return windowsOf(m, n.pid).empty(); }))
        observers_.processEnded(n.pid);
}

AXRead KWinAccessibility::copyAttribute(Element element, const std::string& attribute) {
    if (!element) return readFailure(AXError::illegalArgument);
    return link_.read([&](const Mirror& m) -> AXRead {
        if (element.ref == ElementRef::systemWide) {
            if (attribute != "AXFocusedApplication") return readFailure(AXError::attributeUnsupported);
            const WindowRecord* a = m.window(m.activeWindow());
            if (!a) return readFailure(AXError::noValue);
            return readValue(ElementRef::application(a->pid));
        }
        if (ElementRef::isApplication(element.ref)) {
            const Pid pid = ElementRef::pidOf(element.ref);
            if (attribute == "AXRole") return readValue(std::string("AXApplication"));
            if (attribute == "AXWindows") return readValue(windowsOf(m, pid));
            if (attribute == "AXFocusedWindow") {
                const WindowRecord* a = m.window(m.activeWindow());
                if (a && a->pid == pid) return readValue(Element{a->key});
                // Not in front: its window highest in the stacking order stands for its focus.
                const auto mine = windowsOf(m, pid);
                if (mine.empty()) return readFailure(AXError::noValue);
                return readValue(mine.front());
            }
            if (attribute == "AXTitle") {
                for (const WindowRecord* w : m.topFirst())
                    if (w->pid == pid) return readValue(w->resourceClass);
                return readFailure(AXError::noValue);
            }
            return readFailure(AXError::attributeUnsupported);
        }
        const WindowRecord* w = m.window(element.ref);
        if (!w) return readFailure(AXError::invalidElement);
        const Rect r = Space::of(m).toAX(w->frame);
        if (attribute == "AXPosition") return readValue(r.origin());
        if (attribute == "AXSize") return readValue(Size{r.width, r.height});
        if (attribute == "AXWindow") return readValue(element);
        if (attribute == "AXTitle") return readValue(w->title);
        if (attribute == "AXMinimized") return readValue(w->minimized);
        if (attribute == "AXFullScreen") return readValue(w->fullScreen);
        if (attribute == "AXRole") return readValue(std::string(isApplicationWindow(*w) ? "AXWindow" : "AXUnknown"));
        if (attribute == "AXSubrole") return readValue(subroleOf(*w));
        return readFailure(AXError::attributeUnsupported);
    });
}

AXError KWinAccessibility::setAttribute(Element element, const std::string& attribute, const AXValue& value) {
    if (!element) return AXError::illegalArgument;
    if (ElementRef::isApplication(element.ref) || element.ref == ElementRef::systemWide)
        return AXError::attributeUnsupported;
    if (attribute != "AXPosition" && attribute != "AXSize") return AXError::attributeUnsupported;
    struct Wanted {
        std::string id;
        Rect frame;
    };
    const auto wanted = link_.read([&](const Mirror& m) -> std::optional<Wanted> {
        const WindowRecord* w = m.window(element.ref);
        if (!w) return std::nullopt;
        const Space s = Space::of(m);
        Rect ax = s.toAX(w->frame);
        if (const Point* p = std::get_if<Point>(&value)) {
            ax.x = p->x;
            ax.y = p->y;
        } else if (const Size* z = std::get_if<Size>(&value)) {
            ax.width = z->width;
            ax.height = z->height;
        }
        return Wanted{w->id, s.fromAX(ax)};
    });
    if (!wanted) return AXError::invalidElement;
    const Rect& f = wanted->frame;
    if (!std::isfinite(f.x) || !std::isfinite(f.y) || !std::isfinite(f.width) || !std::isfinite(f.height))
        return AXError::illegalArgument;
    const double bound = std::min(settleBound, timeoutFor(element));
    const nlohmann::json c = {{"op", "frame"},
                              {"id", wanted->id},
                              {"x", std::lround(f.x)},
                              {"y", std::lround(f.y)},
                              {"w", std::max(1L, std::lround(f.width))},
                              {"h", std::max(1L, std::lround(f.height))},
                              {"wait", true}};
    const auto answer = link_.command(c, bound);
    if (answer && !answer->value("ok", false)) return AXError::invalidElement;
    // Without an answer in time the window may still take the frame; reads show what it did.
    return AXError::success;
}

std::optional<Element> KWinAccessibility::elementAtPosition(Element systemWide, Point p) {
    if (systemWide.ref != ElementRef::systemWide || !std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
    return link_.read([&](const Mirror& m) -> std::optional<Element> {
        const Space s = Space::of(m);
        // The window the user moves is under the pointer, whatever the stacking says.
        if (auto moving = m.movingWindow())
            if (const WindowRecord* w = m.window(*moving); w && s.toAX(w->frame).contains(p)) return Element{w->key};
        for (const WindowRecord* w : m.topFirst()) {
            if (w->minimized || !w->onCurrentDesktop || !s.toAX(w->frame).contains(p)) continue;
            if (!isApplicationWindow(*w)) return std::nullopt;
            return Element{w->key};
        }
        return std::nullopt;
    });
}

std::optional<Pid> KWinAccessibility::pid(Element element) {
    if (!element || element.ref == ElementRef::systemWide) return std::nullopt;
    if (ElementRef::isApplication(element.ref)) return ElementRef::pidOf(element.ref);
    return link_.read([&](const Mirror& m) -> std::optional<Pid> {
        const WindowRecord* w = m.window(element.ref);
        if (!w) return std::nullopt;
        return w->pid;
    });
}

std::optional<Element> KWinAccessibility::windowWithID(std::uint64_t id) {
    if (!id) return std::nullopt;
    const auto byId = link_.read([&](const Mirror& m) -> std::optional<Element> {
        for (const WindowRecord* w : m.topFirst())
            if (w->xid == id || w->frameXid == id) return Element{w->key};
        return std::nullopt;
    });
    if (byId || !xWindowNamer) return byId;
    const auto name = xWindowNamer(id);
    if (!name) return std::nullopt;
    return link_.read([&](const Mirror& m) -> std::optional<Element> {
        // Among the windows without an X id of their own: the owner's window of that title and
        // class, topmost first; KWin may add a count to the title of a second such window.
        std::optional<Element> sameClass;
        int classmates = 0;
        for (const WindowRecord* w : m.topFirst()) {
            if (w->xid || w->pid != name->pid || w->resourceClass != name->resourceClass) continue;
            if (w->title == name->title) return Element{w->key};
            if (!sameClass) sameClass = Element{w->key};
            ++classmates;
        }
        return classmates == 1 ? sameClass : std::nullopt;
    });
}

std::optional<std::string> KWinAccessibility::windowManagerName() {
    if (!link_.live()) return std::nullopt;
    return std::string("KWin");
}

}  // namespace mavelorn::kwin
