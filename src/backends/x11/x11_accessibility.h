// SPDX-License-Identifier: MIT
// Window attributes by name over managed client windows, in AX space.
#pragma once

#include <xcb/xcb.h>

#include <functional>
#include <map>
#include <unordered_map>

#include "backends/x11/client_tracker.h"
#include "backends/x11/connection.h"
#include "backends/x11/x11_screens.h"
#include "seams/accessibility.h"

namespace mavelorn::x11 {

// While an EWMH window manager runs, the check window the root names and that names itself.
std::optional<xcb_window_t> windowManagerCheck(Connection& conn, double timeout);
bool windowManagerRunning(Connection& conn, double timeout);
// A Wayland session, as its variables tell: there, an X11 program reaches only X11 windows.
bool inWaylandSession(const char* sessionType, const char* waylandDisplay);

class X11Accessibility : public Accessibility {
public:
    X11Accessibility(Connection& conn, ClientTracker& tracker, X11Screens& screens);

    Element applicationElement(Pid pid) override { return ElementRef::application(pid); }
    Element systemWideElement() override { return {ElementRef::systemWide}; }

    AXRead copyAttribute(Element element, const std::string& attribute) override;
    AXError setAttribute(Element element, const std::string& attribute, const AXValue& value) override;
    std::uint64_t hash(Element element) override { return element.ref; }

    std::optional<Element> elementAtPosition(Element systemWide, Point p) override;
    std::optional<Pid> pid(Element element) override;
    AXError setMessagingTimeout(Element element, double seconds) override;

    std::optional<ObserverId> createObserver(Pid pid, ObserverCallback callback) override;
    AXError addNotification(ObserverId observer, Element element, const std::string& notification) override;
    void removeObserver(ObserverId observer) override;

    bool isProcessTrusted() override;
    void promptForTrust() override {}
    bool placesOnlyX11Windows() override;

    // A client window or its frame, by XID.
    std::optional<Element> windowWithID(std::uint64_t id) override;
    // The _NET_WM_NAME of the window manager's check window.
    std::optional<std::string> windowManagerName() override;

    // Longest wait for the window manager to carry out a new frame.
    double settleBound = 0.25;
    // A frame that has not changed for this long after the window manager's answer is settled,
    // even where it is not the one asked for (size steps, a minimum size, the window manager's own
    // limits).
    double settleQuiet = 0.05;

private:
    double timeoutFor(Element element) const;
    // Per window key, the client geometry last asked for when it never showed within the bound.
    std::unordered_map<std::uint64_t, XRect> unsettled_;
    AXRead readWindow(xcb_window_t window, Element element, const std::string& attribute, double t);
    AXRead readApplication(Pid pid, const std::string& attribute, double t);
    AXError setFrame(xcb_window_t window, Element element, std::optional<Point> origin, std::optional<Size> size,
                     double t);
    std::vector<xcb_window_t> windowsOf(Pid pid, double t);
    // Waits until the window's client geometry is as asked (true), or has kept still after an
    // answer, or the bound is over (false).
    bool settle(xcb_window_t window, unsigned int request, const std::function<bool(const XRect&)>& asked, double t);

    Connection& conn_;
    ClientTracker& tracker_;
    X11Screens& screens_;

    ObserverBook observers_;
    TimeoutBook timeouts_;
};

}  // namespace mavelorn::x11
