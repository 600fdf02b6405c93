// SPDX-License-Identifier: MIT
// Key names and shortcut descriptions with the Linux modifier words.
#include <gtest/gtest.h>

#include "base/keys.h"
#include "shortcuts/key_names.h"
#include "support/sim_fixture.h"

namespace mavelorn {
namespace {

constexpr Modifiers ctrl = Modifier::ctrl, alt = Modifier::alt, shift = Modifier::shift, super = Modifier::super;

struct DescribeCase {
    const char* name;
    std::optional<Shortcut> shortcut;
    const char* text;
};

// Keys by their Linux input codes.
const DescribeCase describeCases[] = {
    {"None", std::nullopt, "None"},
    {"CtrlAltA", Shortcut{30, ctrl | alt}, "Ctrl+Alt+A"},
    {"SuperSpace", Shortcut{57, super}, "Super+Space"},
    {"AllFourInFixedOrder", Shortcut{88, super | shift | alt | ctrl}, "Ctrl+Alt+Shift+Super+F12"},
    {"MoveToTheNextMonitor", Shortcut{106, ctrl | alt | super}, "Ctrl+Alt+Super+Right"},
    {"NoModifiers", Shortcut{63, {}}, "F5"},
    {"UnknownKey", Shortcut{0, ctrl}, "Ctrl+Key0"},
    // Symbols alone would read as punctuation beside the "+": they are spelt out.
    {"Backslash", Shortcut{43, alt}, "Alt+Backslash"},
    {"Grave", Shortcut{41, shift}, "Shift+Grave"},
    {"Comma", Shortcut{51, ctrl | alt}, "Ctrl+Alt+Comma"},
    {"Period", Shortcut{52, ctrl | alt}, "Ctrl+Alt+Period"},
    {"Brackets", Shortcut{26, ctrl | alt}, "Ctrl+Alt+Left Bracket"},
    {"Minus", Shortcut{12, ctrl}, "Ctrl+Minus"},
    {"KeypadPlus", Shortcut{78, ctrl | alt}, "Ctrl+Alt+Num Plus"},
    {"KeypadMinus", Shortcut{74, ctrl | alt}, "Ctrl+Alt+Num Minus"},
    {"Backspace", Shortcut{14, ctrl | alt}, "Ctrl+Alt+Backspace"},
    {"ForwardDelete", Shortcut{111, ctrl}, "Ctrl+Delete"},
    {"KeypadOneIsNotTheNumberRow", Shortcut{79, ctrl | alt}, "Ctrl+Alt+Num 1"},
    {"KeypadEnter", Shortcut{96, ctrl | alt}, "Ctrl+Alt+Num Enter"},
    {"PageDown", Shortcut{109, super}, "Super+Page Down"},
    {"Print", Shortcut{99, ctrl}, "Ctrl+Print"},
    {"F20", Shortcut{190, ctrl | alt}, "Ctrl+Alt+F20"},
};

// Named rows print as their name.
void PrintTo(const DescribeCase& c, std::ostream* os) { *os << c.name; }

class Describe : public ::testing::TestWithParam<DescribeCase> {};
TEST_P(Describe, Text) { EXPECT_EQ(KeyNames::describe(GetParam().shortcut), GetParam().text); }
INSTANTIATE_TEST_SUITE_P(KeyNames, Describe, ::testing::ValuesIn(describeCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(KeyNames, TableHoldsEveryKeyOfTheKeyTable) {
    EXPECT_EQ(KeyNames::names().size(), Keys::all().size());
    EXPECT_EQ(KeyNames::name(44), "Z");
    EXPECT_EQ(KeyNames::name(6), "5");
    EXPECT_EQ(KeyNames::name(59), "F1");
    for (KeyCode none : {0, 1000, 255}) EXPECT_EQ(KeyNames::name(none), "Key" + std::to_string(none));
}

// The keyboard's layout names character keys; named keys keep their names on any layout.
class KeyNamesOnALayout : public test::SimTest {};

TEST_F(KeyNamesOnALayout, CharacterKeysAsTheKeyboardPrintsThemNamedKeysAsTheyAre) {
    // A French keyboard: the key at the place of Q prints A, and that of A prints Q.
    desktop->hotKeys.labels = {{16, "A"}, {30, "Q"}, {2, "1"}, {28, "Entrée"}, {79, "1"}};
    EXPECT_EQ(KeyNames::describe(Shortcut{16, ctrl | alt}), "Ctrl+Alt+A");
    EXPECT_EQ(KeyNames::describe(Shortcut{30, ctrl | alt}), "Ctrl+Alt+Q");
    EXPECT_EQ(KeyNames::describe(Shortcut{2, ctrl | alt}), "Ctrl+Alt+1");
    EXPECT_EQ(KeyNames::describe(Shortcut{28, ctrl | alt}), "Ctrl+Alt+Return");
    EXPECT_EQ(KeyNames::describe(Shortcut{79, ctrl | alt}), "Ctrl+Alt+Num 1");
    EXPECT_EQ(KeyNames::describe(Shortcut{44, ctrl | alt}), "Ctrl+Alt+Z") << "a key the layout does not name";
}

TEST_F(KeyNamesOnALayout, SymbolsTheLayoutPrintsAreSpeltOutLettersAreNot) {
    // A German keyboard: the key beside Return prints #, the one beside the left Shift <, and
    // the one right of 0 prints a letter.
    desktop->hotKeys.labels = {{43, "#"}, {86, "<"}, {12, "\u00df"}, {27, "+"}};
    EXPECT_EQ(KeyNames::describe(Shortcut{43, ctrl | alt}), "Ctrl+Alt+Number Sign");
    EXPECT_EQ(KeyNames::describe(Shortcut{86, ctrl | alt}), "Ctrl+Alt+Less Than");
    EXPECT_EQ(KeyNames::describe(Shortcut{12, ctrl | alt}), "Ctrl+Alt+\u00df");
    EXPECT_EQ(KeyNames::describe(Shortcut{27, ctrl | alt}), "Ctrl+Alt+Plus");
}

}  // namespace
}  // namespace mavelorn
