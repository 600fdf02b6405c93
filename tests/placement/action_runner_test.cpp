// SPDX-License-Identifier: MIT
// Action dispatch: the pause and the window manager, and each action reaching its operation.
#include <gtest/gtest.h>

#include "placement/action_runner.h"
#include "placement/window_engine.h"
#include "support/placement_fixture.h"

namespace mavelorn {
namespace {

constexpr Pid editor = 10;
const Rect start{100, 125, 800, 600};

// Three side-by-side displays of 1440 by 900 (left, primary, right), a window on the primary.
class ActionRunnerTest : public test::PlacementTest {
protected:
    ActionRunnerTest() {
        addPrimaryScreen();
        addScreen({1440, 0, 1440, 900}, {1440, 25, 1440, 875});
        addScreen({-1440, 0, 1440, 900}, {-1440, 25, 1440, 875});
        addApp(editor, "org.sample.editor");
    }
};

TEST_F(ActionRunnerTest, WhilePausedNothingHappens) {
    Runtime::paused = true;
    auto& w = openFocusedWindow(editor, start);
    for (ActionID a : ActionID::allCases()) runner.run(a);
    EXPECT_EQ(w.frame, start);
    EXPECT_EQ(beeps(), 0);  // not even restore's
    EXPECT_EQ(frameRequests(), 0);
}

TEST_F(ActionRunnerTest, WithoutAWindowManagerNothingMovesUntilOneRuns) {
    desktop->session.runs = false;
    auto& w = openFocusedWindow(editor, start);
    for (ActionID a : ActionID::allCases()) runner.run(a);
    EXPECT_EQ(w.frame, start);
    EXPECT_EQ(beeps(), 0);
    EXPECT_EQ(frameRequests(), 0);

    desktop->session.runs = true;  // one started: the next action just works
    runner.run(ActionID::maximize);
    EXPECT_EQ(w.frame, (Rect{0, 25, 1440, 875}));
}

TEST_F(ActionRunnerTest, ADisabledZoneDoesNothingUntilItIsEnabled) {
    auto& w = openFocusedWindow(editor, start);
    settings().zones[3].enabled = false;
    runner.run(ActionID::zone4);
    EXPECT_EQ(w.frame, start);
    settings().zones[3].enabled = true;
    runner.run(ActionID::zone4);
    EXPECT_EQ(w.frame, (Rect{0, 463, 720, 437}));
}

TEST_F(ActionRunnerTest, MaximizeIgnoresTheLayoutAndTheZoneMemory) {
    auto& w = openFocusedWindow(editor, start);
    settings().zones = std::vector<Zone>(9, Zone{true, 10, 10, 20, 20});
    runner.run(ActionID::maximize);
    EXPECT_EQ(w.frame, (Rect{0, 25, 1440, 875}));
    EXPECT_TRUE(settings().appZones.empty());
}

TEST_F(ActionRunnerTest, ZoneActionsUseTheLayoutOfTheMomentAndAShortListDoesNothing) {
    auto& w = openFocusedWindow(editor, start);
    settings().zones.resize(2);
    runner.run(ActionID::zone9);
    EXPECT_EQ(w.frame, start);
    settings().zones = std::vector<Zone>(9, Zone{true, 50, 0, 50, 100});
    runner.run(ActionID::zone9);
    EXPECT_EQ(w.frame, (Rect{720, 25, 720, 875}));
    EXPECT_EQ(settings().appZones.at("org.sample.editor"), 8);
}

struct DispatchCase {
    ActionID action;
    Rect expected;
};

void PrintTo(const DispatchCase& c, std::ostream* os) { *os << c.action.rawValue(); }

const DispatchCase dispatchCases[] = {
    {ActionID::zone1, {0, 25, 480, 438}},
    {ActionID::zone5, {720, 463, 720, 437}},
    {ActionID::leftHalf, {0, 25, 720, 875}},
    {ActionID::rightHalf, {720, 25, 720, 875}},
    {ActionID::topHalf, {0, 25, 1440, 438}},
    {ActionID::bottomHalf, {0, 463, 1440, 437}},
    {ActionID::maximize, {0, 25, 1440, 875}},
    {ActionID::center, {320, 163, 800, 600}},
    {ActionID::restore, start},  // never moved: it stays (and beeps)
    {ActionID::nextDisplay, {1540, 125, 800, 600}},
    {ActionID::previousDisplay, {-1340, 125, 800, 600}},
    {ActionID::arrangeAll, {0, 25, 480, 438}},
};

class Dispatch : public ActionRunnerTest, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(Dispatch, ReachesItsOperation) {
    auto& w = openFocusedWindow(editor, start);
    runner.run(GetParam().action);
    EXPECT_EQ(w.frame, GetParam().expected);
    EXPECT_EQ(beeps(), GetParam().action == ActionID::restore ? 1 : 0);
    EXPECT_EQ(settings().appZones.empty(), !GetParam().action.zoneIndex().has_value());
}

INSTANTIATE_TEST_SUITE_P(ActionRunner, Dispatch, ::testing::ValuesIn(dispatchCases),
                         [](const auto& info) { return info.param.action.rawValue(); });

// The same operations on a window a script names, while another one has the focus (arranging,
// which takes other windows along, has its own case below).
class DispatchOnNamedWindow : public Dispatch {};

TEST_P(DispatchOnNamedWindow, MovesThatWindowAndLeavesTheFocusedOne) {
    auto& named = openWindow(editor, start);
    const Rect elsewhere{300, 400, 500, 300};
    auto& focused = openFocusedWindow(20, elsewhere);
    runner.run(GetParam().action, named.id);
    EXPECT_EQ(named.frame, GetParam().expected);
    EXPECT_EQ(focused.frame, elsewhere);
    EXPECT_EQ(beeps(), GetParam().action == ActionID::restore ? 1 : 0);
}

std::vector<DispatchCase> casesButArrange() {
    std::vector<DispatchCase> out;
    for (const DispatchCase& c : dispatchCases)
        if (c.action != ActionID::arrangeAll) out.push_back(c);
    return out;
}

INSTANTIATE_TEST_SUITE_P(ActionRunner, DispatchOnNamedWindow, ::testing::ValuesIn(casesButArrange()),
                         [](const auto& info) { return info.param.action.rawValue(); });

TEST_F(ActionRunnerTest, ArrangingWithANamedWindowFillsThatWindowsDisplay) {
    auto& named = openWindow(editor, {1600, 200, 800, 600});
    auto& focused = openFocusedWindow(20, start);
    runner.run(ActionID::arrangeAll, named.id);
    EXPECT_EQ(named.frame, (Rect{1440, 25, 480, 438}));
    EXPECT_EQ(focused.frame, start);
}

TEST_F(ActionRunnerTest, ANamedWindowIsRestoredToItsFrameFromBefore) {
    auto& named = openWindow(editor, start);
    openFocusedWindow(20, {300, 400, 500, 300});
    runner.run(ActionID::rightHalf, named.id);
    ASSERT_EQ(named.frame, (Rect{720, 25, 720, 875}));
    runner.run(ActionID::restore, named.id);
    EXPECT_EQ(named.frame, start);
    EXPECT_EQ(beeps(), 0);
}

}  // namespace
}  // namespace mavelorn
