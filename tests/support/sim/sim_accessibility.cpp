// SPDX-License-Identifier: MIT
// Attribute reads and writes on the simulated world, with the failures a test scripts.
#include "support/sim/sim_accessibility.h"

namespace mavelorn::sim {

namespace {

AXRead ok(AXValue v) { return AXRead{AXError::success, std::move(v)}; }
AXRead fail(AXError e) { return AXRead{e, std::nullopt}; }

template <class T>
const T* as(const AXValue& v) {
    return std::get_if<T>(&v);
}

}  // namespace

bool SimAccessibility::isLive(Element e) const {
    if (e.ref == SimWorld::systemWideRef) return true;
    if (auto pid = world_.pidOfApplicationElement(e)) return world_.apps.contains(*pid);
    return world_.windows.contains(e.ref) || world_.children.contains(e.ref);
}

AXRead SimAccessibility::copyAttribute(Element element, const std::string& attribute) {
    world_.reads.push_back({element, attribute});

    if (auto pid = world_.pidOfApplicationElement(element)) {
        SimApp* a = world_.app(*pid);
        if (!a) return fail(AXError::invalidElement);  // an element, but no such process
        if (auto it = a->scriptedReads.find(attribute); it != a->scriptedReads.end()) return it->second;
        if (attribute == "AXWindows") return ok(world_.windowsOf(*pid));
        if (attribute == "AXFocusedWindow") {
            if (!a->focusedWindow) return fail(AXError::noValue);
            return ok(Element{a->focusedWindow});
        }
        if (attribute == "AXEnhancedUserInterface") {
            if (!a->enhancedUI) return fail(AXError::attributeUnsupported);
            return ok(*a->enhancedUI);
        }
        if (attribute == "AXRole") return ok(std::string("AXApplication"));
        if (attribute == "AXTitle") return ok(a->name);
        return fail(AXError::attributeUnsupported);
    }

    if (auto it = world_.children.find(element.ref); it != world_.children.end()) {
        const SimChild& c = it->second;
        if (attribute == "AXWindow") return ok(Element{c.window});
        if (attribute == "AXRole") return c.role ? ok(*c.role) : fail(AXError::attributeUnsupported);
        return fail(AXError::attributeUnsupported);
    }

    SimWindow* w = world_.window(element);
    if (!w) return fail(AXError::invalidElement);
    if (auto it = w->scriptedReads.find(attribute); it != w->scriptedReads.end()) return it->second;
    if (attribute == "AXPosition") return ok(w->frame.origin());
    if (attribute == "AXSize") return ok(w->frame.size());
    if (attribute == "AXRole") return w->role ? ok(*w->role) : fail(AXError::attributeUnsupported);
    if (attribute == "AXSubrole") return w->subrole ? ok(*w->subrole) : fail(AXError::attributeUnsupported);
    if (attribute == "AXMinimized") return ok(w->minimized);
    if (attribute == "AXFullScreen") return ok(w->fullScreen);
    if (attribute == "AXTitle") return ok(w->title);
    return fail(AXError::attributeUnsupported);
}

AXError SimAccessibility::setAttribute(Element element, const std::string& attribute, const AXValue& value) {
    AttributeWrite record{element, attribute, value, false, AXError::success};
    auto finish = [&](AXError status) {
        record.status = status;
        world_.writes.push_back(record);
        return status;
    };

    if (auto pid = world_.pidOfApplicationElement(element)) {
        SimApp* a = world_.app(*pid);
        if (!a) return finish(AXError::invalidElement);
        record.enhancedUIOn = a->enhancedUI.value_or(false);
        if (attribute != "AXEnhancedUserInterface" || !a->enhancedUI) return finish(AXError::attributeUnsupported);
        const bool* b = as<bool>(value);
        if (!b) return finish(AXError::illegalArgument);
        a->enhancedUI = *b;
        return finish(AXError::success);
    }

    SimWindow* w = world_.window(element);
    if (!w) return finish(AXError::invalidElement);
    if (SimApp* a = world_.app(w->pid)) record.enhancedUIOn = a->enhancedUI.value_or(false);
    if (w->refusedWrites.contains(attribute)) return finish(AXError::cannotComplete);
    if (attribute == "AXPosition") {
        const Point* p = as<Point>(value);
        if (!p) return finish(AXError::illegalArgument);
        if (!w->ignoresMove) {
            w->frame.x = p->x;
            w->frame.y = p->y;
        }
        return finish(AXError::success);
    }
    if (attribute == "AXSize") {
        const Size* s = as<Size>(value);
        if (!s) return finish(AXError::illegalArgument);
        const Size taken = SimWorld::acceptedSize(*w, *s);
        w->frame.width = taken.width;
        w->frame.height = taken.height;
        return finish(AXError::success);
    }
    if (attribute == "AXMinimized") {
        const bool* b = as<bool>(value);
        if (!b) return finish(AXError::illegalArgument);
        w->minimized = *b;
        w->onScreen = !*b;
        return finish(AXError::success);
    }
    return finish(AXError::attributeUnsupported);
}

std::uint64_t SimAccessibility::hash(Element element) {
    // Scrambled so that nobody mistakes the hash for the handle.
    return (element.ref * 0x9E3779B97F4A7C15ull) ^ 0x5bd1e995ull;
}

std::optional<Element> SimAccessibility::windowWithID(std::uint64_t id) {
    if (!world_.windows.contains(id)) return std::nullopt;
    return Element{id};
}

std::optional<Element> SimAccessibility::elementAtPosition(Element systemWide, Point p) {
    if (failElementAtPosition || systemWide.ref != SimWorld::systemWideRef) return std::nullopt;
    for (std::uint64_t ref : world_.stacking) {
        const SimWindow* w = world_.window(ref);
        if (!w || !w->onScreen || w->minimized || !w->frame.contains(p)) continue;
        return Element{w->hitElement ? w->hitElement : ref};
    }
    return std::nullopt;
}

std::optional<Pid> SimAccessibility::pid(Element element) {
    if (auto pid = world_.pidOfApplicationElement(element)) {
        if (world_.apps.contains(*pid)) return pid;
        return std::nullopt;
    }
    if (auto it = world_.children.find(element.ref); it != world_.children.end()) element = Element{it->second.window};
    if (const SimWindow* w = world_.window(element)) return w->pid;
    return std::nullopt;
}

AXError SimAccessibility::setMessagingTimeout(Element element, double seconds) {
    if (!isLive(element)) return AXError::invalidElement;
    if (seconds < 0) return AXError::illegalArgument;
    messagingTimeouts[element.ref] = seconds;
    return AXError::success;
}

std::optional<ObserverId> SimAccessibility::createObserver(Pid pid, ObserverCallback callback) {
    if (refuseObservers.contains(pid) || !world_.apps.contains(pid) || !callback) return std::nullopt;
    const ObserverId id = world_.nextObserver++;
    world_.observers[id] = SimWorld::Observer{pid, std::move(callback), {}};
    return id;
}

AXError SimAccessibility::addNotification(ObserverId observer, Element element, const std::string& notification) {
    auto it = world_.observers.find(observer);
    if (it == world_.observers.end()) return AXError::illegalArgument;
    SimWorld::Observer& o = it->second;
    if (refuseNotifications.contains(o.pid)) return AXError::cannotComplete;
    if (world_.pidOfApplicationElement(element) != o.pid || !world_.apps.contains(o.pid))
        return AXError::invalidElement;
    o.notifications.insert(notification);
    return AXError::success;
}

void SimAccessibility::removeObserver(ObserverId observer) { world_.observers.erase(observer); }

void SimAccessibility::promptForTrust() {
    ++promptRequests;
    if (!trusted) ++promptsShown;
}

}  // namespace mavelorn::sim
