// SPDX-License-Identifier: MIT
// The window moves of several zones and monitors on the simulated desktop: each monitor's own
// layout, extending, neighbour moves across monitors, and monitors that go and come back.
#include <gtest/gtest.h>

#include "model/current_layout.h"
#include "model/presets.h"
#include "placement/geo.h"
#include "placement/window_engine.h"
#include "support/sim_fixture.h"

namespace mavelorn {
namespace {

using Geo::Direction;
constexpr Pid editor = 10;

const std::vector<Zone>& threeTwo() { return Presets::all()[0].zones; }
const std::vector<Zone>& halves() { return Presets::all()[1].zones; }

// MAIN (1440 by 900, primary, usable (0, 25, 1440, 875) in AX space) and RIGHT beside it, 1280 by
// 1024 without panels, tops aligned.
class ZoneMovesTest : public test::SimTest {
protected:
    ZoneMovesTest() {
        main = addScreen({0, 0, 1440, 900}, {0, 0, 1440, 875});
        main = desktop->screens.list.back();
        desktop->screens.list.back().name = "MAIN";
        main.name = "MAIN";
        right = desktop->screens.add({1440, -124, 1280, 1024}, {1440, -124, 1280, 1024}, "RIGHT");
        addApp(editor, "org.sample.editor");
    }

    Rect zoneOn(const Screen& s, int number) {
        return Geo::zoneFrame(CurrentLayout::zones(s)[static_cast<std::size_t>(number - 1)], Geo::axVisible(s));
    }
    void unplugRight() {
        desktop->screens.remove(right);
        WindowEngine::screensChanged();
    }
    void plugRightBackIn() {
        right = desktop->screens.add({1440, -124, 1280, 1024}, {1440, -124, 1280, 1024}, "RIGHT");
        WindowEngine::screensChanged();
    }

