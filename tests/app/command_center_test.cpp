// SPDX-License-Identifier: MIT
// The running copy's commands on the simulated desktop: why a command does nothing, which layout
// a name means, what the status holds; and the request lines, written and read back.
#include "app/command_center.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/command_protocol.h"
#include "app/status_menu.h"
#include "model/current_layout.h"
#include "model/presets.h"
#include "shortcuts/hot_keys.h"
#include "support/placement_fixture.h"

namespace mavelorn {
namespace {

using CommandProtocol::Error;

constexpr Pid editor = 10;
const Rect start{100, 125, 800, 600};

class CommandCenterTest : public test::PlacementTest {
protected:
    CommandCenterTest() {
        addPrimaryScreen();
        addApp(editor, "org.sample.editor");
    }

    HotKeyRegistry hotKeys{runner};
    std::vector<int> appliedTags;
    std::vector<bool> pauses;
    CommandCenter center{{[this](int tag) { appliedTags.push_back(tag); },
                          [this](bool p) {
                              pauses.push_back(p);
                              Runtime::paused = p;
                          },
                          nullptr, nullptr, [this](ActionID a, WindowId w) { runner.run(a, w); },
                          [this] { return hotKeys.refused(); }}};
};

// The window the scene left focused.
sim::SimWindow& focusedOf(sim::SimDesktop& d) { return *d.world.window(*d.world.focused()); }

// One row per reason a window command does nothing: the scene, the command, the error.
struct RefusalCase {
    const char* name;
    std::function<void(sim::SimDesktop&, AppSettings&)> scene;
    std::function<CommandCenter::Outcome(CommandCenter&, std::uint64_t window)> command;
    Error error;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

// The command asks for the window the scene left focused, and for zone 1 unless it says otherwise.
CommandCenter::Outcome snapNamed(CommandCenter& c, std::uint64_t w) { return c.snap(1, w); }
CommandCenter::Outcome snapFocused(CommandCenter& c, std::uint64_t) { return c.snap(1, 0); }

const RefusalCase refusalCases[] = {
    {"Paused", [](auto&, auto&) { Runtime::paused = true; }, snapFocused, Error::paused},
    {"PausedWinsOverAnUnknownWindow", [](auto&, auto&) { Runtime::paused = true; },
     [](CommandCenter& c, std::uint64_t) { return c.snap(1, 999999); }, Error::paused},
    {"NoWindowManager", [](auto& d, auto&) { d.session.runs = false; }, snapFocused, Error::noWindowManager},
    {"DisabledZone", [](auto&, auto& s) { s.zones[7].enabled = false; },
     [](CommandCenter& c, std::uint64_t) { return c.snap(8, 0); }, Error::zoneDisabled},
    {"DisabledZoneByAction", [](auto&, auto& s) { s.zones[7].enabled = false; },
     [](CommandCenter& c, std::uint64_t) { return c.runAction("zone8", 0); }, Error::zoneDisabled},
    {"ZoneZero", [](auto&, auto&) {}, [](CommandCenter& c, std::uint64_t) { return c.snap(0, 0); }, Error::unknownZone},
    {"ZoneTen", [](auto&, auto&) {}, [](CommandCenter& c, std::uint64_t) { return c.snap(10, 0); }, Error::unknownZone},
    {"UnknownAction", [](auto&, auto&) {}, [](CommandCenter& c, std::uint64_t) { return c.runAction("zone10", 0); },
     Error::unknownAction},
    {"UnknownWindow", [](auto&, auto&) {}, [](CommandCenter& c, std::uint64_t) { return c.snap(1, 999999); },
     Error::unknownWindow},
    {"NothingFocused", [](auto& d, auto&) { d.world.unfocus(); }, snapFocused, Error::noWindow},
    {"MinimisedNamedWindow", [](auto& d, auto&) { focusedOf(d).minimized = true; }, snapNamed, Error::notMovable},
    {"FullScreenFocusedWindow", [](auto& d, auto&) { focusedOf(d).fullscreen = true; }, snapFocused, Error::notMovable},
    {"ADockNamed", [](auto& d, auto&) { focusedOf(d).kind = WindowKind::dock; }, snapNamed, Error::notMovable},
    {"IgnoredApplication", [](auto&, auto& s) { s.ignoredApps = {"org.sample.editor"}; }, snapNamed, Error::notMovable},
};

class Refusal : public CommandCenterTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, SaysWhyAndMovesNothing) {
    auto& w = openFocusedWindow(editor, start);
    GetParam().scene(*desktop, settings());
    const auto outcome = GetParam().command(center, w.userId);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->error, GetParam().error) << outcome->message;
    EXPECT_FALSE(outcome->message.empty());
    EXPECT_EQ(w.frame, start);
    EXPECT_EQ(frameRequests(), 0);
}

INSTANTIATE_TEST_SUITE_P(CommandCenter, Refusal, ::testing::ValuesIn(refusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandCenterTest, ANamedWindowIsPlacedByTheIdAUserGives) {
    auto& named = openWindow(editor, start);
    auto& focused = openFocusedWindow(editor, {300, 400, 500, 300});
    EXPECT_EQ(center.snap(1, named.userId), std::nullopt);
    EXPECT_EQ(named.frame, (Rect{0, 25, 480, 438}));
    EXPECT_EQ(focused.frame, (Rect{300, 400, 500, 300}));
    EXPECT_EQ(frameRequests(), 1);
}

TEST_F(CommandCenterTest, TheWindowsAreListedFrontToBackWithTheIdsACommandTakes) {
    auto& back = openWindow(editor, start);
    auto& front = openFocusedWindow(editor, {300, 400, 500, 300});
    const auto list = center.windows();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, front.userId);
    EXPECT_EQ(list[1].id, back.userId);
    EXPECT_EQ(list[0].appClass, "org.sample.editor");
    const auto answer = nlohmann::json::parse(center.answer(R"({"command":"windows"})"));
    ASSERT_EQ(answer["windows"].size(), 2u);
    EXPECT_EQ(answer["windows"][1]["id"], back.userId);
    // What the listing names is what snap takes.
    EXPECT_EQ(center.snap(1, list[1].id), std::nullopt);
    EXPECT_EQ(back.frame, (Rect{0, 25, 480, 438}));
}

TEST_F(CommandCenterTest, ArrangingNeedsNoFocusedWindow) {
    auto& w = openWindow(editor, start);
    world().unfocus();
    EXPECT_EQ(center.runAction("arrangeAll", 0), std::nullopt);
    EXPECT_EQ(w.frame, (Rect{0, 25, 480, 438}));
}

// The message names the layout the zone was looked up in: with several monitors that of the
// window's monitor, which may differ from the one current layout.
TEST_F(CommandCenterTest, ASwitchedOffZoneIsSaidOfTheLayoutItWasLookedUpIn) {
    auto& w = openFocusedWindow(editor, start);
    auto message = [&](std::int64_t zone) {
        const auto outcome = center.snap(zone, 0);
        return outcome ? outcome->message : std::string("done");
    };
    EXPECT_EQ(message(6), "Zone 6 is switched off in the current layout (3 top + 2 bottom).");
    settings().zones[0].w = 30;
    EXPECT_EQ(message(6), "Zone 6 is switched off in the current layout.") << "edited: no layout has these zones";

    const Screen right = world().addScreen({1440, 0, 1280, 1024}, Rect{1440, 0, 1280, 1024}, "HDMI-1");
    ASSERT_TRUE(CurrentLayout::choose(right, {false, "Halves"}));
    moveByHand(w, {1500, 100, 600, 400});
    EXPECT_EQ(message(3), "Zone 3 is switched off in the layout of HDMI-1 (Halves).");
    EXPECT_EQ(message(6), "Zone 6 is switched off in the layout of HDMI-1 (Halves).");
    moveByHand(w, start);
    EXPECT_EQ(message(6), "Zone 6 is switched off in the layout of DP-1.");
    EXPECT_EQ(message(3), "done");
}

TEST_F(CommandCenterTest, ALayoutNameMeansTheBuiltInOneFirstThenTheSavedOne) {
    const Layout halves = Presets::all()[1];
    settings().userLayouts = {{"Mine", {Presets::z(0, 0, 100, 100)}}, {halves.name, {Presets::z(0, 0, 30, 30)}}};
    EXPECT_EQ(center.setLayout("Halves"), std::nullopt);
    EXPECT_EQ(center.setLayout("Mine"), std::nullopt);
    EXPECT_EQ(appliedTags, (std::vector<int>{1, StatusMenu::userLayoutTagBase}));
    const auto missing = center.setLayout("mine");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->error, Error::unknownLayout);
    EXPECT_EQ(appliedTags.size(), 2u);
}

