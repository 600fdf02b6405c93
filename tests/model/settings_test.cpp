// SPDX-License-Identifier: MIT
// The stored form of the settings record: the reading rules and writing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

#include "model/action_id.h"
#include "model/presets.h"
#include "model/settings.h"

namespace mavelorn {
namespace {

struct ReadCase {
    const char* name;
    const char* json;
    bool readable;
    std::function<void(const AppSettings&)> check;  // on a readable record
};

void freshApartFrom(const AppSettings& s, const AppSettings& expected) { EXPECT_EQ(s, expected); }

AppSettings fresh() { return AppSettings(); }

const ReadCase readCases[] = {
    {"EmptyObjectIsFresh", "{}", true, [](const AppSettings& s) { freshApartFrom(s, fresh()); }},
    {"OnlyGap", R"({"gap": 8})", true,
     [](const AppSettings& s) {
         AppSettings e;
         e.gap = 8;
         freshApartFrom(s, e);
     }},
    {"NullGivesFreshValue", R"({"gap": null, "zones": null, "bindings": null, "dragTrigger": null})", true,
     [](const AppSettings& s) { freshApartFrom(s, fresh()); }},
    {"GapAsString", R"({"gap": "8", "margin": 4})", false, nullptr},
    {"BoolAsNumber", R"({"dragEnabled": 1})", false, nullptr},
    {"IntegerForDoubleField", R"({"gridStep": 10})", true, [](const AppSettings& s) { EXPECT_EQ(s.gridStep, 10); }},
    // The editor snaps to its own steps only: a step it does not offer would compute infinities.
    {"GridStepTinyIsOff", R"({"gridStep": 1e-320})", true, [](const AppSettings& s) { EXPECT_EQ(s.gridStep, 0); }},
    {"GridStepBetweenIsTheNearest", R"({"gridStep": 7})", true, [](const AppSettings& s) { EXPECT_EQ(s.gridStep, 5); }},
    {"GridStepHalfwayIsTheSmaller", R"({"gridStep": 1.75})", true,
     [](const AppSettings& s) { EXPECT_EQ(s.gridStep, 1); }},
    {"GridStepNegativeIsOff", R"({"gridStep": -3})", true, [](const AppSettings& s) { EXPECT_EQ(s.gridStep, 0); }},
    {"GridStepHugeIsTheLargest", R"({"gridStep": 1e300})", true,
     [](const AppSettings& s) { EXPECT_EQ(s.gridStep, 10); }},
    // A saved layout's name shows as it is stored: what would hide or turn text round is left out.
    {"SavedLayoutNamesMadeGood",
     R"({"userLayouts": [{"name": "Work\u202e", "zones": []}, {"name": "Two\nlines", "zones": []},
        {"name": "\u200b", "zones": []}]})",
     true,
     [](const AppSettings& s) {
         ASSERT_EQ(s.userLayouts.size(), 3u);
         EXPECT_EQ(s.userLayouts[0].name, "Work");
         EXPECT_EQ(s.userLayouts[1].name, "Twolines");
         EXPECT_EQ(s.userLayouts[2].name, "Unnamed layout");
     }},
    {"FiveZonesKeptAsRead",
     R"({"zones": [{"enabled":true,"x":0,"y":0,"w":10,"h":10},{"enabled":true,"x":1,"y":0,"w":10,"h":10},
        {"enabled":true,"x":2,"y":0,"w":10,"h":10},{"enabled":false,"x":3,"y":0,"w":10,"h":10},
        {"enabled":true,"x":4,"y":0,"w":10,"h":10}]})",
     true,
     [](const AppSettings& s) {
         ASSERT_EQ(s.zones.size(), 5u);
         EXPECT_EQ(s.zones[3], (Zone{false, 3, 0, 10, 10}));
     }},
    {"ZoneMissingEnabled", R"({"zones": [{"x":0,"y":0,"w":10,"h":10}]})", false, nullptr},
    {"ZoneEnabledNull", R"({"zones": [{"enabled":null,"x":0,"y":0,"w":10,"h":10}]})", false, nullptr},
    {"ZoneWithExtraKey", R"({"zones": [{"enabled":true,"x":0,"y":0,"w":10,"h":10,"colour":"red"}]})", true,
     [](const AppSettings& s) {
         EXPECT_EQ(s.zones, (std::vector<Zone>{{true, 0, 0, 10, 10}}));
     }},
    {"EmptyBindingsStayEmpty", R"({"bindings": {}})", true,
     [](const AppSettings& s) { EXPECT_TRUE(s.bindings.empty()); }},
    {"UnknownActionKept", R"({"bindings": {"zone42": {"keyCode": 1, "mods": 256}}})", true,
     [](const AppSettings& s) {
         ASSERT_EQ(s.bindings.size(), 1u);
         // Stored 1 is the key S, mask 256 Super.
         EXPECT_EQ(s.bindings.at("zone42"), (Shortcut{31, Modifier::super}));
     }},
    {"ModsFractional", R"({"bindings": {"center": {"keyCode": 8, "mods": 1.5}}})", false, nullptr},
    {"ModsIntegralFloat", R"({"bindings": {"center": {"keyCode": 8, "mods": 4096.0}}})", true,
     [](const AppSettings& s) {
         EXPECT_EQ(s.bindings.at("center"), (Shortcut{46, Modifier::ctrl}));
     }},
    {"KeyCodeBeyond64Bits", R"({"bindings": {"center": {"keyCode": 1e30, "mods": 0}}})", false, nullptr},
    // A number that names no key of the table gives the action no shortcut; the rest stays.
    {"KeyCodeOfNoKeyGivesNoShortcut",
     R"({"bindings": {"center": {"keyCode": -5, "mods": -1}, "restore": {"keyCode": 52, "mods": 6144},
                      "maximize": {"keyCode": 36, "mods": 6144}}})",
     true,
     [](const AppSettings& s) {
         EXPECT_EQ(s.bindings.size(), 1u);
         EXPECT_EQ(s.bindings.at("maximize"), (Shortcut{28, Modifier::ctrl | Modifier::alt}));
     }},
    // Bits of the mask beyond the four modifiers hold nothing a shortcut can use.
    {"MaskBitsBeyondTheModifiersIgnored", R"({"bindings": {"center": {"keyCode": 8, "mods": 5377}}})", true,
     [](const AppSettings& s) {
         EXPECT_EQ(s.bindings.at("center"), (Shortcut{46, Modifier::ctrl | Modifier::super}));
     }},
    {"BindingMissingMods", R"({"bindings": {"center": {"keyCode": 8}}})", false, nullptr},
    {"DragTriggerNames", R"({"dragTrigger": "option"})", true,
     [](const AppSettings& s) { EXPECT_EQ(s.dragTrigger, Modifier::alt); }},
    {"DragTriggerAlways", R"({"dragTrigger": "always"})", true,
     [](const AppSettings& s) { EXPECT_EQ(s.dragTrigger, std::nullopt); }},
    {"UnknownDragTriggerActsAsShift", R"({"dragTrigger": "hyper"})", true,
     [](const AppSettings& s) { EXPECT_EQ(s.dragTrigger, Modifier::shift); }},
    {"DragTriggerNotText", R"({"dragTrigger": 2})", false, nullptr},
    {"AppZoneNotInteger", R"({"appZones": {"org.sample.editor": 1.25}})", false, nullptr},
    {"AppZoneInteger", R"({"appZones": {"org.sample.editor": 3}})", true,
     [](const AppSettings& s) { EXPECT_EQ(s.appZones.at("org.sample.editor"), 3); }},
    // Integers are signed 64-bit values; beyond them the record is unreadable, never wrapped.
    {"AppZoneLargestKept", R"({"appZones": {"a": 9223372036854775807}})", true,
     [](const AppSettings& s) { EXPECT_EQ(s.appZones.at("a"), INT64_MAX); }},
    {"AppZoneSmallestKept", R"({"appZones": {"a": -9223372036854775808}})", true,
     [](const AppSettings& s) { EXPECT_EQ(s.appZones.at("a"), INT64_MIN); }},
    {"AppZoneTwoToThe63", R"({"appZones": {"a": 9223372036854775808}})", false, nullptr},
    {"AppZoneTwoToThe64LessOne", R"({"appZones": {"a": 18446744073709551615}})", false, nullptr},
    {"AppZoneBelowSmallest", R"({"appZones": {"a": -9223372036854775809}})", false, nullptr},
    {"KeyCodeTwoToThe63", R"({"bindings": {"center": {"keyCode": 9223372036854775808, "mods": 0}}})", false, nullptr},
    {"ModsTwoToThe64LessOne", R"({"bindings": {"center": {"keyCode": 8, "mods": 18446744073709551615}}})", false,
     nullptr},
    // Numbers are held to what the settings window offers, so no hand edit throws a window off screen.
    {"GapAndMarginHuge", R"({"gap": 1e308, "margin": 1e308})", true,
     [](const AppSettings& s) {
         EXPECT_EQ(s.gap, 40);
         EXPECT_EQ(s.margin, 60);
     }},
    {"GapAndMarginNegative", R"({"gap": -1e308, "margin": -0.5})", true,
     [](const AppSettings& s) {
         EXPECT_EQ(s.gap, 0);
         EXPECT_EQ(s.margin, 0);
     }},
    {"GapAndMarginInRangeKept", R"({"gap": 12.5, "margin": 60})", true,
     [](const AppSettings& s) {
         EXPECT_EQ(s.gap, 12.5);
         EXPECT_EQ(s.margin, 60);
     }},
    {"ZonesBeyondTheLayout",
     R"({"zones": [{"enabled":true,"x":-10,"y":-1e308,"w":50,"h":500},
                   {"enabled":true,"x":1e308,"y":150,"w":1e308,"h":-3},
                   {"enabled":true,"x":60,"y":70,"w":80,"h":0},
                   {"enabled":true,"x":100,"y":99.5,"w":0,"h":0.5}]})",
     true,
     [](const AppSettings& s) {
         EXPECT_EQ(s.zones,
                   (std::vector<Zone>{
                       {true, 0, 0, 50, 100}, {true, 98, 98, 2, 2}, {true, 60, 70, 40, 2}, {true, 98, 98, 2, 2}}));
     }},
    {"SavedLayoutZonesHeldToo",
     R"({"userLayouts": [{"name": "Wide", "zones": [{"enabled":true,"x":-50,"y":0,"w":300,"h":100}]}]})", true,
     [](const AppSettings& s) {
         EXPECT_EQ(s.userLayouts.at(0).zones.at(0), (Zone{true, 0, 0, 100, 100}));
     }},
    {"LayoutMissingName", R"({"userLayouts": [{"zones": []}]})", false, nullptr},
    {"IgnoredAppNotText", R"({"ignoredApps": ["a", 2]})", false, nullptr},
    {"UnknownTopLevelKeyIgnored", R"({"theme": "dark", "margin": 6})", true,
     [](const AppSettings& s) { EXPECT_EQ(s.margin, 6); }},
    {"NotAnObject", "[1, 2]", false, nullptr},
    {"NotJSON", "{\"gap\": 8", false, nullptr},
    {"Empty", "", false, nullptr},
};

