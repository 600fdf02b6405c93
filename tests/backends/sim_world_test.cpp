// SPDX-License-Identifier: MIT
// The simulated desktop's own promises that later behaviour tests lean on.
#include <gtest/gtest.h>

#include "support/sim_fixture.h"

namespace mavelorn {
namespace {

class SimWorldTest : public test::SimTest {
protected:
    Accessibility& ax() { return desktop->accessibility; }
};

TEST_F(SimWorldTest, WindowCreatedReachesRegisteredObserversOnTheMainQueueOnly) {
    addApp(10, "org.sample.editor");
    addApp(11, "org.sample.viewer");
    std::vector<std::pair<Element, std::string>> heard;
    auto observer = ax().createObserver(10, [&](Element e, const std::string& n) { heard.push_back({e, n}); });
    ASSERT_TRUE(observer);
    ASSERT_EQ(ax().addNotification(*observer, ax().applicationElement(10), "AXWindowCreated"), AXError::success);

    auto& mine = openWindow(10, {0, 0, 500, 400});
    openWindow(11, {0, 0, 500, 400});  // another application's window
    EXPECT_TRUE(heard.empty());        // not from inside the window's creation
    desktop->queue.runDue();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, mine.element);
    EXPECT_EQ(heard[0].second, "AXWindowCreated");

    openWindow(10, {0, 0, 500, 400});
    ax().removeObserver(*observer);  // dropped before delivery: nothing arrives
    desktop->queue.runDue();
    EXPECT_EQ(heard.size(), 1u);

    auto again = ax().createObserver(10, [&](Element e, const std::string& n) { heard.push_back({e, n}); });
    ax().addNotification(*again, ax().applicationElement(10), "AXWindowCreated");
    world().terminate(10);
    world().launchApp(10, "org.sample.other");  // the pid comes back for another program
    openWindow(10, {0, 0, 500, 400});
    desktop->queue.runDue();
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(SimWorldTest, ObserversCanBeRefused) {
    addApp(10, "org.sample.editor");
    desktop->accessibility.refuseObservers.insert(10);
    EXPECT_FALSE(ax().createObserver(10, [](Element, const std::string&) {}));
    EXPECT_FALSE(ax().createObserver(99, [](Element, const std::string&) {}));  // no such process

    desktop->accessibility.refuseObservers.clear();
    desktop->accessibility.refuseNotifications.insert(10);
    auto observer = ax().createObserver(10, [](Element, const std::string&) {});
    ASSERT_TRUE(observer);
    EXPECT_NE(ax().addNotification(*observer, ax().applicationElement(10), "AXWindowCreated"), AXError::success);
}

TEST_F(SimWorldTest, ElementAtPositionIsTheTopmostWindowOrItsChild) {
    auto& back = openWindow(10, {0, 0, 800, 600});
    auto& front = openWindow(11, {100, 100, 300, 300});
    const Element sys = ax().systemWideElement();
    EXPECT_EQ(ax().elementAtPosition(sys, {150, 150}), front.element);
    EXPECT_EQ(ax().elementAtPosition(sys, {50, 50}), back.element);
    EXPECT_EQ(ax().elementAtPosition(sys, {900, 50}), std::nullopt);

    const Element button = world().addChild(front.element);
    auto hit = ax().elementAtPosition(sys, {150, 150});
    ASSERT_EQ(hit, button);
    auto window = ax().copyAttribute(*hit, "AXWindow");
    ASSERT_TRUE(window.value);
    EXPECT_EQ(std::get<Element>(*window.value), front.element);
    EXPECT_EQ(ax().pid(button), 11);
    EXPECT_EQ(ax().setMessagingTimeout(sys, 0.25), AXError::success);
    EXPECT_EQ(desktop->accessibility.messagingTimeouts[sys.ref], 0.25);
}

TEST_F(SimWorldTest, AClosedWindowAnswersNothing) {
    auto& w = openWindow(10, {0, 0, 800, 600});
    const Element e = w.element;
    const auto key = ax().hash(e);
    world().closeWindow(e);
    EXPECT_EQ(ax().copyAttribute(e, "AXPosition").status, AXError::invalidElement);
    EXPECT_EQ(ax().setAttribute(e, "AXPosition", Point{1, 1}), AXError::invalidElement);
    EXPECT_EQ(ax().pid(e), std::nullopt);
    EXPECT_NE(ax().hash(openWindow(10, {0, 0, 800, 600}).element), key);  // never reused
}

TEST_F(SimWorldTest, SizesFollowTheApplicationsRules) {
    auto& term = openWindow(10, {0, 0, 800, 600});
    term.sizeBase = {4, 30};
    term.sizeStep = {9, 17};
    term.minSize = {200, 100};
    ax().setAttribute(term.element, "AXSize", Size{715, 859});
    EXPECT_EQ(term.frame.size(), (Size{715, 846}));  // 4 + 79 * 9, 30 + 48 * 17
    ax().setAttribute(term.element, "AXSize", Size{40, 40});
    EXPECT_EQ(term.frame.size(), (Size{200, 100}));
}

TEST_F(SimWorldTest, WorkspaceNoticesArriveOnTheMainQueue) {
    std::vector<std::pair<WorkspaceNotice, Pid>> notices;
    desktop->workspace.subscribe([&](WorkspaceNotice n, const RunningApp& a) { notices.push_back({n, a.pid}); });
    world().launchApp(10, "org.sample.editor");
    auto& w = openWindow(10, {0, 0, 500, 400});
    focus(w);
    world().terminate(10);
    EXPECT_TRUE(notices.empty());
    desktop->queue.runDue();
    EXPECT_EQ(notices, (std::vector<std::pair<WorkspaceNotice, Pid>>{{WorkspaceNotice::didLaunch, 10},
                                                                     {WorkspaceNotice::didActivate, 10},
                                                                     {WorkspaceNotice::didTerminate, 10}}));
    EXPECT_FALSE(desktop->workspace.frontmostApplication());
}

}  // namespace
}  // namespace mavelorn
