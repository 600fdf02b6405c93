// SPDX-License-Identifier: MIT
// The bridge's start-up stages: what each one asks of KWin, and where each answer, error or
// late answer of an earlier attempt leads.
#include "backends/kwin/kwin_start_up.h"

#include <gtest/gtest.h>

namespace mavelorn::kwin {
namespace {

using Stage = StartUp::Stage;
using R = StartUp::Request;

StartUp::Answer ok() { return {true, {}, {}, -1}; }
StartUp::Answer error() { return {}; }
StartUp::Answer owner(const std::string& name) { return {true, name, {}, -1}; }
StartUp::Answer names(std::vector<std::string> n) { return {true, {}, std::move(n), -1}; }
StartUp::Answer script(int id) { return {true, {}, {}, id}; }

std::vector<R> only(R::Kind k) { return {{k, {}}}; }

// One answer given to the stage under way, with the requests and the stage it should lead to.
struct Step {
    R::Kind kind;
    StartUp::Answer answer;
    std::vector<R> requests;
    Stage stage;
};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

class StartUpScenario : public ::testing::TestWithParam<Scenario> {};

TEST_P(StartUpScenario, GoesThroughItsStages) {
    StartUp s("mavelorn-");
    EXPECT_EQ(s.begin(), only(R::askOwner));
    EXPECT_EQ(s.stage(), Stage::findingKWin);
    for (const Step& step : GetParam().steps) {
        SCOPED_TRACE(std::string(StartUp::name(s.stage())));
        EXPECT_EQ(s.answered(s.attempt(), step.kind, step.answer), step.requests);
        EXPECT_EQ(s.stage(), step.stage);
    }
}

const Step foundKWin{R::askOwner, owner(":1.7"), only(R::unloadBridge), Stage::unloadingStale};
const Step noStaleBridge{R::unloadBridge, error(), only(R::listShortcuts), Stage::listingShortcuts};
const Step loaded{R::loadScript, script(0), only(R::startScripts), Stage::startingScript};
const Step started{R::startScripts, ok(), {}, Stage::awaitingHello};

INSTANTIATE_TEST_SUITE_P(
    KWin, StartUpScenario,
    ::testing::Values(
        Scenario{"AFreshKWin",
                 {foundKWin,
                  noStaleBridge,
                  {R::listShortcuts, names({"Walk Through Windows"}), only(R::loadScript), Stage::loadingScript},
                  loaded,
                  started}},
        // Only the shortcuts of the prefix are forgotten, and loading waits for every answer.
        Scenario{"StaleShortcutsAreFreedFirst",
                 {foundKWin,
                  {R::unloadBridge, ok(), only(R::listShortcuts), Stage::listingShortcuts},
                  {R::listShortcuts,
                   names({"mavelorn-0", "Walk Through Windows", "mavelorn-wake"}),
                   {{R::forgetShortcut, "mavelorn-0"}, {R::forgetShortcut, "mavelorn-wake"}},
                   Stage::freeingShortcuts},
                  {R::forgetShortcut, error(), {}, Stage::freeingShortcuts},
                  {R::forgetShortcut, ok(), only(R::loadScript), Stage::loadingScript},
                  loaded,
                  started}},
        Scenario{
            "ShortcutsThatCannotBeListedAreNone",
            {foundKWin, noStaleBridge, {R::listShortcuts, error(), only(R::loadScript), Stage::loadingScript}, loaded}},
        Scenario{"NoKWinOnTheBus", {{R::askOwner, error(), {}, Stage::failed}}},
        Scenario{"KWinRefusesTheScript",
                 {foundKWin,
                  noStaleBridge,
                  {R::listShortcuts, names({}), only(R::loadScript), Stage::loadingScript},
                  {R::loadScript, script(-1), {}, Stage::failed}}},
        Scenario{"KWinDoesNotAnswerTheLoad",
                 {foundKWin,
                  noStaleBridge,
                  {R::listShortcuts, names({}), only(R::loadScript), Stage::loadingScript},
                  {R::loadScript, error(), {}, Stage::failed}}},
        // The start's answer is not needed: a bridge that runs says so itself.
        Scenario{"AStartWithoutAnswer",
                 {foundKWin,
                  noStaleBridge,
                  {R::listShortcuts, names({}), only(R::loadScript), Stage::loadingScript},
                  loaded,
                  {R::startScripts, error(), {}, Stage::awaitingHello}}},
        // An answer of another stage's kind is none of this stage's business.
        Scenario{"AnAnswerOfAnotherStage",
                 {foundKWin, {R::loadScript, script(3), {}, Stage::unloadingStale}, noStaleBridge}}),
    [](const auto& info) { return std::string(info.param.name); });

void runToLoading(StartUp& s) {
    (void)s.begin();
    (void)s.answered(s.attempt(), R::askOwner, owner(":1.7"));
    (void)s.answered(s.attempt(), R::unloadBridge, ok());
    (void)s.answered(s.attempt(), R::listShortcuts, names({}));
    ASSERT_EQ(s.stage(), Stage::loadingScript);
}

TEST(StartUp, TheOwnerIsWhatTheBusNamed) {
    StartUp s("mavelorn-");
    runToLoading(s);
    EXPECT_EQ(s.owner(), ":1.7");
}

// KWin may run the script, and so pass on its first report, before it answers the calls that
// loaded and started it.
TEST(StartUp, AHelloMayComeBeforeTheAnswers) {
    for (bool loadAnswered : {false, true}) {
        StartUp s("mavelorn-");
        runToLoading(s);
        if (loadAnswered) (void)s.answered(s.attempt(), R::loadScript, script(0));
        s.helloHeard();
        EXPECT_EQ(s.stage(), Stage::live);
        EXPECT_TRUE(s.answered(s.attempt(), R::startScripts, ok()).empty());
        EXPECT_EQ(s.stage(), Stage::live);
    }
}

TEST(StartUp, AHelloBeforeTheBridgeWasLoadedIsNotOurs) {
    StartUp s("mavelorn-");
    (void)s.begin();
    s.helloHeard();
    EXPECT_EQ(s.stage(), Stage::findingKWin);
}

// KWin that left and came back is a new start: what the old attempt still gets answered is
// dropped.
TEST(StartUp, AnswersOfAnEarlierAttemptAreDropped) {
    StartUp s("mavelorn-");
    runToLoading(s);
    const std::uint64_t old = s.attempt();
    s.kwinGone();
    EXPECT_EQ(s.stage(), Stage::idle);
    EXPECT_TRUE(s.owner().empty());
    EXPECT_TRUE(s.answered(old, R::loadScript, script(0)).empty());
    EXPECT_EQ(s.stage(), Stage::idle);
    EXPECT_EQ(s.begin(), only(R::askOwner));
    EXPECT_TRUE(s.answered(old, R::askOwner, owner(":1.7")).empty());
    EXPECT_EQ(s.stage(), Stage::findingKWin);
    EXPECT_EQ(s.answered(s.attempt(), R::askOwner, owner(":1.9")), only(R::unloadBridge));
    EXPECT_EQ(s.owner(), ":1.9");
}

TEST(StartUp, AFailedStartBeginsAgain) {
    StartUp s("mavelorn-");
    (void)s.begin();
    (void)s.answered(s.attempt(), R::askOwner, error());
    ASSERT_EQ(s.stage(), Stage::failed);
    EXPECT_EQ(s.begin(), only(R::askOwner));
    EXPECT_EQ(s.stage(), Stage::findingKWin);
}

}  // namespace
}  // namespace mavelorn::kwin
