// Reads never leave the process: the bridge keeps the mirror current. A new frame goes to KWin as
// a command and returns with the frame the window took, or after a short bound.
#include "platform/kwin/kwin_accessibility.h"

#include <algorithm>
#include <cmath>

#include "platform/kwin/kwin_screens.h"

namespace mavelorn::kwin {

namespace {

AXRead ok(AXValue v) {
    AXRead r;
    r.status = AXError::success;
    r.value = std::move(v);
    return r;
}

AXRead fail(AXError e) {
    AXRead r;
    r.status = e;
    return r;
}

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
    if (n.kind == Notice::windowGone) {
        // Observers end with their process: a later program with the same pid hears nothing.
        const bool left = link_.read([&](const Mirror& m) { return !windowsOf(m, n.pid).empty(); });
        if (!left) std::erase_if(observers_, [&](const auto& o) { return o.second.pid == n.pid; });
        return;
    }
    if (n.kind != Notice::windowAdded) return;
    // Observers are looked up at delivery, so one made by a launch notice just before hears
    // about the application's first window.
    std::vector<ObserverId> due;
    for (const auto& [id, o] : observers_)
        if (o.pid == n.pid && o.windowCreated) due.push_back(id);
    for (ObserverId id : due)
        if (auto it = observers_.find(id); it != observers_.end()) {
            auto callback = it->second.callback;
            callback(Element{n.window}, "AXWindowCreated");
        }
}

double KWinAccessibility::timeoutFor(Element element) const {
    if (auto it = timeouts_.find(element.ref); it != timeouts_.end()) return it->second;
    return globalTimeout_.value_or(link_.timeout());
}

AXError KWinAccessibility::setMessagingTimeout(Element element, double seconds) {
    if (!element || !std::isfinite(seconds) || seconds < 0) return AXError::illegalArgument;
    if (element.ref == ElementRef::systemWide)
        globalTimeout_ = seconds > 0 ? std::optional<double>(seconds) : std::nullopt;
    else if (seconds == 0)
        timeouts_.erase(element.ref);
    else
        timeouts_[element.ref] = seconds;
    return AXError::success;
}

AXRead KWinAccessibility::copyAttribute(Element element, const std::string& attribute) {
    if (!element) return fail(AXError::illegalArgument);
    return link_.read([&](const Mirror& m) -> AXRead {
        if (element.ref == ElementRef::systemWide) {
            if (attribute != "AXFocusedApplication") return fail(AXError::attributeUnsupported);
            const WindowRecord* a = m.window(m.activeWindow());
            if (!a) return fail(AXError::noValue);
            return ok(ElementRef::application(a->pid));
        }
        if (ElementRef::isApplication(element.ref)) {
            const Pid pid = ElementRef::pidOf(element.ref);
            if (attribute == "AXRole") return ok(std::string("AXApplication"));
            if (attribute == "AXWindows") return ok(windowsOf(m, pid));
            if (attribute == "AXFocusedWindow") {
                const WindowRecord* a = m.window(m.activeWindow());
                if (a && a->pid == pid) return ok(Element{a->key});
                // Not in front: its window highest in the stacking order stands for its focus.
                const auto mine = windowsOf(m, pid);
                if (mine.empty()) return fail(AXError::noValue);
                return ok(mine.front());
            }
            if (attribute == "AXTitle") {
                for (const WindowRecord* w : m.topFirst())
                    if (w->pid == pid) return ok(w->resourceClass);
                return fail(AXError::noValue);
            }
            return fail(AXError::attributeUnsupported);
        }
        const WindowRecord* w = m.window(element.ref);
        if (!w) return fail(AXError::invalidElement);
        const Rect r = Space::of(m).toAX(w->frame);
        if (attribute == "AXPosition") return ok(r.origin());
        if (attribute == "AXSize") return ok(Size{r.width, r.height});
        if (attribute == "AXWindow") return ok(element);
        if (attribute == "AXTitle") return ok(w->title);
        if (attribute == "AXMinimized") return ok(w->minimized);
        if (attribute == "AXFullScreen") return ok(w->fullScreen);
        if (attribute == "AXRole") return ok(std::string(isApplicationWindow(*w) ? "AXWindow" : "AXUnknown"));
        if (attribute == "AXSubrole") return ok(subroleOf(*w));
        return fail(AXError::attributeUnsupported);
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

std::optional<ObserverId> KWinAccessibility::createObserver(Pid pid, ObserverCallback callback) {
    if (pid <= 0 || !callback) return std::nullopt;
    const ObserverId id = ++nextObserver_;
    observers_[id] = {pid, std::move(callback), false};
    return id;
}

AXError KWinAccessibility::addNotification(ObserverId observer, Element element, const std::string& notification) {
    auto it = observers_.find(observer);
    if (it == observers_.end()) return AXError::illegalArgument;
    if (element != ElementRef::application(it->second.pid)) return AXError::illegalArgument;
    if (notification != "AXWindowCreated") return AXError::notImplemented;
    it->second.windowCreated = true;
    return AXError::success;
}

void KWinAccessibility::removeObserver(ObserverId observer) { observers_.erase(observer); }

}  // namespace mavelorn::kwin
