// SPDX-License-Identifier: MIT
// Key names, shortcut descriptions with the Linux modifier words, and event flags to stored masks.
#include <gtest/gtest.h>

#include "base/key_map.h"
#include "seams/event_monitors.h"
#include "shortcuts/key_names.h"
#include "support/sim_fixture.h"

namespace mavelorn {
namespace {

struct DescribeCase {
    const char* name;
    std::optional<Binding> binding;
    const char* text;
};

const DescribeCase describeCases[] = {
    {"None", std::nullopt, "None"},
    {"CtrlAltA", Binding{0, 6144}, "Ctrl+Alt+A"},
    {"SuperSpace", Binding{49, 256}, "Super+Space"},
    {"AllFourInFixedOrder", Binding{111, 6912}, "Ctrl+Alt+Shift+Super+F12"},
    {"MoveToTheNextMonitor", Binding{124, 6400}, "Ctrl+Alt+Super+Right"},
    {"StrayBitsAddNoWord", Binding{96, 1024 | 1}, "F5"},
    {"UnknownKey", Binding{52, 4096}, "Ctrl+Key52"},
    {"NegativeKey", Binding{-1, 0}, "Key-1"},
    {"Backslash", Binding{42, 2048}, "Alt+\\"},
    {"Grave", Binding{50, 512}, "Shift+`"},
    {"Backspace", Binding{51, 6144}, "Ctrl+Alt+Backspace"},
    {"ForwardDelete", Binding{117, 4096}, "Ctrl+Delete"},
    {"KeypadOneIsNotTheNumberRow", Binding{83, 6144}, "Ctrl+Alt+Num 1"},
    {"KeypadEnter", Binding{76, 6144}, "Ctrl+Alt+Num Enter"},
    {"PageDown", Binding{121, 256}, "Super+Page Down"},
    {"Print", Binding{256 + 99, 4096}, "Ctrl+Print"},
    {"F20", Binding{90, 6144}, "Ctrl+Alt+F20"},
};

// Named rows print as their name.
void PrintTo(const DescribeCase& c, std::ostream* os) { *os << c.name; }

class Describe : public ::testing::TestWithParam<DescribeCase> {};
TEST_P(Describe, Text) { EXPECT_EQ(KeyNames::describe(GetParam().binding), GetParam().text); }
INSTANTIATE_TEST_SUITE_P(KeyNames, Describe, ::testing::ValuesIn(describeCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(KeyNames, TableHoldsEveryKeyOfTheKeyTable) {
    EXPECT_EQ(KeyNames::names().size(), Keys::all().size());
    EXPECT_EQ(KeyNames::name(6), "Z");
    EXPECT_EQ(KeyNames::name(23), "5");
    EXPECT_EQ(KeyNames::name(122), "F1");
    for (std::int64_t none : {52, 1000, 255, -1}) EXPECT_EQ(KeyNames::name(none), "Key" + std::to_string(none));
}

// The keyboard's layout names character keys; named keys keep their names on any layout.
class KeyNamesOnALayout : public test::SimTest {};

TEST_F(KeyNamesOnALayout, CharacterKeysAsTheKeyboardPrintsThemNamedKeysAsTheyAre) {
    desktop->hotKeys.labels = {{12, "A"}, {0, "Q"}, {18, "1"}, {36, "Entrée"}, {83, "1"}};
    EXPECT_EQ(KeyNames::describe(Binding{12, 6144}), "Ctrl+Alt+A");
    EXPECT_EQ(KeyNames::describe(Binding{0, 6144}), "Ctrl+Alt+Q");
    EXPECT_EQ(KeyNames::describe(Binding{18, 6144}), "Ctrl+Alt+1");
    EXPECT_EQ(KeyNames::describe(Binding{36, 6144}), "Ctrl+Alt+Return");
    EXPECT_EQ(KeyNames::describe(Binding{83, 6144}), "Ctrl+Alt+Num 1");
    EXPECT_EQ(KeyNames::describe(Binding{6, 6144}), "Ctrl+Alt+Z") << "a key the layout does not name";
}

TEST(CarbonMods, FromEventFlags) {
    EXPECT_EQ(carbonMods(ModifierFlag::control | ModifierFlag::capsLock), 4096);
    EXPECT_EQ(carbonMods(0), 0);
    EXPECT_EQ(carbonMods(ModifierFlag::numericPad), 0);
    EXPECT_EQ(carbonMods(ModifierFlag::control | ModifierFlag::option | ModifierFlag::shift | ModifierFlag::command),
              6912);
    EXPECT_EQ(carbonMods(ModifierFlag::shift), 512);
}

}  // namespace
}  // namespace mavelorn
