// SPDX-License-Identifier: MIT
// Focused-window placement: snap and restore chains, centring, zone memory, ignored windows.
#include <gtest/gtest.h>

#include "placement/window_access.h"
#include "placement/window_engine.h"
#include "support/placement_fixture.h"

namespace mavelorn {
namespace {

constexpr Pid editor = 10;
const Rect start{100, 100, 600, 400};

class WindowEngineTest : public test::PlacementTest {
protected:
    WindowEngineTest() {
        addPrimaryScreen();
        addApp(editor, "org.sample.editor");
    }
    // Zone i of the current layout ("3 top + 2 bottom": zone 1 is (0, 25, 480, 438)).
    void snapTo(int i) { engine.snapFocused(settings().zones[static_cast<std::size_t>(i)], i); }
};

TEST_F(WindowEngineTest, TwoSnapsThenRestoreGoBackToTheFrameBeforeTheFirst) {
    auto& w = openFocusedWindow(editor, start);
    snapTo(0);
    EXPECT_EQ(w.frame, (Rect{0, 25, 480, 438}));
    snapTo(1);
    EXPECT_EQ(w.frame, (Rect{480, 25, 480, 438}));
    engine.restoreFocused();
    EXPECT_EQ(w.frame, start);
    EXPECT_EQ(memory.size(), 0u);
    EXPECT_EQ(beeps(), 0);
}

TEST_F(WindowEngineTest, AHandMoveInBetweenBecomesTheNewOriginal) {
    auto& w = openFocusedWindow(editor, start);
    snapTo(0);
    moveByHand(w, {300, 300, 480, 438});
    snapTo(1);
    engine.restoreFocused();
    EXPECT_EQ(w.frame, (Rect{300, 300, 480, 438}));
}

TEST_F(WindowEngineTest, ANudgeOfThreePointsStillCountsAsWhereTheProgramPutIt) {
    auto& w = openFocusedWindow(editor, start);
    snapTo(0);
    moveByHand(w, {3, 28, 477, 441});  // exactly 3 off in every value
    snapTo(1);
    engine.restoreFocused();
    EXPECT_EQ(w.frame, start);
}

TEST_F(WindowEngineTest, AWindowWithAMinimumWidthIsRememberedAsItReallyIs) {
    auto& w = openFocusedWindow(editor, start);
    w.hints.minimum = {800, 0};
    snapTo(0);
    EXPECT_EQ(w.frame, (Rect{0, 25, 800, 438}));
    EXPECT_EQ(memory.lastPlaced(w.id), w.frame);
    snapTo(1);  // its frame is far from the zone asked for, but it is where it was put
    EXPECT_EQ(memory.original(w.id), start);
    engine.restoreFocused();
    EXPECT_EQ(w.frame, (Rect{100, 100, 800, 400}));  // the minimum width still holds
}

TEST_F(WindowEngineTest, RestoringTwiceOrANeverMovedWindowBeeps) {
    auto& w = openFocusedWindow(editor, start);
    engine.restoreFocused();
    EXPECT_EQ(beeps(), 1);
    snapTo(0);
    engine.restoreFocused();
    EXPECT_EQ(beeps(), 1);
    engine.restoreFocused();
    EXPECT_EQ(beeps(), 2);
    EXPECT_EQ(w.frame, start);
}

TEST_F(WindowEngineTest, RestoreIgnoresTheBoundsSoAnOffScreenFrameComesBack) {
    const Rect partlyOff{-200, 700, 600, 400};
    auto& w = openFocusedWindow(editor, partlyOff);
    engine.snapFocused(*ActionID(ActionID::maximize).fixedZone(), std::nullopt);
    engine.restoreFocused();
    EXPECT_EQ(w.frame, partlyOff);
}

TEST_F(WindowEngineTest, CentringRoundsThePositionAndFitsTheSize) {
    auto& w = openFocusedWindow(editor, {10, 40, 800, 600});
    engine.centerFocused();
    EXPECT_EQ(w.frame, (Rect{320, 163, 800, 600}));  // 462.5 - 300 = 162.5 rounds up
    moveByHand(w, {0, 0, 2000, 1000});
    engine.centerFocused();
    EXPECT_EQ(w.frame, (Rect{0, 25, 1440, 875}));
    EXPECT_TRUE(settings().appZones.empty());
}

TEST_F(WindowEngineTest, ZoneActionsRememberTheZoneAndSaveOnlyOnChange) {
    openFocusedWindow(editor, start);
    snapTo(2);
    EXPECT_EQ(settings().appZones.at("org.sample.editor"), 2);
    EXPECT_EQ(desktop->storage.keyWrites[store().key], 1);
    snapTo(2);
    EXPECT_EQ(desktop->storage.keyWrites[store().key], 1);
    engine.snapFocused(*ActionID(ActionID::leftHalf).fixedZone(), std::nullopt);
    engine.centerFocused();
    EXPECT_EQ(settings().appZones.at("org.sample.editor"), 2);
    EXPECT_EQ(desktop->storage.keyWrites[store().key], 1);
}

TEST_F(WindowEngineTest, NoZoneMemoryWhenItIsOff) {
    settings().rememberApps = false;
    openFocusedWindow(editor, start);
    snapTo(2);
    EXPECT_TRUE(settings().appZones.empty());
    EXPECT_EQ(desktop->storage.writes, 0);
}

TEST_F(WindowEngineTest, AWindowWithoutAClassIsNeitherIgnoredNorRemembered) {
    settings().ignoredApps = {""};
    auto& w = openFocusedWindow(20, start);  // its application gives no WM_CLASS
    snapTo(0);
    EXPECT_EQ(w.frame, (Rect{0, 25, 480, 438}));
    EXPECT_TRUE(settings().appZones.empty());
    EXPECT_FALSE(WindowAccess::isIgnored("", ""));
}

// A window whose class is any bytes, not UTF-8, as a hostile or broken client sets it: its
// application is remembered under the name made text, and every later save is still written.
TEST_F(WindowEngineTest, AWindowWhoseClassIsNotUTF8IsRememberedAndLaterSettingsAreSaved) {
    addApp(30, "\xff\xfe", "\xc0\x80");
    openFocusedWindow(30, start);
    snapTo(2);
    const std::string asText = "\uFFFD\uFFFD";
    EXPECT_EQ(settings().appZones.at(asText), 2);
    settings().gap = 12;  // a setting changed afterwards
    store().save();
    EXPECT_FALSE(store().untoldProblem());
    const auto stored = readSettings(desktop->storage.value(store().key).value_or(""));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->gap, 12);
    EXPECT_EQ(stored->appZones.at(asText), 2);
    // The ignored list names it the same way.
    settings().ignoredApps = {asText};
    EXPECT_TRUE(WindowAccess::isIgnored("\xff\xfe", ""));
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
    // The class part of WM_CLASS, and its instance part.
    EXPECT_EQ(WindowAccess::isIgnored("Firefox-esr", "Navigator"), GetParam().ignored);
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
    engine.centerFocused();
    engine.restoreFocused();
    EXPECT_EQ(ignored.frame, start);

