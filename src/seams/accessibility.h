// SPDX-License-Identifier: MIT
// Seam: reading and writing window attributes by name, elements at points, observers, trust.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/geometry.h"

namespace mavelorn {

using Pid = std::int32_t;

// An opaque handle to an application or window object issued by the backend; ref 0 is none.
struct Element {
    std::uint64_t ref = 0;
    explicit operator bool() const { return ref != 0; }
    friend bool operator==(const Element&, const Element&) = default;
};

enum class AXError {
    success = 0,
    failure,
    illegalArgument,
    invalidElement,
    attributeUnsupported,
    noValue,
    cannotComplete,
    notImplemented,
};

// The value kinds the callers tell apart: numbers stand for the platform's boolean objects too.
using AXValue = std::variant<Point, Size, bool, double, std::string, Element, std::vector<Element>>;

struct AXRead {
    AXError status = AXError::failure;
    std::optional<AXValue> value;  // may be absent even on success
};

using ObserverId = std::uint64_t;

class Accessibility {
public:
    virtual ~Accessibility() = default;

    // Always yields an element, also for a process without windows.
    virtual Element applicationElement(Pid pid) = 0;
    virtual Element systemWideElement() = 0;

    virtual AXRead copyAttribute(Element element, const std::string& attribute) = 0;
    virtual AXError setAttribute(Element element, const std::string& attribute, const AXValue& value) = 0;

    // Same window, same hash, for as long as the window exists; never reused for a later window.
    virtual std::uint64_t hash(Element element) = 0;

    // The element at a point in AX space, asked through the system-wide element.
    virtual std::optional<Element> elementAtPosition(Element systemWide, Point p) = 0;
    virtual std::optional<Pid> pid(Element element) = 0;
    // Bound of each blocking request made for this element.
    virtual AXError setMessagingTimeout(Element element, double seconds) = 0;

    // Window-created observers: the callback receives the element the notification is about.
    using ObserverCallback = std::function<void(Element element, const std::string& notification)>;
    virtual std::optional<ObserverId> createObserver(Pid pid, ObserverCallback callback) = 0;
    virtual AXError addNotification(ObserverId observer, Element element, const std::string& notification) = 0;
    // Drops the observer; no callback arrives for it afterwards.
    virtual void removeObserver(ObserverId observer) = 0;

    virtual bool isProcessTrusted() = 0;
    // Asks the platform to show its trust request; nothing when already trusted.
    virtual void promptForTrust() = 0;

    // The window a platform window id names, as a user or a script gives it (the window itself,
    // or the frame the window manager put around it); absent when it names none.
    virtual std::optional<Element> windowWithID(std::uint64_t id) {
        (void)id;
        return std::nullopt;
    }
    // The window manager whose presence is the trust, by the name it gives itself; absent while
    // none runs or it gives none.
    virtual std::optional<std::string> windowManagerName() { return std::nullopt; }
    // True where the program can reach only some of the session's windows: X11 clients (run
    // through XWayland) in a Wayland session that an X11 backend serves.
    virtual bool placesOnlyX11Windows() { return false; }
};

}  // namespace mavelorn
