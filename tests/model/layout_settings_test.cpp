// SPDX-License-Identifier: MIT
// The second settings record: its reading rules, its place beside the first record in the store,
// the kept unreadable copy, and the factory shortcuts of actions an older record never knew.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "model/current_layout.h"
#include "model/layout_settings.h"
#include "model/presets.h"
#include "support/sim_fixture.h"

namespace mavelorn {
namespace {

const char* const halvesZones =
    R"([{"enabled":true,"x":0,"y":0,"w":50,"h":100},{"enabled":true,"x":50,"y":0,"w":50,"h":100}])";

struct ReadCase {
    const char* name;
    std::string json;
    std::optional<LayoutSettings> expected;  // none: unreadable
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

LayoutSettings with(std::map<std::string, std::vector<Zone>> monitors, std::vector<LayoutShortcut> shortcuts = {},
                    std::vector<std::string> offered = {}) {
    LayoutSettings s;
    s.monitorZones = std::move(monitors);
    s.layoutShortcuts = std::move(shortcuts);
    s.offeredActions = std::move(offered);
    return s;
}

LayoutSettings withLook(OverlayStyle look, bool everyMonitor = false) {
    LayoutSettings s;
    s.overlay = look;
    s.overlayOnEveryMonitor = everyMonitor;
    return s;
}

const std::vector<Zone> halvesTwo = {{true, 0, 0, 50, 100}, {true, 50, 0, 50, 100}};
constexpr Modifiers ctrlAltShift = Modifier::ctrl | Modifier::alt | Modifier::shift;

const ReadCase readCases[] = {
    {"EmptyObjectIsFresh", "{}", LayoutSettings()},
    {"NullsAreFresh", R"({"monitors": null, "layoutShortcuts": null, "offeredActions": null})", LayoutSettings()},
    {"AMonitorsZones", std::string(R"({"monitors": {"HDMI-1": {"zones": )") + halvesZones + "}}}",
     with({{"HDMI-1", halvesTwo}})},
    {"AShortcutOfASavedLayout",
     R"({"layoutShortcuts": [{"layout": "Work", "saved": true, "keyCode": 18, "mods": 6656}]})",
     with({}, {{{true, "Work"}, {2, ctrlAltShift}}})},
    {"AShortcutOfAKeyTheTableLacksIsLeftOut",
     R"({"layoutShortcuts": [{"layout": "Work", "saved": true, "keyCode": 52, "mods": 6656}]})", with({}, {})},
    {"UnknownKeysAreIgnored", R"({"later": [1, 2], "offeredActions": ["zoneLeft"]})", with({}, {}, {"zoneLeft"})},
    {"TheLayoutChosenForAMonitor",
     std::string(R"({"monitors": {"HDMI-1": {"layout": "Cool", "saved": true, "zones": )") + halvesZones + "}}}",
     [] {
         LayoutSettings s = with({{"HDMI-1", halvesTwo}});
         s.monitorLayouts["HDMI-1"] = {true, "Cool"};
         return s;
     }()},
    {"TheLayoutChosenForTheSharedZones", R"({"sharedLayout": {"layout": "Halves", "saved": false}})",
     [] {
         LayoutSettings s;
         s.sharedLayout = LayoutRef{false, "Halves"};
         return s;
     }()},
    {"ANullSharedLayoutIsNone", R"({"sharedLayout": null})", LayoutSettings()},
    {"AChosenLayoutWithoutSaved", R"({"sharedLayout": {"layout": "Halves"}})", std::nullopt},
    {"AChosenLayoutNamedByANumber",
     std::string(R"({"monitors": {"HDMI-1": {"layout": 3, "saved": true, "zones": )") + halvesZones + "}}}",
     std::nullopt},
    {"NotJSON", "{monitors", std::nullopt},
    {"NotAnObject", "[]", std::nullopt},
    {"MonitorWithoutZones", R"({"monitors": {"HDMI-1": {}}})", std::nullopt},
    {"ZoneLackingEnabled", R"({"monitors": {"HDMI-1": {"zones": [{"x":0,"y":0,"w":50,"h":100}]}}})", std::nullopt},
    {"ShortcutLackingMods", R"({"layoutShortcuts": [{"layout": "Halves", "saved": false, "keyCode": 18}]})",
     std::nullopt},
    {"ShortcutWithATextForSaved", R"({"layoutShortcuts": [{"layout": "Halves", "saved": "no", "keyCode": 18,
     "mods": 0}]})",
     std::nullopt},
    {"OfferedActionsNotTexts", R"({"offeredActions": [3]})", std::nullopt},
    {"TheOverlaysLook",
     R"({"overlay": {"zoneColor": "#1A2b3c", "highlightColor": null, "opacity": 0.5, "numbers": false,
     "everyMonitor": true}})",
     withLook({Rgb{0x1a, 0x2b, 0x3c}, std::nullopt, 0.5, false}, true)},
    {"AnOpacityBeyondItsRangeIsHeldToIt", R"({"overlay": {"opacity": 7}})", withLook({})},
    {"AColourNotInHashForm", R"({"overlay": {"zoneColor": "blue"}})", std::nullopt},
    {"AColourWithANonHexDigit", R"({"overlay": {"zoneColor": "#12345g"}})", std::nullopt},
    {"AnOverlayThatIsNoObject", R"({"overlay": true})", std::nullopt},
    // A record from before the switch existed has it on.
    {"ResizeTogetherOff", R"({"resizeTogether": false})",
     [] {
         LayoutSettings s;
         s.resizeTogether = false;
         return s;
     }()},
    {"ResizeTogetherNotATruth", R"({"resizeTogether": "no"})", std::nullopt},
    {"AnotherWorkspacesLayouts",
     std::string(R"({"workspaces": {"perWorkspace": true, "shown": 1, "others": {"0": {"zones": )") + halvesZones +
         R"(, "monitors": {"HDMI-1": {"zones": )" + halvesZones + "}}}}}}",
     [] {
         LayoutSettings s;
         s.layoutPerWorkspace = true;
         s.shownWorkspace = 1;
         s.otherWorkspaces[0] = {Presets::pad(halvesTwo), {{"HDMI-1", halvesTwo}}, {}, std::nullopt};
         return s;
     }()},
    {"AWorkspaceThatIsNoNumber", R"({"workspaces": {"others": {"two": {"zones": []}}}})", std::nullopt},
    {"AWorkspaceWithoutZones", R"({"workspaces": {"others": {"2": {}}}})", std::nullopt},
    {"ANegativeShownWorkspace", R"({"workspaces": {"shown": -1}})", std::nullopt},
};

class LayoutSettingsReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(LayoutSettingsReading, FollowsTheRulesOfTheFirstRecord) {
    const ReadCase& c = GetParam();
    const auto read = readLayoutSettings(c.json);
    EXPECT_EQ(read, c.expected);
    if (read) {
        EXPECT_EQ(readLayoutSettings(*writeLayoutSettings(*read)), read) << "survives a write";
    }
}

INSTANTIATE_TEST_SUITE_P(Model, LayoutSettingsReading, ::testing::ValuesIn(readCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(LayoutSettingsWriting, AllKeysCompactly) {
    const auto text = writeLayoutSettings(with({{"DP-2", halvesTwo}}, {{{false, "Halves"}, {2, ctrlAltShift}}}));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->find('\n'), std::string::npos);
    const auto j = nlohmann::json::parse(*text);
    EXPECT_EQ(j.size(), 6u);
    EXPECT_FALSE(j["overlay"].contains("zoneColor")) << "the desktop's accent is no colour of its own";
    EXPECT_EQ(j["resizeTogether"], true);
    EXPECT_EQ(j["layoutShortcuts"][0]["layout"], "Halves");
    // The stored numbers of the record's first form: the key 1 is 18, Ctrl, Alt and Shift 6656.
    EXPECT_EQ(j["layoutShortcuts"][0]["keyCode"], 18);
    EXPECT_EQ(j["layoutShortcuts"][0]["mods"], 6656);
    EXPECT_FALSE(writeLayoutSettings(with({{"DP-2", {{true, NAN, 0, 1, 1}}}})));
}

class SecondRecordTest : public test::SimTest {
protected:
    SecondRecordTest() { addPrimaryScreen(); }
    std::optional<std::string> stored() { return desktop->storage.value("mavelorn.layouts.v1"); }
    void storeSecond(const std::string& json) {
        desktop->storage.values["mavelorn.layouts.v1"] = json;
        Store::resetShared();
    }
};

TEST_F(SecondRecordTest, SavedBesideTheFirstAndReadBackPadded) {
    store().layouts.monitorZones["HDMI-1"] = halvesTwo;
    store().layouts.layoutShortcuts = {{{false, "Thirds"}, {4, ctrlAltShift}}};
    store().save();
    ASSERT_TRUE(stored());
    EXPECT_EQ(nlohmann::json::parse(*desktop->storage.value("mavelorn.settings.v1")).size(), 14u)
        << "the first record keeps its fourteen keys";
    Store::resetShared();
    EXPECT_EQ(CurrentLayout::zones("HDMI-1"), Presets::pad(halvesTwo));
    EXPECT_EQ(store().layouts.layoutShortcuts, (std::vector<LayoutShortcut>{{{false, "Thirds"}, {4, ctrlAltShift}}}));
}

// An older copy reads each monitor's zones and passes the names beside them by; the first record
// keeps its form whatever is chosen.
TEST_F(SecondRecordTest, TheChosenLayoutsStandBesideTheZonesTheyWereChosenFor) {
    store().layouts.monitorZones["HDMI-1"] = halvesTwo;
    store().layouts.monitorLayouts["HDMI-1"] = {true, "Cool"};
    store().layouts.monitorLayouts["DP-9"] = {false, "Halves"};  // no zones of its own: not written
    store().layouts.sharedLayout = LayoutRef{false, "Thirds"};
    store().save();
    const auto j = nlohmann::json::parse(*stored());
    EXPECT_EQ(j["monitors"]["HDMI-1"]["layout"], "Cool");
    EXPECT_EQ(j["monitors"]["HDMI-1"]["saved"], true);
    EXPECT_TRUE(j["monitors"]["HDMI-1"]["zones"].is_array());
    EXPECT_FALSE(j["monitors"].contains("DP-9"));
    EXPECT_EQ(j["sharedLayout"], (nlohmann::json{{"layout", "Thirds"}, {"saved", false}}));
    EXPECT_EQ(nlohmann::json::parse(*desktop->storage.value("mavelorn.settings.v1")).size(), 14u);
    Store::resetShared();
    EXPECT_EQ(store().layouts.monitorLayouts, (std::map<std::string, LayoutRef>{{"HDMI-1", {true, "Cool"}}}));
    EXPECT_EQ(store().layouts.sharedLayout, (LayoutRef{false, "Thirds"}));
}

// Older copies let a saved layout take a built-in's or another saved layout's name: loaded, each
// gets one of its own, and what named it follows.
TEST_F(SecondRecordTest, NamesThatRepeatAnotherLayoutsAreMadeUniqueOnLoading) {
    storeRecord(R"({"userLayouts": [
        {"name": "Halves", "zones": [{"enabled": true, "x": 0, "y": 0, "w": 100, "h": 100}]},
        {"name": "Desk", "zones": [{"enabled": true, "x": 0, "y": 0, "w": 60, "h": 100}]},
        {"name": "Desk", "zones": [{"enabled": true, "x": 0, "y": 0, "w": 70, "h": 100}]},
        {"name": "Halves 2", "zones": [{"enabled": true, "x": 0, "y": 0, "w": 80, "h": 100}]}]})");
    desktop->storage.values["mavelorn.layouts.v1"] =
        R"({"layoutShortcuts": [{"layout": "Halves", "saved": true, "keyCode": 18, "mods": 6656},
                                {"layout": "Halves", "saved": false, "keyCode": 19, "mods": 6656}],
            "sharedLayout": {"layout": "Halves", "saved": true}})";
    Store::resetShared();
    std::vector<std::string> names;
    for (const Layout& l : settings().userLayouts) names.push_back(l.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Halves 3", "Desk", "Desk 2", "Halves 2"}));
    EXPECT_EQ(settings().userLayouts[0].zones[0].w, 100) << "the layouts themselves stay";
    ASSERT_EQ(store().layouts.layoutShortcuts.size(), 2u);
    EXPECT_EQ(store().layouts.layoutShortcuts[0].layout, (LayoutRef{true, "Halves 3"}));
    EXPECT_EQ(store().layouts.layoutShortcuts[1].layout, (LayoutRef{false, "Halves"})) << "the built-in one's";
    EXPECT_EQ(store().layouts.sharedLayout, (LayoutRef{true, "Halves 3"}));
}

