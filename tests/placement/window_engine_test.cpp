// SPDX-License-Identifier: MIT
// Focused-window placement: snap and restore chains, centring, zone memory, ignored windows.
#include <gtest/gtest.h>

#include "placement/window_engine.h"
#include "support/sim_fixture.h"

namespace mavelorn {
namespace {

constexpr Pid editor = 10;
const Rect start{100, 100, 600, 400};

class WindowEngineTest : public test::SimTest {
protected:
    WindowEngineTest() {
        addPrimaryScreen();
        addApp(editor, "org.sample.editor");
    }
    // Zone i of the current layout ("3 top + 2 bottom": zone 1 is (0, 25, 480, 438)).
    void snapTo(int i) { WindowEngine::snapFocused(settings().zones[static_cast<std::size_t>(i)], i); }
};

TEST_F(WindowEngineTest, TwoSnapsThenRestoreGoBackToTheFrameBeforeTheFirst) {
    auto& w = openFocusedWindow(editor, start);
    snapTo(0);
    EXPECT_EQ(w.frame, (Rect{0, 25, 480, 438}));
    snapTo(1);
    EXPECT_EQ(w.frame, (Rect{480, 25, 480, 438}));
    WindowEngine::restoreFocused();
    EXPECT_EQ(w.frame, start);
    EXPECT_TRUE(WindowEngine::original.empty());
    EXPECT_TRUE(WindowEngine::lastSnapped.empty());
    EXPECT_EQ(beeps(), 0);
}

TEST_F(WindowEngineTest, AHandMoveInBetweenBecomesTheNewOriginal) {
    auto& w = openFocusedWindow(editor, start);
    snapTo(0);
    world().moveByHand(w.element, {300, 300, 480, 438});
    snapTo(1);
    WindowEngine::restoreFocused();
    EXPECT_EQ(w.frame, (Rect{300, 300, 480, 438}));
}

TEST_F(WindowEngineTest, ANudgeOfThreePointsStillCountsAsWhereTheProgramPutIt) {
    auto& w = openFocusedWindow(editor, start);
    snapTo(0);
    world().moveByHand(w.element, {3, 28, 477, 441});  // exactly 3 off in every value
    snapTo(1);
    WindowEngine::restoreFocused();
    EXPECT_EQ(w.frame, start);
}

TEST_F(WindowEngineTest, AWindowWithAMinimumWidthIsRememberedAsItReallyIs) {
    auto& w = openFocusedWindow(editor, start);
    w.minSize = {800, 0};
    snapTo(0);
    const auto k = WindowEngine::key(w.element);
    EXPECT_EQ(w.frame, (Rect{0, 25, 800, 438}));
    EXPECT_EQ(WindowEngine::lastSnapped.at(k), w.frame);
    snapTo(1);  // its frame is far from the zone asked for, but it is where it was put
    EXPECT_EQ(WindowEngine::original.at(k), start);
    WindowEngine::restoreFocused();
    EXPECT_EQ(w.frame, (Rect{100, 100, 800, 400}));  // the minimum width still holds
}

TEST_F(WindowEngineTest, RestoringTwiceOrANeverMovedWindowBeeps) {
    auto& w = openFocusedWindow(editor, start);
    WindowEngine::restoreFocused();
    EXPECT_EQ(beeps(), 1);
    snapTo(0);
    WindowEngine::restoreFocused();
    EXPECT_EQ(beeps(), 1);
    WindowEngine::restoreFocused();
    EXPECT_EQ(beeps(), 2);
    EXPECT_EQ(w.frame, start);
}

TEST_F(WindowEngineTest, RestoreIgnoresTheBoundsSoAnOffScreenFrameComesBack) {
    const Rect partlyOff{-200, 700, 600, 400};
    auto& w = openFocusedWindow(editor, partlyOff);
    WindowEngine::snapFocused(*ActionID(ActionID::maximize).fixedZone(), std::nullopt);
    WindowEngine::restoreFocused();
    EXPECT_EQ(w.frame, partlyOff);
}

TEST_F(WindowEngineTest, CentringRoundsThePositionAndFitsTheSize) {
    auto& w = openFocusedWindow(editor, {10, 40, 800, 600});
    WindowEngine::centerFocused();
    EXPECT_EQ(w.frame, (Rect{320, 163, 800, 600}));  // 462.5 - 300 = 162.5 rounds up
    world().moveByHand(w.element, {0, 0, 2000, 1000});
    WindowEngine::centerFocused();
    EXPECT_EQ(w.frame, (Rect{0, 25, 1440, 875}));
    EXPECT_TRUE(settings().appZones.empty());
}

TEST_F(WindowEngineTest, ZoneActionsRememberTheZoneAndSaveOnlyOnChange) {
    openFocusedWindow(editor, start);
    snapTo(2);
    EXPECT_EQ(settings().appZones.at("org.sample.editor"), 2);
    EXPECT_EQ(desktop->defaults.keyWrites[store().key], 1);
    snapTo(2);
    EXPECT_EQ(desktop->defaults.keyWrites[store().key], 1);
    WindowEngine::snapFocused(*ActionID(ActionID::leftHalf).fixedZone(), std::nullopt);
    WindowEngine::centerFocused();
    EXPECT_EQ(settings().appZones.at("org.sample.editor"), 2);
    EXPECT_EQ(desktop->defaults.keyWrites[store().key], 1);
}

TEST_F(WindowEngineTest, NoZoneMemoryWhenItIsOff) {
    settings().rememberApps = false;
    openFocusedWindow(editor, start);
    snapTo(2);
    EXPECT_TRUE(settings().appZones.empty());
    EXPECT_EQ(desktop->defaults.writes, 0);
}

TEST_F(WindowEngineTest, AnApplicationWithoutBundleIdentifierIsNeitherIgnoredNorRemembered) {
    settings().ignoredApps = {""};
    auto& w = openFocusedWindow(20, start);  // no bundle identifier
    snapTo(0);
    EXPECT_EQ(w.frame, (Rect{0, 25, 480, 438}));
    EXPECT_TRUE(settings().appZones.empty());
    EXPECT_FALSE(WindowEngine::isIgnored(std::nullopt));
}

// An entry of the ignored list and the application it names, or not.
struct IgnoreCase {
    const char* name;
    const char* entry;
    bool ignored;
};
void PrintTo(const IgnoreCase& c, std::ostream* os) { *os << c.name; }

class IgnoredNames : public WindowEngineTest, public ::testing::WithParamInterface<IgnoreCase> {};

TEST_P(IgnoredNames, EitherPartOfTheWindowClassInAnyCase) {
    settings().ignoredApps = {GetParam().entry};
    RunningApp app;
    app.bundleID = "Firefox-esr";    // the class part of WM_CLASS
    app.instanceName = "Navigator";  // its instance part
    EXPECT_EQ(WindowEngine::isIgnored(app), GetParam().ignored);
}

INSTANTIATE_TEST_SUITE_P(Entries, IgnoredNames,
                         ::testing::Values(IgnoreCase{"TheClass", "Firefox-esr", true},
                                           IgnoreCase{"TheClassInLowerCase", "firefox-esr", true},
                                           IgnoreCase{"TheInstance", "navigator", true},
                                           IgnoreCase{"APartOfAName", "firefox", false},
                                           IgnoreCase{"Empty", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowEngineTest, IgnoredUnusableAndOwnWindowsAreNotTouchedAndNothingSounds) {
    settings().ignoredApps = {"org.sample.editor"};
    auto& ignored = openFocusedWindow(editor, start);
    snapTo(0);
    WindowEngine::centerFocused();
    WindowEngine::restoreFocused();
    EXPECT_EQ(ignored.frame, start);

    auto& minimised = openFocusedWindow(20, start);
    minimised.minimized = true;
    snapTo(0);
    WindowEngine::restoreFocused();
    EXPECT_EQ(minimised.frame, start);

    auto& own = openFocusedWindow(world().ownPid, start);
    snapTo(0);
    EXPECT_EQ(own.frame, start);

    EXPECT_EQ(beeps(), 0);
    EXPECT_TRUE(WindowEngine::original.empty());
}

TEST_F(WindowEngineTest, AnUnreadableFrameStopsTheSnap) {
    auto& w = openFocusedWindow(editor, start);
    w.failRead("AXSize");
    snapTo(0);
    EXPECT_TRUE(world().writes.empty());
}

TEST_F(WindowEngineTest, PlaceTakesTheCallersPreviousFrame) {
    auto& w = openWindow(editor, {400, 400, 600, 400});
    const Rect dragStart{50, 60, 600, 400};
    WindowEngine::place(w.element, editor, {0, 25, 720, 875}, Rect{0, 25, 1440, 875}, dragStart);
    EXPECT_EQ(WindowEngine::original.at(WindowEngine::key(w.element)), dragStart);
}

TEST_F(WindowEngineTest, PlaceRemembersTheRequestedFrameWhenTheResultCannotBeRead) {
    auto& w = openWindow(editor, start);
    w.scriptedReads["AXPosition"] = AXRead{AXError::cannotComplete, std::nullopt};
    const Rect target{0, 25, 720, 875};
    WindowEngine::place(w.element, editor, target, std::nullopt, std::nullopt);
    const auto k = WindowEngine::key(w.element);
    EXPECT_FALSE(WindowEngine::original.contains(k));  // no frame from before to keep
    EXPECT_EQ(WindowEngine::lastSnapped.at(k), target);
}

}  // namespace
}  // namespace mavelorn
