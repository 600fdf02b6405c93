// SPDX-License-Identifier: MIT
// Simulated Accessibility: attributes of the simulated applications and windows, observers, trust.
#pragma once

#include <map>
#include <set>

#include "seams/accessibility.h"
#include "support/sim/sim_world.h"

namespace mavelorn::sim {

class SimAccessibility : public Accessibility {
public:
    explicit SimAccessibility(SimWorld& world) : world_(world) {}

    Element applicationElement(Pid pid) override { return world_.applicationElement(pid); }
    Element systemWideElement() override { return Element{SimWorld::systemWideRef}; }
    AXRead copyAttribute(Element element, const std::string& attribute) override;
    AXError setAttribute(Element element, const std::string& attribute, const AXValue& value) override;
    std::uint64_t hash(Element element) override;
    std::optional<Element> elementAtPosition(Element systemWide, Point p) override;
    std::optional<Pid> pid(Element element) override;
    AXError setMessagingTimeout(Element element, double seconds) override;
    std::optional<ObserverId> createObserver(Pid pid, ObserverCallback callback) override;
    AXError addNotification(ObserverId observer, Element element, const std::string& notification) override;
    void removeObserver(ObserverId observer) override;
    bool isProcessTrusted() override { return trusted; }
    void promptForTrust() override;
    // A window's id is its element's handle.
    std::optional<Element> windowWithID(std::uint64_t id) override;
    // The name only while a window manager runs, as on a real desktop.
    std::optional<std::string> windowManagerName() override { return trusted ? windowManager : std::nullopt; }
    bool placesOnlyX11Windows() override { return onlyX11Windows; }

    bool trusted = true;
    std::optional<std::string> windowManager = "Simulated";  // the name the running window manager gives itself
    bool onlyX11Windows = false;
    int promptRequests = 0;  // every call
    int promptsShown = 0;    // calls while not trusted, which show the request

    bool failElementAtPosition = false;
    std::set<Pid> refuseObservers;                      // createObserver fails for these processes
    std::set<Pid> refuseNotifications;                  // addNotification fails for these processes
    std::map<std::uint64_t, double> messagingTimeouts;  // by element ref, the last one set

private:
    bool isLive(Element e) const;
    SimWorld& world_;
};

}  // namespace mavelorn::sim