// One layout is current at most: the one chosen by name while its zones are in use, else the
// first with those zones, and none once they are edited.
TEST_F(CommandCenterTest, TheCurrentLayoutIsTheChosenOneOrTheFirstWithTheZonesAndNoneAfterAnEdit) {
    settings().userLayouts = {{"Copy of Thirds", Presets::all()[2].zones}};
    settings().zones = Presets::all()[2].zones;
    auto current = [this] {
        std::vector<std::string> out;
        for (const auto& l : center.layouts())
            if (l.current) out.push_back(l.name);
        return out;
    };
    EXPECT_EQ(center.layout(), "Thirds");
    EXPECT_EQ(current(), (std::vector<std::string>{"Thirds"}));
    ASSERT_TRUE(CurrentLayout::choose(std::nullopt, {true, "Copy of Thirds"}));
    EXPECT_EQ(center.layout(), "Copy of Thirds");
    EXPECT_EQ(current(), (std::vector<std::string>{"Copy of Thirds"}));
    settings().zones[0].w = 30;
    EXPECT_EQ(center.layout(), "");
    EXPECT_TRUE(current().empty());
    settings().zones[0].w = Presets::all()[2].zones[0].w;  // edited back
    EXPECT_EQ(center.layout(), "Copy of Thirds");
}

