// SPDX-License-Identifier: MIT
// Presets and the fill-up rule.
#include <gtest/gtest.h>

#include "model/presets.h"

namespace mavelorn {
namespace {

const Zone filler{false, 25, 25, 50, 50};

TEST(Presets, PadFillsOrCuts) {
    EXPECT_EQ(Presets::pad({}), std::vector<Zone>(9, filler));

    auto two = Presets::pad({Presets::z(0, 0, 50, 100), Presets::z(50, 0, 50, 100)});
    ASSERT_EQ(two.size(), 9u);
    EXPECT_EQ(two[1], Presets::z(50, 0, 50, 100));
    for (int i = 2; i < 9; ++i) EXPECT_EQ(two[i], filler);

    std::vector<Zone> twelve;
    for (int i = 0; i < 12; ++i) twelve.push_back(Presets::z(i, 0, 1, 1));
    auto cut = Presets::pad(twelve);
    ASSERT_EQ(cut.size(), 9u);
    EXPECT_EQ(cut.back(), Presets::z(8, 0, 1, 1));

    std::vector<Zone> nine(9, Zone{false, 1, 2, 3, 4});
    EXPECT_EQ(Presets::pad(nine), nine);
}

TEST(Presets, AllHasNineLayoutsOfNineZones) {
    const auto& all = Presets::all();
    ASSERT_EQ(all.size(), 9u);
    const char* names[] = {"3 top + 2 bottom",
                           "Halves",
                           "Thirds",
                           "Quarters",
                           "Two thirds + one third",
                           "One third + two thirds",
                           "Grid 3 x 2",
                           "Main + two stacked",
                           "Ultrawide 25 / 50 / 25"};
    const int enabled[] = {5, 2, 3, 4, 2, 2, 6, 3, 3};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(all[i].name, names[i]);
        ASSERT_EQ(all[i].zones.size(), 9u);
        int on = 0;
        for (const auto& z : all[i].zones) on += z.enabled;
        EXPECT_EQ(on, enabled[i]) << names[i];
        for (int k = on; k < 9; ++k) EXPECT_EQ(all[i].zones[k], filler) << names[i];
    }
    EXPECT_EQ(&Presets::all(), &all);  // built once
}

TEST(Presets, ThirdsAreExactQuotients) {
    const auto& top = Presets::all()[0].zones;
    EXPECT_EQ(top[0].w, 100.0 / 3.0);
    EXPECT_EQ(top[2].x, 200.0 / 3.0);
    EXPECT_EQ(top[0].w + top[1].w + top[2].w, 100.0);
}

}  // namespace
}  // namespace mavelorn