// Named rows print as their name.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadingRules : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadingRules, Apply) {
    const auto& c = GetParam();
    auto s = readSettings(c.json);
    ASSERT_EQ(s.has_value(), c.readable);
    if (s && c.check) c.check(*s);
}

INSTANTIATE_TEST_SUITE_P(Settings, ReadingRules, ::testing::ValuesIn(readCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Settings, FreshRecord) {
    AppSettings s;
    EXPECT_EQ(s.zones, Presets::all()[0].zones);
    EXPECT_EQ(s.bindings.size(), static_cast<std::size_t>(ActionID::count));
    EXPECT_EQ(s.bindings.at("maximize"), (Shortcut{28, Modifier::ctrl | Modifier::alt}));
    EXPECT_EQ(s.dragTrigger, Modifier::shift);
    EXPECT_TRUE(s.dragEnabled);
    EXPECT_TRUE(s.rememberApps);
    EXPECT_FALSE(s.edgeSnap);
    EXPECT_EQ(s.gridStep, 5);
}

TEST(Settings, WritesAllFourteenKeysCompactly) {
    auto text = writeSettings(AppSettings());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->find('\n'), std::string::npos);
    EXPECT_EQ(text->find(": "), std::string::npos);
    auto j = nlohmann::json::parse(*text);
    EXPECT_EQ(j.size(), 14u);
    for (const char* k : {"zones", "bindings", "userLayouts", "gap", "margin", "dragEnabled", "dragTrigger", "edgeSnap",
                          "ignoredApps", "hasOnboarded", "gridStep", "lastUpdateCheck", "rememberApps", "appZones"})
        EXPECT_TRUE(j.contains(k)) << k;
    // The stored numbers of the record's first form: Return is 36, Ctrl and Alt 4096 and 2048.
    EXPECT_EQ(j["bindings"]["maximize"], (nlohmann::json{{"keyCode", 36}, {"mods", 6144}}));
    EXPECT_EQ(j["bindings"]["nextDisplay"], (nlohmann::json{{"keyCode", 124}, {"mods", 6400}}));
    EXPECT_EQ(j["dragTrigger"], "shift");
}