    Screen main, right;
    const Rect onMain{100, 100, 400, 300};
    const Rect onRight{1600, 100, 400, 300};
};

TEST_F(ZoneMovesTest, ZoneKeysUseTheLayoutOfTheWindowsMonitor) {
    CurrentLayout::set(right, halves());
    EXPECT_EQ(settings().zones, threeTwo()) << "the primary keeps the one current layout";

    auto& w = openFocusedWindow(editor, onRight);
    WindowEngine::snapFocusedToZone(1);
    EXPECT_EQ(w.frame, Rect(2080, 0, 640, 1024));  // the right half of RIGHT
    WindowEngine::snapFocusedToZone(2);            // a filler in "Halves"
    EXPECT_EQ(w.frame, Rect(2080, 0, 640, 1024));

    auto& m = openFocusedWindow(editor, onMain);
    WindowEngine::snapFocusedToZone(2);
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
    WindowEngine::snapFocusedToZone(0);
    WindowEngine::extendFocused(1);
    EXPECT_EQ(w.frame, Rect(0, 25, 960, 438));
    WindowEngine::extendFocused(4);  // zones 1, 2 and 5 span the whole area
    EXPECT_EQ(w.frame, Rect(0, 25, 1440, 875));
    EXPECT_EQ(WindowEngine::snapped.at(WindowEngine::key(w.element)).spot,
              (WindowEngine::ZoneSpot{"MAIN", Geo::ZoneSet(0b10011)}));

    // Moved by hand into the bottom left zone, the window grows from there.
    world().moveByHand(w.element, {100, 500, 400, 300});
    WindowEngine::extendFocused(1);
    EXPECT_EQ(w.frame, Rect(0, 25, 960, 875));
}

TEST_F(ZoneMovesTest, ExtendingAWindowInNoZoneOrToADisabledZone) {
    settings().zones = halves();
    auto& w = openFocusedWindow(editor, {-400, 40, 300, 200});  // its centre on no zone
    WindowEngine::extendFocused(1);
    EXPECT_EQ(w.frame, Rect(720, 25, 720, 875)) << "into that zone alone";
    EXPECT_EQ(settings().appZones.at("org.sample.editor"), 1);
    WindowEngine::extendFocused(5);  // a filler
    EXPECT_EQ(w.frame, Rect(720, 25, 720, 875));
}

TEST_F(ZoneMovesTest, NeighbourMovesWalkTheZonesAndCrossToTheNextMonitor) {
    auto& w = openFocusedWindow(editor, onMain);
    WindowEngine::snapFocusedToZone(0);
    WindowEngine::moveFocusedToNeighbour(Direction::down);
    EXPECT_EQ(w.frame, zoneOn(main, 4));
    WindowEngine::moveFocusedToNeighbour(Direction::right);
    EXPECT_EQ(w.frame, zoneOn(main, 5));
    WindowEngine::moveFocusedToNeighbour(Direction::up);
    EXPECT_EQ(w.frame, zoneOn(main, 3));
    // The last zone that way: on into the first zone of RIGHT level with the window.
    WindowEngine::moveFocusedToNeighbour(Direction::right);
    EXPECT_EQ(w.frame, zoneOn(right, 1));
    EXPECT_EQ(WindowEngine::snapped.at(WindowEngine::key(w.element)).spot.monitor, "RIGHT");
    WindowEngine::moveFocusedToNeighbour(Direction::left);
    EXPECT_EQ(w.frame, zoneOn(main, 3));
    EXPECT_EQ(beeps(), 0);
}

TEST_F(ZoneMovesTest, NothingThatWayBeepsAndMovesNothing) {
    auto& w = openFocusedWindow(editor, onMain);
    WindowEngine::snapFocusedToZone(0);
    for (Direction d : {Direction::left, Direction::up}) WindowEngine::moveFocusedToNeighbour(d);
    EXPECT_EQ(w.frame, zoneOn(main, 1));
    EXPECT_EQ(beeps(), 2);

    auto& r = openFocusedWindow(editor, onRight);
    WindowEngine::snapFocusedToZone(4);  // the bottom right of RIGHT
    WindowEngine::moveFocusedToNeighbour(Direction::right);
    WindowEngine::moveFocusedToNeighbour(Direction::down);
    EXPECT_EQ(r.frame, zoneOn(right, 5));
    EXPECT_EQ(beeps(), 4);
}

TEST_F(ZoneMovesTest, SnappedWindowsLeaveAMonitorThatGoesAndReturnWithIt) {
    auto& snappedThere = openFocusedWindow(editor, onRight);
    WindowEngine::snapFocusedToZone(1);
    auto& spanning = openFocusedWindow(editor, onRight);
    WindowEngine::snapFocusedToZone(3);
    WindowEngine::extendFocused(4);
    const Rect spanOnRight = spanning.frame;
    auto& neverSnapped = openFocusedWindow(editor, {1700, 600, 300, 200});
    auto& onPrimary = openFocusedWindow(editor, onMain);
    WindowEngine::snapFocusedToZone(4);

    unplugRight();
    EXPECT_EQ(snappedThere.frame, zoneOn(main, 2));
    EXPECT_EQ(spanning.frame, Geo::zoneFrame(Presets::z(0, 50, 100, 50), Geo::axVisible(main)))
        << "zones 4 and 5 of the primary: its bottom half";
    EXPECT_EQ(neverSnapped.frame, Rect(1700, 600, 300, 200)) << "left to the window manager";
    EXPECT_EQ(onPrimary.frame, zoneOn(main, 5));

    plugRightBackIn();
    EXPECT_EQ(snappedThere.frame, zoneOn(right, 2));
    EXPECT_EQ(spanning.frame, spanOnRight);
    EXPECT_EQ(onPrimary.frame, zoneOn(main, 5));
    EXPECT_TRUE(WindowEngine::displaced.empty());
}

TEST_F(ZoneMovesTest, ARestoredWindowIsInNoZoneAndStaysWhenItsMonitorGoes) {
    auto& w = openFocusedWindow(editor, onRight);
    WindowEngine::snapFocusedToZone(1);
    WindowEngine::restoreFocused();
    EXPECT_EQ(w.frame, onRight);
    unplugRight();
    EXPECT_EQ(w.frame, onRight);
}

TEST_F(ZoneMovesTest, FollowingTheScreensActsOnceTheyHaveSettled) {
    int after = 0;
    WindowEngine::followScreens([&] { ++after; });
    auto& w = openFocusedWindow(editor, onRight);
    WindowEngine::snapFocusedToZone(1);
    const Rect there = w.frame;
    desktop->screens.remove(right);
    desktop->screens.changed();
    desktop->advance(WindowEngine::screensSettleDelay / 2);
    desktop->screens.changed();  // a burst: the first change is not acted on alone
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
    WindowEngine::snapFocusedToZone(0);
    auto& third = openFocusedWindow(editor, onRight);
    WindowEngine::snapFocusedToZone(2);  // the top right of RIGHT

    unplugRight();
    EXPECT_EQ(third.frame, zoneOn(main, 2)) << "the nearest zone the primary has";
    world().moveByHand(moved.element, {300, 300, 400, 300});
    plugRightBackIn();
    EXPECT_EQ(moved.frame, Rect(300, 300, 400, 300)) << "moved by hand since: stays";
    EXPECT_EQ(third.frame, zoneOn(right, 3));
}

TEST_F(ZoneMovesTest, ArrangeFillsTheZonesOfTheFocusedWindowsMonitor) {
    CurrentLayout::set(right, halves());
    auto& a = openWindow(editor, {1500, 100, 400, 300});
    auto& b = openFocusedWindow(editor, {1900, 300, 400, 300});
    WindowEngine::arrangeAll();
    EXPECT_EQ(b.frame, zoneOn(right, 1));
    EXPECT_EQ(a.frame, zoneOn(right, 2));
}

}  // namespace
}  // namespace mavelorn
