// SPDX-License-Identifier: MIT
// The window moves of several zones and monitors on the simulated desktop: each monitor's own
// layout, extending, neighbour moves across monitors, and monitors that go and come back.
#include <gtest/gtest.h>

#include "model/current_layout.h"
#include "model/presets.h"
#include "placement/geo.h"
#include "placement/window_engine.h"
#include "support/placement_fixture.h"

namespace mavelorn {
namespace {

using Geo::Direction;
constexpr Pid editor = 10;

const std::vector<Zone>& threeTwo() { return Presets::all()[0].zones; }
const std::vector<Zone>& halves() { return Presets::all()[1].zones; }

// MAIN (1440 by 900, primary, usable (0, 25, 1440, 875)) and RIGHT beside it, 1280 by 1024
// without panels, tops aligned.
class ZoneMovesTest : public test::PlacementTest {
protected:
    ZoneMovesTest() {
        main = world().addScreen({0, 0, 1440, 900}, Rect{0, 25, 1440, 875}, "MAIN");
        right = world().addScreen(rightFrame, rightFrame, "RIGHT");
        addApp(editor, "org.sample.editor");
    }

    Rect zoneOn(const Screen& s, int number) {
        return Geo::zoneFrame(CurrentLayout::zones(s)[static_cast<std::size_t>(number - 1)], s.usable);
    }
    void unplugRight() {
        world().removeScreen(right.id);
        engine.screensChanged();
    }
    void plugRightBackIn() {
        right = world().addScreen(rightFrame, rightFrame, "RIGHT");
        engine.screensChanged();
    }

    const Rect rightFrame{1440, 0, 1280, 1024};