struct TriggerText {
    DragTrigger trigger;
    const char* stored;
};
TEST(Settings, DragTriggersAreStoredByTheirNames) {
    for (const TriggerText& t : {TriggerText{Modifier::shift, "shift"}, TriggerText{Modifier::ctrl, "control"},
                                 TriggerText{Modifier::alt, "option"}, TriggerText{Modifier::super, "command"},
                                 TriggerText{std::nullopt, "always"}}) {
        AppSettings s;
        s.dragTrigger = t.trigger;
        EXPECT_EQ(nlohmann::json::parse(*writeSettings(s))["dragTrigger"], t.stored);
    }
}

TEST(Settings, RoundTripKeepsEveryField) {
    AppSettings s;
    s.zones[3].enabled = false;
    s.zones[0].w = 100.0 / 3.0;
    s.bindings.erase("center");
    s.bindings["zone42"] = {31, Modifier::shift | Modifier::super};
    s.bindings["zone1"] = {183, Modifier::ctrl};  // F13, a key the first form had a number for
    s.userLayouts.push_back({"Mine", Presets::pad({Presets::z(0.01, 12.5, 200.0 / 3.0, 50)})});
    s.gap = 12.5;
    s.margin = 6;
    s.dragEnabled = false;
    s.dragTrigger = Modifier::super;
    s.edgeSnap = true;
    s.ignoredApps = {"org.sample.editor", "naïve.app"};
    s.hasOnboarded = true;
    s.gridStep = 2.5;
    s.lastUpdateCheck = 1'800'000'123.456;
    s.rememberApps = false;
    s.appZones = {{"xterm", 4}, {"XEyes", -1}};
    auto text = writeSettings(s);
    ASSERT_TRUE(text);
    auto back = readSettings(*text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, s);
}