    auto& minimised = openFocusedWindow(20, start);
    world().minimize(minimised.id);
    snapTo(0);
    engine.restoreFocused();
    EXPECT_EQ(minimised.frame, start);

    auto& own = openFocusedWindow(world().ownPid, start);
    snapTo(0);
    EXPECT_EQ(own.frame, start);

    EXPECT_EQ(beeps(), 0);
    EXPECT_EQ(memory.size(), 0u);
    EXPECT_EQ(frameRequests(), 0);
}

TEST_F(WindowEngineTest, UnreadableFactsStopTheSnap) {
    auto& w = openFocusedWindow(editor, start);
    w.unreadable = true;
    snapTo(0);
    EXPECT_EQ(frameRequests(), 0);
}

TEST_F(WindowEngineTest, ASnapIsOneRequestToTheWindowManager) {
    auto& w = openFocusedWindow(editor, start);
    snapTo(0);
    EXPECT_EQ(frameRequests(w), 1);
    EXPECT_EQ(desktop->windows.requests.at(0).asked, (Rect{0, 25, 480, 438}));
}

TEST_F(WindowEngineTest, AWindowWiderThanItsEdgeZoneEndsAtTheScreenEdgeInOneRequest) {
    auto& w = openFocusedWindow(editor, start);
    w.hints.minimum = {600, 0};
    engine.snapFocused(Zone{true, 75, 0, 25, 100}, std::nullopt);  // 360 wide at x 1080
    EXPECT_EQ(w.frame, (Rect{840, 25, 600, 875}));
    EXPECT_EQ(frameRequests(w), 1) << "its minimum is known before the request";
}

TEST_F(WindowEngineTest, PlaceTakesTheCallersPreviousFrame) {
    auto& w = openWindow(editor, {400, 400, 600, 400});
    const Rect dragStart{50, 60, 600, 400};
    engine.place(w.id, {0, 25, 720, 875}, Rect{0, 25, 1440, 875}, dragStart);
    EXPECT_EQ(memory.original(w.id), dragStart);
}

TEST_F(WindowEngineTest, PlaceRemembersTheRequestedFrameWhenTheWindowGivesNoAnswer) {
    auto& w = openWindow(editor, start);
    const WindowId id = w.id;
    w.callsLeft = 1;  // its frame is read, then it is gone before the request
    const Rect target{0, 25, 720, 875};
    engine.place(id, target, std::nullopt, std::nullopt);
    EXPECT_EQ(memory.original(id), start);
    EXPECT_EQ(memory.lastPlaced(id), target);
}

TEST_F(WindowEngineTest, WhatIsRememberedOfAWindowGoesWithIt) {
    engine.followWindows();
    auto& w = openFocusedWindow(editor, start);
    snapTo(0);
    ASSERT_EQ(memory.size(), 1u);
    closeWindow(w);
    desktop->advance(0);  // the notice comes through the main queue
    EXPECT_EQ(memory.size(), 0u);
}

}  // namespace
}  // namespace mavelorn