TEST_F(SecondRecordTest, ASaveThatChangesNothingInItLeavesItAlone) {
    store().save();
    const int written = desktop->storage.keyWrites["mavelorn.layouts.v1"];
    EXPECT_EQ(written, 1);
    settings().gap = 4;
    store().save();
    EXPECT_EQ(desktop->storage.keyWrites["mavelorn.layouts.v1"], written);
    EXPECT_EQ(desktop->storage.keyWrites["mavelorn.settings.v1"], 2);
}

TEST_F(SecondRecordTest, AnUnreadableOneIsKeptAsideBeforeItIsReplaced) {
    const std::string typo = R"({"monitors": {"HDMI-1": {"zones": [}})";
    storeSecond(typo);
    EXPECT_EQ(store().layouts, [] {
        LayoutSettings fresh;
        for (int i = ActionID::originalCount; i < ActionID::count; ++i)
            fresh.offeredActions.push_back(ActionID::allCases()[i].rawValue());
        return fresh;
    }());
    EXPECT_EQ(stored(), typo) << "untouched until a save";
    desktop->storage.failWrites = true;
    store().save();
    EXPECT_EQ(stored(), typo);
    desktop->storage.failWrites = false;
    store().save();
    EXPECT_EQ(desktop->storage.kept["mavelorn.layouts.v1"], typo);
    EXPECT_TRUE(readLayoutSettings(*stored()));
}

