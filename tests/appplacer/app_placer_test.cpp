// SPDX-License-Identifier: MIT
// App placement memory on the simulated desktop: which windows go to the remembered zone, and when.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "appplacer/app_placer.h"
#include "model/presets.h"
#include "model/store.h"
#include "support/placement_fixture.h"

namespace mavelorn {
namespace {

constexpr Pid editor = 10;  // remembered for zone 2
constexpr Pid viewer = 20;  // remembered for zone 4
const Rect opened{100, 125, 800, 600};
// The "Quarters" layout on the usable area (0, 25, 1440, 875).
const Rect zone2{720, 25, 720, 438};
const Rect zone4{720, 463, 720, 437};

class AppPlacerTest : public test::PlacementTest {
protected:
    AppPlacerTest() {
        addPrimaryScreen();
        settings().zones = Presets::all()[3].zones;
        settings().appZones["org.sample.editor"] = 1;
        settings().appZones["org.sample.viewer"] = 3;
        addApp(editor, "org.sample.editor");
        addApp(viewer, "org.sample.viewer");
    }

    AppPlacer& placer() { return *placer_; }
    void start() {
        placer().start();
        desktop->queue.runDue();
    }
    void advance(double seconds) { desktop->advance(seconds); }

    std::unique_ptr<AppPlacer> placer_ = std::make_unique<AppPlacer>(engine);
};

TEST_F(AppPlacerTest, ANewWindowOfARememberedApplicationGoesToItsZoneAfterTheDelay) {
    start();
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
    {"OrdinaryWindow", [](sim::SimWindow&) {}, true},
    {"Dialog", [](sim::SimWindow& w) { w.kind = WindowKind::dialog; }, false},
    {"UtilityWindow", [](sim::SimWindow& w) { w.kind = WindowKind::utility; }, false},
    {"SplashScreen", [](sim::SimWindow& w) { w.kind = WindowKind::splash; }, false},
    // Transient, but of the normal type by its own word: the kind decides.
    {"TransientOfTheNormalType", [](sim::SimWindow& w) { w.transient = true; }, true},
    {"Minimized", [](sim::SimWindow& w) { w.minimized = true; }, false},
    {"FullScreen", [](sim::SimWindow& w) { w.fullscreen = true; }, false},
    {"FactsUnreadable", [](sim::SimWindow& w) { w.unreadable = true; }, false},
    // A window that does not say whose it is (no _NET_WM_PID).
    {"OfNoProcess", [](sim::SimWindow& w) { w.pid.reset(); }, false},
};

class WhichWindows : public AppPlacerTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WhichWindows, ArePlaced) {
    start();
    auto& w = openWindow(editor, opened);
    GetParam().make(w);
    advance(0.4);
    EXPECT_EQ(w.frame, GetParam().moved ? zone2 : opened);
    if (!GetParam().moved) {
        EXPECT_EQ(frameRequests(), 0);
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
    {"NoWindowManager", [](AppSettings&, sim::SimDesktop& d) { d.session.runs = false; }, {}, {}},
    {"Ignored", [](AppSettings& s, sim::SimDesktop&) { s.ignoredApps.push_back("org.sample.editor"); }, {}, {}},
    // The user snapped another of its windows meanwhile: this report no longer counts.
    {"RememberedForAnotherZone",
     [](AppSettings& s, sim::SimDesktop&) { s.appZones["org.sample.editor"] = 3; },
     zone4,
     {}},
};

// The editor runs already, so that only the report of its new window counts, not its launch.
class Conditions : public AppPlacerTest, public ::testing::WithParamInterface<ConditionCase> {
protected:
    Conditions() { openWindow(editor, {0, 500, 300, 200}); }
};

TEST_P(Conditions, BeforeTheReport) {
    start();
    GetParam().change(settings(), *desktop);
    auto& w = openWindow(editor, opened);
    advance(2);
    EXPECT_EQ(w.frame, GetParam().before.value_or(opened));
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

TEST_F(AppPlacerTest, TheWindowsAnApplicationShowsAsItStartsGoToTheZone) {
    start();
    auto& a = openWindow(viewer, {0, 25, 400, 300});  // its first window starts it
    auto& b = openWindow(viewer, {300, 300, 500, 400});
    auto& c = openWindow(viewer, opened);
    advance(0.4);
    EXPECT_EQ(a.frame, zone4);
    EXPECT_EQ(b.frame, zone4);
    EXPECT_EQ(c.frame, zone4);
    EXPECT_EQ(placer().placed().size(), 3u);
    advance(1);
    EXPECT_EQ(frameRequests(), 3) << "the launch finds them placed already";
}

// A window not ready when it came (its facts not readable yet) is found once the application has
// started, a second after its launch, and asked about again then.
TEST_F(AppPlacerTest, AWindowNotReadyWhenItCameIsPlacedAfterTheLaunch) {
    start();
    auto& w = openWindow(viewer, opened);
    w.unreadable = true;
    advance(0.5);
    EXPECT_EQ(w.frame, opened);
    w.unreadable = false;
    advance(0.5);
    EXPECT_EQ(w.frame, zone4);
}

TEST_F(AppPlacerTest, TheLaunchPathAsksAgainAfterItsDelay) {
    start();
    auto& a = openWindow(viewer, opened);
    a.unreadable = true;  // not ready when it came
    advance(0.5);
    a.unreadable = false;
    Runtime::paused = true;
    advance(0.5);
    EXPECT_EQ(a.frame, opened);
    Runtime::paused = false;
    advance(5);
    EXPECT_EQ(a.frame, opened);  // not tried again
}

TEST_F(AppPlacerTest, AWindowPlacedOnceStaysWhereTheUserPutsIt) {
    start();
    auto& w = openWindow(viewer, opened);
    advance(0.4);
    EXPECT_EQ(w.frame, zone4);
    const Rect mine{50, 60, 700, 500};
    moveByHand(w, mine);
    advance(1);
    EXPECT_EQ(w.frame, mine);  // the launch path found it placed already
}

struct NeverCase {
    const char* name;
    Pid pid;
    bool ignored;
};

void PrintTo(const NeverCase& c, std::ostream* os) { *os << c.name; }

const NeverCase neverCases[] = {
    {"Ignored", viewer, true},
    {"ThisProgram", 4242, false},
};

class NeverPlaced : public AppPlacerTest, public ::testing::WithParamInterface<NeverCase> {};

TEST_P(NeverPlaced, AtLaunchOrLater) {
    ASSERT_EQ(world().ownPid, 4242);
    if (GetParam().ignored) settings().ignoredApps.push_back("org.sample.viewer");
    addApp(4242, "org.sample.viewer");
    start();
    auto& atLaunch = openWindow(GetParam().pid, opened);
    advance(0.1);
    auto& later = openWindow(GetParam().pid, opened);
    advance(2);
    EXPECT_EQ(atLaunch.frame, opened);
    EXPECT_EQ(later.frame, opened);
    EXPECT_EQ(frameRequests(), 0);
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
    moveByHand(first, opened);
    placer().windowCame(first.id);
    advance(0.4);
    EXPECT_EQ(first.frame, opened);

    auto& next = openWindow(editor, opened);
    advance(0.4);
    EXPECT_EQ(next.frame, zone2);
    EXPECT_EQ(placer().placed().size(), 1u);

    placer().windowCame(first.id);
    advance(0.4);
    EXPECT_EQ(first.frame, zone2);
}

TEST_F(AppPlacerTest, RestoreBringsAnAutoPlacedWindowBackToWhereItOpened) {
    start();
    auto& w = openFocusedWindow(editor, opened);
    advance(0.4);
    ASSERT_EQ(w.frame, zone2);
    runner.run(ActionID::restore);
    EXPECT_EQ(w.frame, opened);
}

TEST_F(AppPlacerTest, AMoveThatFailsIsNotTriedAgain) {
    start();
    auto& w = openWindow(editor, opened);
    w.refusesFrames = true;
    advance(0.4);
    const int attempts = frameRequests();
    EXPECT_GT(attempts, 0);
    placer().windowCame(w.id);
    advance(0.4);
    EXPECT_EQ(frameRequests(), attempts);
}

TEST_F(AppPlacerTest, WithoutAWindowManagerAWindowIsLeftAndLaterOnesArePlaced) {
    desktop->session.runs = false;
    start();
    auto& early = openWindow(editor, opened);
    advance(0.2);
    desktop->session.runs = true;
    advance(2);
    EXPECT_EQ(early.frame, opened) << "reported while none ran: not asked again";
    auto& w = openWindow(editor, opened);
    advance(0.4);
    EXPECT_EQ(w.frame, zone2);
}

TEST_F(AppPlacerTest, ARelaunchedApplicationsWindowsArePlacedAgain) {
    start();
    auto& first = openWindow(editor, opened);
    advance(0.4);
    world().terminate(editor);
    advance(0);
    EXPECT_TRUE(placer().placed().empty()) << "a window that went leaves the placed set";
    auto& w = openWindow(editor, opened);
    (void)first;
    advance(1);
    EXPECT_EQ(w.frame, zone2);
}

TEST_F(AppPlacerTest, AWindowClosedDuringTheWaitIsLeftAlone) {
    start();
    auto& w = openWindow(editor, opened);
    closeWindow(w);
    advance(0.4);
    EXPECT_EQ(frameRequests(), 0);
    EXPECT_TRUE(placer().placed().empty());
}

TEST_F(AppPlacerTest, AWindowOnAnotherScreenGoesToTheZoneOfThatScreen) {
    addScreen({1440, 0, 1920, 1080}, {1440, 0, 1920, 1080});
    start();
    auto& w = openWindow(editor, {1600, 100, 800, 600});
    advance(0.4);
    EXPECT_EQ(w.frame, (Rect{2400, 0, 960, 540}));
}

TEST_F(AppPlacerTest, WorkPendingForADroppedPlacerDoesNothing) {
    start();
    auto& w = openWindow(editor, opened);
    desktop->queue.runDue();  // reported; the placement waits
    placer_.reset();
    advance(2);
    EXPECT_EQ(w.frame, opened);
}

}  // namespace
}  // namespace mavelorn
