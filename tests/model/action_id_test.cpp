// SPDX-License-Identifier: MIT
// Actions: order, raw values, titles, zones and factory keys.
#include <gtest/gtest.h>

#include "model/action_id.h"

namespace mavelorn {
namespace {

TEST(ActionID, AllCasesRoundTripThroughRawValuesInOrder) {
    const char* expected[] = {"zone1", "zone2", "zone3", "zone4", "zone5", "zone6", "zone7", "zone8", "zone9",
                              "leftHalf", "rightHalf", "topHalf", "bottomHalf", "maximize", "center", "restore",
                              "nextDisplay", "previousDisplay", "arrangeAll",
                              // later ones after the first nineteen, whose positions never change
                              "extendZone1", "extendZone2", "extendZone3", "extendZone4", "extendZone5", "extendZone6",
                              "extendZone7", "extendZone8", "extendZone9", "zoneLeft", "zoneRight", "zoneAbove",
                              "zoneBelow", "nextInZone", "previousInZone"};
    ASSERT_EQ(ActionID::allCases().size(), std::size(expected));
    ASSERT_EQ(ActionID::originalCount, 19);
    for (int i = 0; i < ActionID::count; ++i) {
        ActionID a = ActionID::allCases()[i];
        EXPECT_EQ(a.position(), i);
        EXPECT_EQ(a.rawValue(), expected[i]);
        EXPECT_EQ(ActionID::fromRawValue(expected[i]), a);
    }
}

TEST(ActionID, FromRawValueIsExact) {
    for (const char* bad : {"Zone1", "ZONE1", "zone10", "", "maximize ", " center", "leftHalf\n"})
        EXPECT_FALSE(ActionID::fromRawValue(bad).has_value()) << '"' << bad << '"';
}

TEST(ActionID, TitlesAndZoneIndexes) {
    EXPECT_EQ(ActionID(ActionID::zone9).title(), "Snap to zone 9");
    EXPECT_EQ(ActionID(ActionID::zone1).title(), "Snap to zone 1");
    EXPECT_EQ(ActionID(ActionID::restore).title(), "Restore previous size");
    EXPECT_EQ(ActionID(ActionID::arrangeAll).title(), "Arrange windows into zones");
    EXPECT_EQ(ActionID(ActionID::zone1).zoneIndex(), 0);
    EXPECT_EQ(ActionID(ActionID::zone9).zoneIndex(), 8);
    EXPECT_FALSE(ActionID(ActionID::center).zoneIndex());
    EXPECT_FALSE(ActionID(ActionID::maximize).zoneIndex());
    ASSERT_EQ(ActionID::zoneActions().size(), 9u);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(ActionID::zoneActions()[i].zoneIndex(), i);
}

TEST(ActionID, FixedZones) {
    EXPECT_EQ(ActionID(ActionID::bottomHalf).fixedZone(), (Zone{true, 0, 50, 100, 50}));
    EXPECT_EQ(ActionID(ActionID::rightHalf).fixedZone(), (Zone{true, 50, 0, 50, 100}));
    EXPECT_EQ(ActionID(ActionID::maximize).fixedZone(), (Zone{true, 0, 0, 100, 100}));
    EXPECT_FALSE(ActionID(ActionID::center).fixedZone());
    EXPECT_FALSE(ActionID(ActionID::zone1).fixedZone());
}

TEST(ActionID, FactoryShortcuts) {
    const Modifiers ctrlAlt = Modifier::ctrl | Modifier::alt;
    const Modifiers ctrlAltSuper = ctrlAlt | Modifier::super;
    // The digits of the number row: KEY_1 is 2, KEY_9 is 10.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(ActionID::zoneActions()[i].factoryShortcut(), (Shortcut{static_cast<KeyCode>(2 + i), ctrlAlt}));
    EXPECT_EQ(ActionID(ActionID::nextDisplay).factoryShortcut(), (Shortcut{106, ctrlAltSuper}));  // Right
    EXPECT_EQ(ActionID(ActionID::rightHalf).factoryShortcut(), (Shortcut{106, ctrlAlt}));
    EXPECT_EQ(ActionID(ActionID::previousDisplay).factoryShortcut(), (Shortcut{105, ctrlAltSuper}));  // Left
    EXPECT_EQ(ActionID(ActionID::restore).factoryShortcut(), (Shortcut{14, ctrlAlt}));                // Backspace
    EXPECT_EQ(ActionID(ActionID::arrangeAll).factoryShortcut(), (Shortcut{30, ctrlAlt}));             // A
}

TEST(ActionID, NoTwoActionsShareAFactoryShortcut) {
    for (ActionID a : ActionID::allCases())
        for (ActionID b : ActionID::allCases())
            if (a < b) {
                EXPECT_NE(a.factoryShortcut(), b.factoryShortcut()) << a.rawValue() << " and " << b.rawValue();
            }
}

TEST(Config, NameAndVersion) {
    EXPECT_STREQ(Config::appName, "Mavelorn");
    EXPECT_EQ(Config::version(), "1.0.0");  // the project's version
}

}  // namespace
}  // namespace mavelorn
