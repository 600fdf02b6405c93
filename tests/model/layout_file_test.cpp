// SPDX-License-Identifier: MIT
// Layout documents: what is written, and every bad document answered with what is wrong.
#include <gtest/gtest.h>

#include <cmath>

#include "model/layout_file.h"
#include "model/presets.h"

namespace mavelorn {
namespace {

TEST(LayoutFile, WrittenAndReadBack) {
    Layout l{"Desk", Presets::pad({Presets::z(0, 0, 100.0 / 3, 100), Presets::z(100.0 / 3, 0, 200.0 / 3, 100)})};
    const auto text = LayoutFile::write(l);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("\n  \"name\": \"Desk\""), std::string::npos) << "indented for people";
    const auto back = LayoutFile::read(*text);
    ASSERT_TRUE(back.layout) << back.problem;
    EXPECT_EQ(*back.layout, l);
    EXPECT_FALSE(LayoutFile::write(Layout{"Bad", {{true, 0, 0, INFINITY, 1}}}));
}

TEST(LayoutFile, TheNameIsTrimmedAndUnknownKeysIgnored) {
    const auto r = LayoutFile::read(
        R"({"name": "  Two  ", "by": "me", "zones": [{"enabled": false, "x": 0, "y": 0, "w": 50, "h": 100, "c": 1}]})");
    ASSERT_TRUE(r.layout) << r.problem;
    EXPECT_EQ(r.layout->name, "Two");
    EXPECT_EQ(r.layout->zones, (std::vector<Zone>{{false, 0, 0, 50, 100}}));
}

struct BadCase {
    const char* name;
    std::string text;
    const char* problem;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

std::string zones(const std::string& inside) { return R"({"name": "L", "zones": [)" + inside + "]}"; }
std::string oneZone(const std::string& fields) { return zones("{" + fields + "}"); }
std::string nine(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += std::string(i ? "," : "") + R"({"enabled":true,"x":0,"y":0,"w":10,"h":10})";
    return zones(s);
}

const BadCase badCases[] = {
    {"Empty", "", "The file is not JSON (at its end)."},
    {"NotJSON", "name: Desk", "The file is not JSON (at byte 2)."},
    {"NotAnObject", "[1, 2]", "The file holds no layout: a JSON object with \"name\" and \"zones\"."},
    {"NoName", R"({"zones": []})", "The layout has no \"name\"."},
    {"NameNotText", R"({"name": 3, "zones": []})", "\"name\" must be text."},
    {"BlankName", R"({"name": "  ", "zones": []})", "\"name\" is empty."},
    {"LongName", R"({"name": ")" + std::string(101, 'n') + R"(", "zones": []})",
     "The name is longer than 100 characters."},
    // What would not show as itself in the menus and in "mavelorn layouts".
    {"NameWithANewline", R"({"name": "Two\nlines", "zones": []})",
     "The name holds a control character or a line break."},
    {"NameWithNUL", R"({"name": "Desk\u0000", "zones": []})", "The name holds a control character or a line break."},
    {"NameWithARightToLeftOverride", R"({"name": "\u202eksed", "zones": []})",
     "The name holds a mark or override of the writing direction."},
    {"NameWithAZeroWidthSpace", R"({"name": "De\u200bsk", "zones": []})", "The name holds a zero-width character."},
    {"NoZones", R"({"name": "L"})", "The layout has no \"zones\"."},
    {"ZonesNotAList", R"({"name": "L", "zones": {}})", "\"zones\" must be a list of zones."},
    {"NoZoneAtAll", zones(""), "\"zones\" holds no zone."},
    {"TenZones", nine(10), "\"zones\" holds 10 zones; a layout has at most 9."},
    {"ZoneNotAnObject", zones("5"), "Zone 1 is not an object with \"enabled\", \"x\", \"y\", \"w\" and \"h\"."},
    {"ZoneWithoutEnabled", oneZone(R"("x":0,"y":0,"w":10,"h":10)"), "Zone 1 has no \"enabled\"."},
    {"EnabledNotABoolean", oneZone(R"("enabled":1,"x":0,"y":0,"w":10,"h":10)"),
     "Zone 1: \"enabled\" must be true or false."},
    {"WidthMissing", oneZone(R"("enabled":true,"x":0,"y":0,"h":10)"), "Zone 1 has no \"w\"."},
    {"XNotANumber", oneZone(R"("enabled":true,"x":"0","y":0,"w":10,"h":10)"), "Zone 1: \"x\" must be a number."},
    {"NegativeY", oneZone(R"("enabled":true,"x":0,"y":-5,"w":10,"h":10)"), "Zone 1: \"y\" must be from 0 to 100."},
    {"WidthBelowTheSmallestZone", oneZone(R"("enabled":true,"x":0,"y":0,"w":1.5,"h":10)"),
     "Zone 1: \"w\" must be from 2 to 100."},
    {"PastTheRightEdge",
     zones(R"({"enabled":true,"x":0,"y":0,"w":10,"h":10},{"enabled":true,"x":60,"y":0,"w":50,"h":10})"),
     "Zone 2 reaches past the right edge (x + w is more than 100)."},
    {"PastTheBottomEdge", oneZone(R"("enabled":true,"x":0,"y":90,"w":10,"h":20)"),
     "Zone 1 reaches past the bottom edge (y + h is more than 100)."},
    {"NumberBeyondADouble", oneZone(R"("enabled":true,"x":0,"y":0,"w":1e999,"h":10)"),
     "The file holds a number too large to read."},
    {"TooLarge", std::string(LayoutFile::maxBytes + 1, ' '),
     "The file is larger than a layout can be (more than 64 KiB)."},
};

class BadLayoutFiles : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadLayoutFiles, SayWhatIsWrong) {
    const auto r = LayoutFile::read(GetParam().text);
    EXPECT_FALSE(r.layout);
    EXPECT_EQ(r.problem, GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(Model, BadLayoutFiles, ::testing::ValuesIn(badCases),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace mavelorn
