// SPDX-License-Identifier: MIT
// The key table against the XKB data of the system, stored numbers at their places, and the
// modifier sets.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "base/keys.h"

namespace mavelorn {
namespace {

TEST(KeyTable, EachInputCodeXkbNameStoredNumberAndNameBelongsToOneKey) {
    std::set<std::int64_t> stored;
    std::set<std::string> xkbNames, names;
    std::set<KeyCode> codes;
    for (const Key& k : Keys::all()) {
        EXPECT_TRUE(codes.insert(k.code).second) << k.code;
        EXPECT_TRUE(xkbNames.insert(k.xkbName).second) << k.xkbName;
        EXPECT_TRUE(stored.insert(k.storedCode).second) << k.storedCode;
        EXPECT_TRUE(names.insert(k.name).second) << k.name;
        EXPECT_EQ(Keys::byCode(k.code), &k);
        EXPECT_EQ(Keys::byXkbName(k.xkbName), &k);
        EXPECT_EQ(Keys::byStoredCode(k.storedCode), &k);
    }
}

// The evdev keycodes of the XKB data name each key and give its X keycode, which is the
// Linux input code plus 8: the table must agree with both.
TEST(KeyTable, AgreesWithTheEvdevKeycodesOfXkb) {
    std::ifstream in("/usr/share/X11/xkb/keycodes/evdev");
    ASSERT_TRUE(in) << "the XKB data (xkb-data) is not installed";
    std::map<std::string, int> keycodes;
    const std::regex line(R"(^\s*<([A-Z0-9+\-]+)>\s*=\s*(\d+)\s*;)");
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        if (std::regex_search(l, m, line)) keycodes.emplace(m[1], std::stoi(m[2]));
    }
    for (const Key& k : Keys::all()) {
        auto it = keycodes.find(k.xkbName);
        ASSERT_NE(it, keycodes.end()) << k.xkbName;
        EXPECT_EQ(it->second, k.code + 8) << k.xkbName;
    }
}

// Stored numbers are places on the keyboard: a record written on any system keeps its keys.
struct PlaceCase {
    const char* name;
    std::int64_t stored;
    const char* xkbName;
    const char* shown;
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

const PlaceCase placeCases[] = {
    {"A", 0, "AC01", "A"},
    {"Z", 6, "AB01", "Z"},
    {"Q", 12, "AD01", "Q"},
    {"One", 18, "AE01", "1"},
    {"Five", 23, "AE05", "5"},
    {"Six", 22, "AE06", "6"},
    {"Zero", 29, "AE10", "0"},
    {"Grave", 50, "TLDE", "`"},
    {"IsoExtraKey", 10, "LSGT", "<"},
    {"Return", 36, "RTRN", "Return"},
    {"Backspace", 51, "BKSP", "Backspace"},
    {"ForwardDelete", 117, "DELE", "Delete"},
    {"Insert", 114, "INS", "Insert"},
    {"Home", 115, "HOME", "Home"},
    {"End", 119, "END", "End"},
    {"PageUp", 116, "PGUP", "Page Up"},
    {"PageDown", 121, "PGDN", "Page Down"},
    {"Left", 123, "LEFT", "Left"},
    {"F1", 122, "FK01", "F1"},
    {"F13", 105, "FK13", "F13"},
    {"F20", 90, "FK20", "F20"},
    {"KeypadZero", 82, "KP0", "Num 0"},
    {"KeypadOne", 83, "KP1", "Num 1"},
    {"KeypadNine", 92, "KP9", "Num 9"},
    {"KeypadEnter", 76, "KPEN", "Num Enter"},
    {"KeypadPlus", 69, "KPAD", "Num Plus"},
    {"Print", 256 + 99, "PRSC", "Print"},
};

class KeyPlace : public ::testing::TestWithParam<PlaceCase> {};
TEST_P(KeyPlace, StoredNumberNamesThatKey) {
    const Key* k = Keys::byStoredCode(GetParam().stored);
    ASSERT_NE(k, nullptr);
    EXPECT_STREQ(k->xkbName, GetParam().xkbName);
    EXPECT_STREQ(k->name, GetParam().shown);
}
INSTANTIATE_TEST_SUITE_P(KeyTable, KeyPlace, ::testing::ValuesIn(placeCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(KeyTable, EveryFunctionAndKeypadDigitKeyIsThere) {
    for (int i = 1; i <= 20; ++i) {
        bool found = false;
        for (const Key& k : Keys::all()) found = found || k.name == "F" + std::to_string(i);
        EXPECT_TRUE(found) << "F" << i;
    }
    for (int i = 0; i <= 9; ++i) {
        const Key* k = Keys::byXkbName("KP" + std::to_string(i));
        ASSERT_NE(k, nullptr) << i;
        EXPECT_EQ(k->name, "Num " + std::to_string(i));
        EXPECT_FALSE(k->character) << "keypad digits are named, not the number row's digits";
    }
    EXPECT_EQ(Keys::byStoredCode(52), nullptr);
    EXPECT_EQ(Keys::byStoredCode(-1), nullptr);
    EXPECT_EQ(Keys::byCode(0), nullptr);
}

TEST(KeyTable, UsSymbolsFindTheirKey) {
    EXPECT_EQ(Keys::byUsKeysym('a')->code, 30);
    EXPECT_EQ(Keys::byUsKeysym('A')->code, 30);  // Shift+A
    EXPECT_EQ(Keys::byUsKeysym(0xff51)->code, 105);
    EXPECT_EQ(Keys::byUsKeysym('!'), nullptr);
    EXPECT_EQ(Keys::byUsKeysym(0), nullptr);
}

TEST(Modifiers, AreASetOfTheFourKeys) {
    const Modifiers ctrlAlt = Modifier::ctrl | Modifier::alt;
    EXPECT_TRUE(ctrlAlt.has(Modifier::ctrl));
    EXPECT_TRUE(ctrlAlt.has(Modifier::alt));
    EXPECT_FALSE(ctrlAlt.has(Modifier::shift));
    EXPECT_EQ(ctrlAlt.without(Modifier::alt), Modifiers(Modifier::ctrl));
    EXPECT_TRUE(Modifiers().empty());
    EXPECT_EQ(Modifiers::fromBits(0xff), Modifier::shift | Modifier::ctrl | Modifier::alt | Modifier::super)
        << "no bits beyond the four";
}

}  // namespace
}  // namespace mavelorn