    Screen main, right;
    const Rect onMain{100, 100, 400, 300};
    const Rect onRight{1600, 100, 400, 300};
};

TEST_F(ZoneMovesTest, ZoneKeysUseTheLayoutOfTheWindowsMonitor) {
    CurrentLayout::set(right, halves());
    EXPECT_EQ(settings().zones, threeTwo()) << "the primary keeps the one current layout";

    auto& w = openFocusedWindow(editor, onRight);
    engine.snapFocusedToZone(1);
    EXPECT_EQ(w.frame, Rect(2080, 0, 640, 1024));  // the right half of RIGHT
    engine.snapFocusedToZone(2);                   // a filler in "Halves"
    EXPECT_EQ(w.frame, Rect(2080, 0, 640, 1024));

    auto& m = openFocusedWindow(editor, onMain);
    engine.snapFocusedToZone(2);
    EXPECT_EQ(m.frame, Rect(960, 25, 480, 438));
}

TEST_F(ZoneMovesTest, MonitorsWithoutALayoutOfTheirOwnFollowThePrimarys) {
    const auto& thirds = Presets::all()[2].zones;
    CurrentLayout::set(main, thirds);
    EXPECT_EQ(settings().zones, thirds);
    EXPECT_EQ(CurrentLayout::zones(right), thirds);
    CurrentLayout::set(right, halves());
    CurrentLayout::set(main, threeTwo());
    EXPECT_EQ(CurrentLayout::zones(right), halves());
    CurrentLayout::useShared("RIGHT");
    EXPECT_EQ(CurrentLayout::zones(right), threeTwo());
}

TEST_F(ZoneMovesTest, ExtendingGrowsOverThePresentZonesAndTheNewOne) {
    auto& w = openFocusedWindow(editor, onMain);
    engine.snapFocusedToZone(0);
    engine.extendFocused(1);
    EXPECT_EQ(w.frame, Rect(0, 25, 960, 438));
    engine.extendFocused(4);  // zones 1, 2 and 5 span the whole area
    EXPECT_EQ(w.frame, Rect(0, 25, 1440, 875));
    EXPECT_EQ(memory.snapped(w.id), (ZoneSpot{"MAIN", Geo::ZoneSet(0b10011)}));

    // Moved by hand into the bottom left zone, the window grows from there.
    moveByHand(w, {100, 500, 400, 300});
    engine.extendFocused(1);
    EXPECT_EQ(w.frame, Rect(0, 25, 960, 875));
}

TEST_F(ZoneMovesTest, ExtendingAWindowInNoZoneOrToADisabledZone) {
    settings().zones = halves();
    auto& w = openFocusedWindow(editor, {-400, 40, 300, 200});  // its centre on no zone
    engine.extendFocused(1);
    EXPECT_EQ(w.frame, Rect(720, 25, 720, 875)) << "into that zone alone";
    EXPECT_EQ(settings().appZones.at("org.sample.editor"), 1);
    engine.extendFocused(5);  // a filler
    EXPECT_EQ(w.frame, Rect(720, 25, 720, 875));
}

TEST_F(ZoneMovesTest, NeighbourMovesWalkTheZonesAndCrossToTheNextMonitor) {
    auto& w = openFocusedWindow(editor, onMain);
    engine.snapFocusedToZone(0);
    engine.moveFocusedToNeighbour(Direction::down);
    EXPECT_EQ(w.frame, zoneOn(main, 4));
    engine.moveFocusedToNeighbour(Direction::right);
    EXPECT_EQ(w.frame, zoneOn(main, 5));
    engine.moveFocusedToNeighbour(Direction::up);
    EXPECT_EQ(w.frame, zoneOn(main, 3));
    // The last zone that way: on into the first zone of RIGHT level with the window.
    engine.moveFocusedToNeighbour(Direction::right);
    EXPECT_EQ(w.frame, zoneOn(right, 1));
    EXPECT_EQ(memory.snapped(w.id)->monitor, "RIGHT");
    engine.moveFocusedToNeighbour(Direction::left);
    EXPECT_EQ(w.frame, zoneOn(main, 3));
    EXPECT_EQ(beeps(), 0);
}

TEST_F(ZoneMovesTest, NothingThatWayBeepsAndMovesNothing) {
    auto& w = openFocusedWindow(editor, onMain);
    engine.snapFocusedToZone(0);
    for (Direction d : {Direction::left, Direction::up}) engine.moveFocusedToNeighbour(d);
    EXPECT_EQ(w.frame, zoneOn(main, 1));
    EXPECT_EQ(beeps(), 2);

    auto& r = openFocusedWindow(editor, onRight);
    engine.snapFocusedToZone(4);  // the bottom right of RIGHT
    engine.moveFocusedToNeighbour(Direction::right);
    engine.moveFocusedToNeighbour(Direction::down);
    EXPECT_EQ(r.frame, zoneOn(right, 5));
    EXPECT_EQ(beeps(), 4);
}

TEST_F(ZoneMovesTest, SnappedWindowsLeaveAMonitorThatGoesAndReturnWithIt) {
    auto& snappedThere = openFocusedWindow(editor, onRight);
    engine.snapFocusedToZone(1);
    auto& spanning = openFocusedWindow(editor, onRight);
    engine.snapFocusedToZone(3);
    engine.extendFocused(4);
    const Rect spanOnRight = spanning.frame;
    auto& neverSnapped = openFocusedWindow(editor, {1700, 600, 300, 200});
    auto& onPrimary = openFocusedWindow(editor, onMain);
    engine.snapFocusedToZone(4);

    unplugRight();
    EXPECT_EQ(snappedThere.frame, zoneOn(main, 2));
    EXPECT_EQ(spanning.frame, Geo::zoneFrame(Presets::z(0, 50, 100, 50), main.usable))
        << "zones 4 and 5 of the primary: its bottom half";
    EXPECT_EQ(neverSnapped.frame, Rect(1700, 600, 300, 200)) << "left to the window manager";
    EXPECT_EQ(onPrimary.frame, zoneOn(main, 5));

    plugRightBackIn();
    EXPECT_EQ(snappedThere.frame, zoneOn(right, 2));
    EXPECT_EQ(spanning.frame, spanOnRight);
    EXPECT_EQ(onPrimary.frame, zoneOn(main, 5));
    EXPECT_TRUE(memory.allDisplaced().empty());
}

TEST_F(ZoneMovesTest, ARestoredWindowIsInNoZoneAndStaysWhenItsMonitorGoes) {
    auto& w = openFocusedWindow(editor, onRight);
    engine.snapFocusedToZone(1);
    engine.restoreFocused();
    EXPECT_EQ(w.frame, onRight);
    unplugRight();
    EXPECT_EQ(w.frame, onRight);
}

TEST_F(ZoneMovesTest, FollowingTheScreensActsOnceTheyHaveSettled) {
    int after = 0;
    engine.followScreens([&] { ++after; });
    auto& w = openFocusedWindow(editor, onRight);
    engine.snapFocusedToZone(1);
    const Rect there = w.frame;
    world().removeScreen(right.id);
    desktop->advance(WindowEngine::screensSettleDelay / 2);
    world().announceScreens();  // a burst: the first change is not acted on alone
    desktop->advance(WindowEngine::screensSettleDelay / 2 + 0.01);
    EXPECT_EQ(w.frame, there);
    EXPECT_EQ(after, 0);
    desktop->advance(WindowEngine::screensSettleDelay / 2);
    EXPECT_EQ(w.frame, zoneOn(main, 2));
    EXPECT_EQ(after, 1);
}

TEST_F(ZoneMovesTest, AWindowMovedSinceOrOnAMonitorWithoutThatZone) {
    settings().zones = halves();  // the primary has no zone 3
    CurrentLayout::set(right, threeTwo());
    auto& moved = openFocusedWindow(editor, onRight);
    engine.snapFocusedToZone(0);
    auto& third = openFocusedWindow(editor, onRight);
    engine.snapFocusedToZone(2);  // the top right of RIGHT

    unplugRight();
    EXPECT_EQ(third.frame, zoneOn(main, 2)) << "the nearest zone the primary has";
    moveByHand(moved, {300, 300, 400, 300});
    plugRightBackIn();
    EXPECT_EQ(moved.frame, Rect(300, 300, 400, 300)) << "moved by hand since: stays";
    EXPECT_EQ(third.frame, zoneOn(right, 3));
}

// A monitor that takes another resolution, or a panel that comes on it: its snapped windows take
// their zones' new place, so none straddles the new edge; one moved by hand since stays.
TEST_F(ZoneMovesTest, SnappedWindowsFollowTheirMonitorsNewArea) {
    engine.followScreens(nullptr);
    auto& third = openFocusedWindow(editor, onRight);
    engine.snapFocusedToZone(2);  // the top right of RIGHT
    auto& moved = openFocusedWindow(editor, onRight);
    engine.snapFocusedToZone(0);
    moveByHand(moved, {1500, 500, 400, 300});
    auto& onPrimary = openFocusedWindow(editor, onMain);
    engine.snapFocusedToZone(0);
    const Rect primaryZone = onPrimary.frame;

    const Rect smaller{1440, 0, 1024, 768};
    world().changeScreen(right.id, smaller);
    world().setUsable(right.id, smaller);
    desktop->advance(WindowEngine::screensSettleDelay + 0.01);
    right = *world().screen(right.id);
    EXPECT_EQ(third.frame, zoneOn(right, 3));
    EXPECT_LE(third.frame.maxX(), smaller.maxX());
    EXPECT_EQ(moved.frame, Rect(1500, 500, 400, 300));
    EXPECT_EQ(onPrimary.frame, primaryZone) << "its monitor did not change";
}

TEST_F(ZoneMovesTest, ArrangeFillsTheZonesOfTheFocusedWindowsMonitor) {
    CurrentLayout::set(right, halves());
    auto& a = openWindow(editor, {1500, 100, 400, 300});
    auto& b = openFocusedWindow(editor, {1900, 300, 400, 300});
    engine.arrangeAll();
    EXPECT_EQ(b.frame, zoneOn(right, 1));
    EXPECT_EQ(a.frame, zoneOn(right, 2));
}

}  // namespace
}  // namespace mavelorn
