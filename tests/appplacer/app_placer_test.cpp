// SPDX-License-Identifier: MIT
// App placement memory on the simulated desktop: which windows go to the remembered zone, and when.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "appplacer/app_placer.h"
#include "model/presets.h"
#include "model/store.h"
#include "placement/action_runner.h"
#include "placement/window_engine.h"
#include "support/sim_fixture.h"

namespace mavelorn {
namespace {

constexpr Pid editor = 10;  // remembered for zone 2
constexpr Pid viewer = 20;  // remembered for zone 4
const Rect opened{100, 125, 800, 600};
// The "Quarters" layout on the usable area (0, 25, 1440, 875).
const Rect zone2{720, 25, 720, 438};
const Rect zone4{720, 463, 720, 437};

class AppPlacerTest : public test::SimTest {
protected:
    AppPlacerTest() {
        AppPlacer::resetShared();
        addPrimaryScreen();
        settings().zones = Presets::all()[3].zones;
        settings().appZones["org.sample.editor"] = 1;
        settings().appZones["org.sample.viewer"] = 3;
        addApp(editor, "org.sample.editor");
    }
    ~AppPlacerTest() override { AppPlacer::resetShared(); }

    AppPlacer& placer() { return AppPlacer::shared(); }
    void start() {
        placer().start();
        desktop->queue.runDue();
    }
    void advance(double seconds) { desktop->advance(seconds); }
};

TEST_F(AppPlacerTest, ANewWindowOfARememberedApplicationGoesToItsZoneAfterTheDelay) {
    start();
    ASSERT_TRUE(placer().observers().contains(editor));
    EXPECT_EQ(desktop->accessibility.messagingTimeouts.at(desktop->accessibility.applicationElement(editor).ref), 0.25);

    auto& w = openWindow(editor, opened);
    advance(0.39);
    EXPECT_EQ(w.frame, opened);
    advance(0.01);
    EXPECT_EQ(w.frame, zone2);
}

struct WindowCase {
    const char* name;
    std::function<void(sim::SimWindow&)> make;
    bool moved;
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

const WindowCase windowCases[] = {
    {"StandardWindow", [](sim::SimWindow&) {}, true},
    {"Dialog", [](sim::SimWindow& w) { w.subrole = "AXDialog"; }, false},
    {"FloatingWindow", [](sim::SimWindow& w) { w.subrole = "AXFloatingWindow"; }, false},
    {"SubroleUnsupported", [](sim::SimWindow& w) { w.subrole.reset(); }, true},
    {"SubroleReadFails", [](sim::SimWindow& w) { w.failRead("AXSubrole"); }, true},
    {"SubroleNotText",
     [](sim::SimWindow& w) {
         w.scriptedReads["AXSubrole"] = {AXError::success, 1.0};
     },
     true},
    {"Sheet", [](sim::SimWindow& w) { w.role = "AXSheet"; }, false},
    {"Minimized", [](sim::SimWindow& w) { w.minimized = true; }, false},
    {"FullScreen", [](sim::SimWindow& w) { w.fullScreen = true; }, false},
    {"FrameUnreadable", [](sim::SimWindow& w) { w.failRead("AXPosition"); }, false},
};

class WhichWindows : public AppPlacerTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WhichWindows, ArePlaced) {
    start();
    auto& w = openWindow(editor, opened);
    GetParam().make(w);
    advance(0.4);
    EXPECT_EQ(w.frame, GetParam().moved ? zone2 : opened);
    if (!GetParam().moved) {
        EXPECT_TRUE(world().writes.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(AppPlacer, WhichWindows, ::testing::ValuesIn(windowCases),
                         [](const auto& i) { return std::string(i.param.name); });

// A change of the settings or state, made before the report or during the wait after it.
struct ConditionCase {
    const char* name;
    std::function<void(AppSettings&, sim::SimDesktop&)> change;
    std::optional<Rect> before;  // where the window ends up when the change came before the report
    std::optional<Rect> during;  // ... when it came during the wait; none: where it opened
};

void PrintTo(const ConditionCase& c, std::ostream* os) { *os << c.name; }

const ConditionCase conditionCases[] = {
    {"NothingChanged", [](AppSettings&, sim::SimDesktop&) {}, zone2, zone2},
    {"MemoryOff", [](AppSettings& s, sim::SimDesktop&) { s.rememberApps = false; }, {}, {}},
    {"Forgotten", [](AppSettings& s, sim::SimDesktop&) { s.appZones.clear(); }, {}, {}},
    {"ZoneDisabled", [](AppSettings& s, sim::SimDesktop&) { s.zones[1].enabled = false; }, {}, {}},
    {"IndexBeyondTheLayout", [](AppSettings& s, sim::SimDesktop&) { s.appZones["org.sample.editor"] = 9; }, {}, {}},
    {"NegativeIndex", [](AppSettings& s, sim::SimDesktop&) { s.appZones["org.sample.editor"] = -1; }, {}, {}},
    {"Paused", [](AppSettings&, sim::SimDesktop&) { Runtime::paused = true; }, {}, {}},
    {"Untrusted", [](AppSettings&, sim::SimDesktop& d) { d.accessibility.trusted = false; }, {}, {}},
    {"Ignored", [](AppSettings& s, sim::SimDesktop&) { s.ignoredApps.push_back("org.sample.editor"); }, {}, {}},
    // The user snapped another of its windows meanwhile: this report no longer counts.
    {"RememberedForAnotherZone",
     [](AppSettings& s, sim::SimDesktop&) { s.appZones["org.sample.editor"] = 3; },
     zone4,
     {}},
};

class Conditions : public AppPlacerTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(Conditions, BeforeTheReport) {
    start();
    GetParam().change(settings(), *desktop);
    auto& w = openWindow(editor, opened);
    advance(2);
    EXPECT_EQ(w.frame, GetParam().before.value_or(opened));
    EXPECT_TRUE(placer().observers().contains(editor));  // watched whatever the memory says
}

TEST_P(Conditions, DuringTheWait) {
    start();
    auto& w = openWindow(editor, opened);
    advance(0.2);
    GetParam().change(settings(), *desktop);
    advance(2);
    EXPECT_EQ(w.frame, GetParam().during.value_or(opened));
}

INSTANTIATE_TEST_SUITE_P(AppPlacer, Conditions, ::testing::ValuesIn(conditionCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(AppPlacerTest, ThreeWindowsOpenedAtLaunchAllGoToTheZoneAfterOneSecond) {
    start();
    world().launchApp(viewer, "org.sample.viewer");
    auto& a = openWindow(viewer, {0, 25, 400, 300});
    auto& b = openWindow(viewer, {300, 300, 500, 400});
    auto& c = openWindow(viewer, opened);
    advance(0.99);
    EXPECT_EQ(a.frame, (Rect{0, 25, 400, 300}));
    advance(0.01);
    EXPECT_EQ(a.frame, zone4);
    EXPECT_EQ(b.frame, zone4);
    EXPECT_EQ(c.frame, zone4);
    EXPECT_EQ(placer().placed().size(), 3u);
}

TEST_F(AppPlacerTest, TheLaunchPathAsksAgainAfterItsDelay) {
    start();
    world().launchApp(viewer, "org.sample.viewer");
    auto& a = openWindow(viewer, opened);
    advance(0.5);
    Runtime::paused = true;
    advance(0.5);
    EXPECT_EQ(a.frame, opened);
    Runtime::paused = false;
    advance(5);
    EXPECT_EQ(a.frame, opened);  // not tried again
}

TEST_F(AppPlacerTest, AWindowReportedAndFoundAtLaunchIsMovedOnce) {
    start();
    world().launchApp(viewer, "org.sample.viewer");
    desktop->queue.runDue();  // watched from now on
    auto& w = openWindow(viewer, opened);
    advance(0.4);
    EXPECT_EQ(w.frame, zone4);
    const Rect mine{50, 60, 700, 500};
    world().moveByHand(w.element, mine);
    advance(1);
    EXPECT_EQ(w.frame, mine);  // the launch path found it placed already
}

struct NeverCase {
    const char* name;
    Pid pid;
    ActivationPolicy policy;
    bool ignored;
};

void PrintTo(const NeverCase& c, std::ostream* os) { *os << c.name; }

const NeverCase neverCases[] = {
    {"Ignored", viewer, ActivationPolicy::regular, true},
    {"Accessory", viewer, ActivationPolicy::accessory, false},
    {"Prohibited", viewer, ActivationPolicy::prohibited, false},
    {"ThisProgram", 4242, ActivationPolicy::regular, false},
};

class NeverPlaced : public AppPlacerTest, public ::testing::WithParamInterface<NeverCase> {};

TEST_P(NeverPlaced, AtLaunchOrLater) {
    ASSERT_EQ(world().ownPid, 4242);
    if (GetParam().ignored) settings().ignoredApps.push_back("org.sample.viewer");
    start();
    world().apps[GetParam().pid].policy = GetParam().policy;
    world().launchApp(GetParam().pid, "org.sample.viewer").policy = GetParam().policy;
    auto& atLaunch = openWindow(GetParam().pid, opened);
    advance(0.1);
    world().activate(GetParam().pid);
    auto& later = openWindow(GetParam().pid, opened);
    advance(2);
    EXPECT_EQ(atLaunch.frame, opened);
    EXPECT_EQ(later.frame, opened);
    EXPECT_TRUE(world().writes.empty());
    EXPECT_EQ(placer().observers().contains(GetParam().pid), GetParam().ignored);
}

INSTANTIATE_TEST_SUITE_P(AppPlacer, NeverPlaced, ::testing::ValuesIn(neverCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(AppPlacerTest, ThePlacedSetStartsAfreshAfterMoreThanFiveHundredWindows) {
    start();
    auto& first = openWindow(editor, opened);
    for (int i = 1; i < 501; ++i) openWindow(editor, opened);
    advance(0.4);
    EXPECT_EQ(placer().placed().size(), 501u);
    EXPECT_EQ(first.frame, zone2);

    // A second report of a placed window does not move it.
    world().moveByHand(first.element, opened);
    appPlacerCallback(first.element, "AXWindowCreated");
    advance(0.4);
    EXPECT_EQ(first.frame, opened);

    auto& next = openWindow(editor, opened);
    advance(0.4);
    EXPECT_EQ(next.frame, zone2);
    EXPECT_EQ(placer().placed().size(), 1u);

    appPlacerCallback(first.element, "AXWindowCreated");
    advance(0.4);
    EXPECT_EQ(first.frame, zone2);
}

TEST_F(AppPlacerTest, RestoreBringsAnAutoPlacedWindowBackToWhereItOpened) {
    start();
    auto& w = openFocusedWindow(editor, opened);
    advance(0.4);
    ASSERT_EQ(w.frame, zone2);
    ActionRunner::run(ActionID::restore);
    EXPECT_EQ(w.frame, opened);
}

TEST_F(AppPlacerTest, AMoveThatFailsIsNotTriedAgain) {
    start();
    auto& w = openWindow(editor, opened);
    w.refusedWrites = {"AXPosition", "AXSize"};
    advance(0.4);
    const auto attempts = world().writes.size();
    EXPECT_GT(attempts, 0u);
    appPlacerCallback(w.element, "AXWindowCreated");
    advance(0.4);
    EXPECT_EQ(world().writes.size(), attempts);
}

TEST_F(AppPlacerTest, WithoutTrustNothingIsWatchedUntilASettingsChangeOrActivation) {
    desktop->accessibility.trusted = false;
    addApp(viewer, "org.sample.viewer");
    start();
    EXPECT_TRUE(placer().observers().empty());
    desktop->accessibility.trusted = true;

    world().activate(viewer);
    desktop->queue.runDue();
    EXPECT_TRUE(placer().observers().contains(viewer));
    EXPECT_FALSE(placer().observers().contains(editor));

    store().saveAndNotify();
    EXPECT_TRUE(placer().observers().contains(editor));
    auto& w = openWindow(editor, opened);
    advance(0.4);
    EXPECT_EQ(w.frame, zone2);
}

TEST_F(AppPlacerTest, RefusedObserversAreTriedAgainLater) {
    desktop->accessibility.refuseObservers = {editor};
    addApp(viewer, "org.sample.viewer");
    desktop->accessibility.refuseNotifications = {viewer};
    start();
    EXPECT_TRUE(placer().observers().empty());
    EXPECT_TRUE(world().observers.empty());  // the observer whose registration failed was dropped

    desktop->accessibility.refuseObservers.clear();
    desktop->accessibility.refuseNotifications.clear();
    world().activate(editor);
    desktop->queue.runDue();
    EXPECT_TRUE(placer().observers().contains(editor));
    store().saveAndNotify();
    EXPECT_TRUE(placer().observers().contains(viewer));
    EXPECT_EQ(world().observers.size(), 2u);
}

TEST_F(AppPlacerTest, TerminationForgetsTheObserverAndARelaunchIsWatchedAgain) {
    start();
    world().terminate(editor);
    desktop->queue.runDue();
    EXPECT_FALSE(placer().observers().contains(editor));
    world().launchApp(editor, "org.sample.editor");
    desktop->queue.runDue();
    EXPECT_TRUE(placer().observers().contains(editor));
    EXPECT_EQ(world().observers.size(), 1u);
    auto& w = openWindow(editor, opened);
    advance(1);
    EXPECT_EQ(w.frame, zone2);
}

TEST_F(AppPlacerTest, AWindowClosedDuringTheWaitIsLeftAlone) {
    start();
    auto& w = openWindow(editor, opened);
    const Element gone = w.element;
    world().closeWindow(gone);
    advance(0.4);
    EXPECT_TRUE(world().writes.empty());
    EXPECT_TRUE(placer().placed().empty());
}

TEST_F(AppPlacerTest, AWindowOnAnotherScreenGoesToTheZoneOfThatScreen) {
    addScreen({1440, 0, 1920, 1080}, {1440, 0, 1920, 1080});
    start();
    auto& w = openWindow(editor, {1600, 100, 800, 600});
    advance(0.4);
    EXPECT_EQ(w.frame, (Rect{2400, -180, 960, 540}));
}

TEST_F(AppPlacerTest, WorkPendingForADroppedPlacerDoesNothing) {
    start();
    auto& w = openWindow(editor, opened);
    desktop->queue.runDue();  // reported; the placement waits
    AppPlacer::resetShared();
    advance(2);
    EXPECT_EQ(w.frame, opened);
}

}  // namespace
}  // namespace mavelorn
