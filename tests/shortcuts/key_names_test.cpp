// SPDX-License-Identifier: MIT
// Key names, shortcut descriptions and event flags to Carbon masks.
#include <gtest/gtest.h>

#include "platform/event_monitors.h"
#include "shortcuts/key_names.h"

namespace mavelorn {
namespace {

struct DescribeCase {
    const char* name;
    std::optional<Binding> binding;
    const char* text;
};

const DescribeCase describeCases[] = {
    {"None", std::nullopt, "None"},
    {"CtrlOptA", Binding{0, 6144}, "Ctrl+Opt+A"},
    {"CmdSpace", Binding{49, 256}, "Cmd+Space"},
    {"AllFourInFixedOrder", Binding{111, 6912}, "Ctrl+Opt+Shift+Cmd+F12"},
    {"StrayBitsAddNoWord", Binding{96, 1024 | 1}, "F5"},
    {"UnnamedKey", Binding{117, 4096}, "Ctrl+Key117"},
    {"NegativeKey", Binding{-1, 0}, "Key-1"},
    {"Backslash", Binding{42, 2048}, "Opt+\\"},
    {"Grave", Binding{50, 512}, "Shift+`"},
    {"DeleteKey", Binding{51, 6144}, "Ctrl+Opt+Delete"},
};

// Named rows print as their name.
void PrintTo(const DescribeCase& c, std::ostream* os) { *os << c.name; }

class Describe : public ::testing::TestWithParam<DescribeCase> {};
TEST_P(Describe, Text) { EXPECT_EQ(KeyNames::describe(GetParam().binding), GetParam().text); }
INSTANTIATE_TEST_SUITE_P(KeyNames, Describe, ::testing::ValuesIn(describeCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(KeyNames, TableHasExactlyTheNamedKeys) {
    EXPECT_EQ(KeyNames::names().size(), 68u);
    EXPECT_EQ(KeyNames::name(6), "Z");
    EXPECT_EQ(KeyNames::name(23), "5");
    EXPECT_EQ(KeyNames::name(122), "F1");
    for (std::int64_t none : {10, 52, 105, 115, 119, 116, 121, 117, 82})
        EXPECT_EQ(KeyNames::name(none), "Key" + std::to_string(none));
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
