// SPDX-License-Identifier: MIT
// Names made into text every record holds, and the layout names that show as they are stored.
#include "model/text.h"

#include <gtest/gtest.h>

#include <string>

namespace mavelorn {
namespace {

const std::string fffd = "\uFFFD";

TEST(Text, IllFormedPartsAreReplacedOneForEachMaximalSubpart) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"xterm", "xterm"},
        {"na\u00efve \U0001F5A5", "na\u00efve \U0001F5A5"},
        {"\xff\xfe", fffd + fffd},                         // no UTF-8 at all
        {"\xc0\x80", fffd + fffd},                         // an overlong NUL
        {"Caf\xe9", "Caf" + fffd},                         // Latin-1
        {"\xe2\x82", fffd},                                // cut short
        {"\xe2\x82x", fffd + "x"},                         // cut short, then more
        {"\xed\xa0\x80", fffd + fffd + fffd},              // a surrogate
        {"\xf4\x90\x80\x80", fffd + fffd + fffd + fffd},   // past U+10FFFF
        {"\xf0\x9f\x98", fffd},                            // four bytes cut to three
        {std::string("a\0b", 3), std::string("a\0b", 3)},  // NUL is UTF-8; names refuse it elsewhere
        {"\x80\x80"
         "abc",
         fffd + fffd + "abc"},  // continuation bytes alone
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text::validUtf8(c.in), c.out) << c.in;
        EXPECT_EQ(Text::isValidUtf8(c.in), c.in == c.out) << c.in;
        EXPECT_TRUE(Text::isValidUtf8(Text::validUtf8(c.in))) << c.in;
    }
}

TEST(LayoutName, ShowsAsItIsStoredOrSaysWhyNot) {
    std::string hundred;
    for (std::size_t i = 0; i < LayoutName::maxLength; ++i) hundred += "\u00e9";
    const struct {
        std::string name;
        std::string problem;  // empty: a good name
    } cases[] = {
        {"Halves", ""},
        {"Zwei Drittel \u00bblinks\u00ab", ""},
        {"\u062a\u062e\u0637\u064a\u0637", ""},  // Arabic shows right to left by itself
        {"\U0001F5A5 Desk", ""},
        {hundred, ""},
        {hundred + "x", "is longer than 100 characters"},
        {"a\nb", "holds a control character or a line break"},
        {"a\tb", "holds a control character or a line break"},
        {std::string("a\0b", 3), "holds a control character or a line break"},
        {"a\x7f", "holds a control character or a line break"},
        {"a\u0085b", "holds a control character or a line break"},
        {"a\u2028b", "holds a control character or a line break"},
        {"\u202eevil", "holds a mark or override of the writing direction"},
        {"a\u2066b\u2069", "holds a mark or override of the writing direction"},
        {"a\u200fb", "holds a mark or override of the writing direction"},
        {"a\u200bb", "holds a zero-width character"},
        {"a\u200db", "holds a zero-width character"},
        {"\ufeffHalves", "holds a zero-width character"},
        {"\xff", "is not valid UTF-8"},
    };
    for (const auto& c : cases) {
        const auto problem = LayoutName::problem(c.name);
        EXPECT_EQ(problem.value_or(""), c.problem) << c.name;
    }
}

TEST(LayoutName, AStoredOneIsMadeGood) {
    const struct {
        std::string stored, good;
    } cases[] = {
        {"Work", "Work"},
        {"Work\u202e", "Work"},
        {"  Two\nlines  ", "Twolines"},
        {"\u200b", "Unnamed layout"},
        {"", "Unnamed layout"},
        {std::string(150, 'n'), std::string(100, 'n')},
        {"\xffX", fffd + "X"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LayoutName::madeGood(c.stored), c.good) << c.stored;
        EXPECT_FALSE(LayoutName::problem(LayoutName::madeGood(c.stored))) << c.stored;
    }
}

}  // namespace
}  // namespace mavelorn