// Holding numbers to their ranges must not move a zone by a rounding step: a built-in layout
// read back is still that layout, so the Layouts tab still names it.
TEST(Settings, PresetsComeBackExactly) {
    for (const Layout& preset : Presets::all()) {
        AppSettings s;
        s.zones = preset.zones;
        s.userLayouts = {preset};
        auto back = readSettings(*writeSettings(s));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->zones, preset.zones) << preset.name;
        EXPECT_EQ(back->userLayouts, s.userLayouts) << preset.name;
    }
}

TEST(Settings, WhatCannotBeWrittenIsMadeWritable) {
    AppSettings s;
    s.ignoredApps = {"\xff\xfe", "xterm"};
    s.appZones = {{"\xff\xfe", 2}, {"\xfe", 3}, {"xterm", 4}};
    s.userLayouts = {{"Caf\xe9", Presets::all()[1].zones}};
    s.bindings["\xc0"] = {31, Modifier::ctrl};
    s.gap = std::numeric_limits<double>::infinity();
    s.gridStep = std::nan("");
    s.zones[2].x = std::nan("");
    ASSERT_FALSE(writeSettings(s));
    const auto text = writeSettings(writable(s));
    ASSERT_TRUE(text);
    const auto back = readSettings(*text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ignoredApps, (std::vector<std::string>{"\uFFFD\uFFFD", "xterm"}));
    EXPECT_EQ(back->appZones, (std::map<std::string, std::int64_t>{{"\uFFFD\uFFFD", 2}, {"\uFFFD", 3}, {"xterm", 4}}));
    EXPECT_EQ(back->userLayouts.at(0).name, "Caf\uFFFD");
    EXPECT_TRUE(back->bindings.contains("\uFFFD"));
    EXPECT_EQ(back->gap, AppSettings().gap);
    EXPECT_EQ(back->gridStep, AppSettings().gridStep);
    EXPECT_EQ(back->zones[2].x, 0);
    EXPECT_EQ(back->zones[3], s.zones[3]);
    // What could be written already comes back as it was.
    EXPECT_EQ(writable(AppSettings()), AppSettings());
}

TEST(Settings, UnwritableRecords) {
    AppSettings s;
    s.gap = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(writeSettings(s));
    s = AppSettings();
    s.zones[2].x = std::nan("");
    EXPECT_FALSE(writeSettings(s));
    s = AppSettings();
    s.ignoredApps = {"\xff\xfe"};  // not UTF-8
    EXPECT_FALSE(writeSettings(s));
}

}  // namespace
}  // namespace mavelorn