TEST_F(SecondRecordTest, OneThatCannotBeReadAtAllIsLeftAsItIsAndTold) {
    desktop->storage.cannotRead["mavelorn.layouts.v1"] = "mavelorn.layouts.v1.json: a named pipe";
    Store::resetShared();
    store().layouts.monitorZones["HDMI-1"] = halvesTwo;
    store().save();
    EXPECT_EQ(desktop->storage.writes, 0) << "neither record is replaced this run";
    const auto problem = store().untoldProblem();
    ASSERT_TRUE(problem);
    EXPECT_TRUE(problem->refused);
    EXPECT_EQ(problem->why, "mavelorn.layouts.v1.json: a named pipe");
}

TEST_F(SecondRecordTest, AnOlderRecordGetsTheNewFactoryShortcutsOnceWhereTheyAreFree) {
    // Written before the later actions: Ctrl+Alt+Super+H already belongs to maximize.
    storeRecord(R"({"bindings": {"maximize": {"keyCode": 4, "mods": 6400}}})");
    EXPECT_EQ(store().binding(ActionID::maximize), (Shortcut{35, Modifier::ctrl | Modifier::alt | Modifier::super}));
    EXPECT_FALSE(store().binding(ActionID::zoneLeft)) << "its combination is taken";
    EXPECT_EQ(store().binding(ActionID::zoneRight), ActionID(ActionID::zoneRight).factoryShortcut());
    EXPECT_FALSE(store().binding(ActionID::center)) << "the first nineteen stay as stored";

    // Cleared by the user, an offered shortcut stays cleared.
    store().setBinding(std::nullopt, ActionID::zoneRight);
    store().save();
    Store::resetShared();
    EXPECT_FALSE(store().binding(ActionID::zoneRight));
    EXPECT_EQ(store().binding(ActionID::extendZone3), ActionID(ActionID::extendZone3).factoryShortcut());
}

}  // namespace
}  // namespace mavelorn
