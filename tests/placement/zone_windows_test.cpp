// SPDX-License-Identifier: MIT
// The windows of a zone: which ones still count as in it, how many each zone holds, and going
// through those of the focused window's zone in turn.
#include <gtest/gtest.h>

#include "model/presets.h"
#include "placement/window_engine.h"
#include "support/placement_fixture.h"

namespace mavelorn {
namespace {

constexpr Pid editor = 10;

// MAIN (1440 by 900, usable (0, 25, 1440, 875)) with "3 top + 2 bottom", and RIGHT beside it.
class ZoneWindowsTest : public test::PlacementTest {
protected:
    ZoneWindowsTest() {
        main = world().addScreen({0, 0, 1440, 900}, Rect{0, 25, 1440, 875}, "MAIN");
        right = world().addScreen({1440, 0, 1280, 1024}, Rect{1440, 0, 1280, 1024}, "RIGHT");
        addApp(editor, "org.sample.editor");
        engine.followWindows();
    }
    // A window the program put into zone index (0 first) of its monitor's layout.
    sim::SimWindow& inZone(int index, Rect from = {100, 100, 400, 300}) {
        auto& w = openFocusedWindow(editor, from);
        engine.snapFocusedToZone(index, w.id);
        return w;
    }
    std::vector<WindowId> windowsIn(int index) {
        std::vector<WindowId> out;
        for (const auto& w : engine.windowsInZones())
            if (w.spot.monitor == "MAIN" && w.spot.zones == Geo::zoneBit(index)) out.push_back(w.window);
        std::sort(out.begin(), out.end());
        return out;
    }
    WindowId focused() { return world().focused().value_or(0); }

    Screen main, right;
};

// What happens to a window in zone 1 after the program put it there.
struct StaysCase {
    const char* name;
    void (*then)(sim::SimWorld&, sim::SimWindow&);
    bool inZone;
};
void PrintTo(const StaysCase& c, std::ostream* os) { *os << c.name; }

const StaysCase staysCases[] = {
    {"LeftAlone", [](sim::SimWorld&, sim::SimWindow&) {}, true},
    {"Raised", [](sim::SimWorld& w, sim::SimWindow& s) { w.raise(s.id); }, true},
    {"Closed", [](sim::SimWorld& w, sim::SimWindow& s) { w.closeWindow(s.id); }, false},
    {"MovedByHand",
     [](sim::SimWorld& w, sim::SimWindow& s) {
         w.moveByHand(s.id, {200, 200, 480, 438});
     },
     false},
    {"ResizedByHand",
     [](sim::SimWorld& w, sim::SimWindow& s) {
         w.moveByHand(s.id, {0, 25, 600, 438});
     },
     false},
    {"ToTheOtherMonitor",
     [](sim::SimWorld& w, sim::SimWindow& s) {
         w.moveByHand(s.id, {1440, 25, 480, 438});
     },
     false},
    {"MovedAwayAndBack",
     [](sim::SimWorld& w, sim::SimWindow& s) {
         w.moveByHand(s.id, {200, 200, 480, 438});
         w.moveByHand(s.id, {0, 25, 480, 438});
     },
     true},
    // Not shown: none of this workspace's zones holds it.
    {"Minimised", [](sim::SimWorld& w, sim::SimWindow& s) { w.minimize(s.id); }, false},
    {"OnAnotherWorkspace", [](sim::SimWorld& w, sim::SimWindow& s) { w.moveToWorkspace(s.id, 1); }, false},
};

class Stays : public ZoneWindowsTest, public ::testing::WithParamInterface<StaysCase> {};

TEST_P(Stays, InItsZoneWhileItHasTheFrameTheProgramGaveIt) {
    auto& w = inZone(0);
    ASSERT_EQ(w.frame, (Rect{0, 25, 480, 438}));
    const WindowId id = w.id;
    GetParam().then(world(), w);
    EXPECT_EQ(windowsIn(0), GetParam().inZone ? std::vector<WindowId>{id} : std::vector<WindowId>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, Stays, ::testing::ValuesIn(staysCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The wait for the window ran out before it took the zone's frame: the program remembers the
// frame it saw then, and the window still counts once it has the zone's.
TEST_F(ZoneWindowsTest, AWindowThatTakesItsZoneAfterTheWaitRanOutCountsInIt) {
    auto& w = openFocusedWindow(editor, {100, 100, 400, 300});
    const WindowId id = w.id;
    w.refusesFrames = true;
    w.answersUnsettled = true;
    engine.snapFocusedToZone(0, id);
    w.refusesFrames = false;
    world().moveByHand(id, {0, 25, 480, 438});  // the request, late
    EXPECT_EQ(windowsIn(0), std::vector<WindowId>{id});
    world().moveByHand(id, {0, 25, 600, 438});
    EXPECT_EQ(windowsIn(0), std::vector<WindowId>{});
}

TEST_F(ZoneWindowsTest, EachZoneCountsItsWindowsAndASpanCountsInEveryZone) {
    inZone(0);
    inZone(0);
    inZone(1);
    auto& spanning = inZone(3);
    engine.extendFocused(4, spanning.id);  // zones 4 and 5
    inZone(0, {1600, 100, 400, 300});      // zone 1 of RIGHT
    EXPECT_EQ(engine.zoneCounts(main), (std::vector<int>{2, 1, 0, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(engine.zoneCounts(right), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(ZoneWindowsTest, NextAndPreviousGoThroughTheZonesWindowsInTurn) {
    auto& a = inZone(0);
    auto& b = inZone(0);
    auto& elsewhere = inZone(1);
    auto& c = inZone(0);
    auto& movedOff = inZone(0);
    world().moveByHand(movedOff.id, {300, 300, 480, 438});
    focus(a);

    std::vector<WindowId> seen;
    for (int i = 0; i < 4; ++i) {
        runner.run(ActionID::nextInZone);
        seen.push_back(focused());
    }
    EXPECT_EQ(seen, (std::vector<WindowId>{b.id, c.id, a.id, b.id}));
    EXPECT_EQ(world().stacking().front(), b.id) << "raised as well";
    runner.run(ActionID::previousInZone);
    EXPECT_EQ(focused(), a.id);
    runner.run(ActionID::previousInZone);
    EXPECT_EQ(focused(), c.id);
    EXPECT_EQ(beeps(), 0);
    (void)elsewhere;
}

TEST_F(ZoneWindowsTest, AWindowAloneInItsZoneOrInNoneBeeps) {
    auto& alone = inZone(1);
    runner.run(ActionID::nextInZone);
    EXPECT_EQ(focused(), alone.id);
    EXPECT_EQ(beeps(), 1);
    auto& loose = openFocusedWindow(editor, {100, 100, 400, 300});
    runner.run(ActionID::previousInZone);
    EXPECT_EQ(focused(), loose.id);
    EXPECT_EQ(beeps(), 2);
}

}  // namespace
}  // namespace mavelorn
