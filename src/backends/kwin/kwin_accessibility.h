// SPDX-License-Identifier: MIT
// Window attributes from the mirror; frames set through the bridge, each answered or bounded.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "backends/kwin/kwin_link.h"
#include "seams/accessibility.h"
#include "seams/accessibility_books.h"

namespace mavelorn::kwin {

// What the X server says of one of its windows: its owner, title and class.
struct XWindowName {
    Pid pid = 0;
    std::string title;
    std::string resourceClass;
};
using XWindowNamer = std::function<std::optional<XWindowName>(std::uint64_t id)>;

class KWinAccessibility : public Accessibility {
public:
    explicit KWinAccessibility(Link& link);

    Element applicationElement(Pid pid) override { return ElementRef::application(pid); }
    Element systemWideElement() override { return {ElementRef::systemWide}; }
    AXRead copyAttribute(Element element, const std::string& attribute) override;
    AXError setAttribute(Element element, const std::string& attribute, const AXValue& value) override;
    std::uint64_t hash(Element element) override { return element.ref; }
    std::optional<Element> elementAtPosition(Element systemWide, Point p) override;
    std::optional<Pid> pid(Element element) override;
    AXError setMessagingTimeout(Element element, double seconds) override { return timeouts_.set(element, seconds); }
    std::optional<ObserverId> createObserver(Pid pid, ObserverCallback callback) override {
        return observers_.create(pid, std::move(callback));
    }
    AXError addNotification(ObserverId observer, Element element, const std::string& notification) override {
        return observers_.add(observer, element, notification);
    }
    void removeObserver(ObserverId observer) override { observers_.remove(observer); }
    bool isProcessTrusted() override { return link_.live(); }
    // By X window id: only Xwayland windows have one. KWin 5 names it; KWin 6 does not, and
    // there the window is the one whose owner, title and class xWindowNamer finds for the id.
    std::optional<Element> windowWithID(std::uint64_t id) override;
    XWindowNamer xWindowNamer;
    std::optional<std::string> windowManagerName() override;
    void promptForTrust() override {}

    // Called for every notice of the link, on the main thread.
    void noticed(const Notice& n);

    // Longest wait for a window to take a new frame: a Wayland client answers in its next frame.
    double settleBound = 0.25;

private:
    double timeoutFor(Element element) const { return timeouts_.of(element, link_.timeout()); }

    Link& link_;
    ObserverBook observers_;
    TimeoutBook timeouts_;
};

}  // namespace mavelorn::kwin