TEST_F(CommandCenterTest, TheStatusNamesTheWindowManagerAndTheShortcutsAnotherProgramHolds) {
    desktop->hotKeys.taken.push_back({105, Modifier::ctrl | Modifier::alt});  // Ctrl+Alt+Left
    hotKeys.registerAll();
    center.pause();
    const CommandCenter::Status s = center.status();
    EXPECT_TRUE(s.paused);
    EXPECT_EQ(s.windowManager, "Simulated");
    ASSERT_EQ(s.takenShortcuts.size(), 1u);
    EXPECT_EQ(s.takenShortcuts[0].name, "leftHalf");
    EXPECT_EQ(s.takenShortcuts[0].title, "Left half");
    EXPECT_FALSE(s.takenShortcuts[0].shortcut.empty());
    desktop->session.runs = false;
    EXPECT_EQ(center.status().windowManager, std::nullopt);
}

// A window manager on an X server that was stopped: every question takes the whole bound of a
// second and gets no answer.
class StoppedSession : public Session {
public:
    explicit StoppedSession(sim::SimClock& clock) : clock_(clock) {}
    bool windowManagerRuns() override { return stall(), false; }
    std::optional<std::string> windowManagerName() override { return stall(), std::nullopt; }
    int asked = 0;

private:
    void stall() {
        ++asked;
        clock_.set(clock_.now() + 1);
    }
    sim::SimClock& clock_;
};

TEST_F(CommandCenterTest, WhileTheDesktopDoesNotAnswerTheStatusTellsWhatItToldBefore) {
    EXPECT_EQ(center.status().windowManager, "Simulated");
    StoppedSession stopped(desktop->clock);
    services().session = &stopped;
    // One question waits out its bound; the status still names the window manager.
    EXPECT_EQ(center.status().windowManager, "Simulated");
    EXPECT_EQ(stopped.asked, 1);
    // Later ones ask nothing until the desktop answers again, only once in a while after the answer.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(center.status().windowManager, "Simulated");
    EXPECT_EQ(stopped.asked, 1);
    desktop->advance(1);
    EXPECT_EQ(stopped.asked, 2);

    // Running again, it is asked afresh: once it told news of a window, or once the retry is answered.
    services().session = &desktop->session;
    desktop->session.name = "Other";
    openWindow(editor, start);
    desktop->advance(0);
    EXPECT_EQ(center.status().windowManager, "Other");
    services().session = &stopped;
    EXPECT_EQ(center.status().windowManager, "Other");
    services().session = &desktop->session;
    desktop->session.name = "Third";
    desktop->advance(1);
    EXPECT_EQ(center.status().windowManager, "Third");
}

// Every command survives being written as a request line and read back.
TEST(CommandRequests, ReadBackAsWritten) {
    using CommandProtocol::Command;
    using CommandProtocol::Verb;
    const Command commands[] = {
        {Verb::action, "nextDisplay", 0, 0xffffffffu, false},
        {Verb::action, "zone1", 0, 0, false},
        {Verb::snap, "", 9, 0x1a00003, false},
        {Verb::layout, "Grid 3 x 2", 0, 0, false},
        {Verb::layout, "", 0, 0, false},
        {Verb::layout, "Zwei Drittel \"links\"", 0, 0, false},
        {Verb::layouts, "", 0, 0, false},
        {Verb::actions, "", 0, 0, false},
        {Verb::pause, "", 0, 0, false},
        {Verb::resume, "", 0, 0, false},
        {Verb::settings, "", 0, 0, false},
        {Verb::quit, "", 0, 0, false},
        {Verb::status, "", 0, 0, false},
        {Verb::windows, "", 0, 0, false},
    };
    for (const Command& c : commands) {
        const std::string line = CommandProtocol::request(c);
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        const auto parsed = CommandProtocol::parse(line);
        ASSERT_TRUE(parsed.command) << line << ": " << parsed.failure.message;
        EXPECT_EQ(*parsed.command, c) << line;
    }
}

TEST(CommandRequests, ErrorNamesReadBack) {
    for (int e = 0; e <= static_cast<int>(Error::noWindowManager); ++e) {
        const std::string name = CommandProtocol::errorName(static_cast<Error>(e));
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(CommandProtocol::errorNamed(name), static_cast<Error>(e)) << name;
    }
}

}  // namespace
}  // namespace mavelorn
