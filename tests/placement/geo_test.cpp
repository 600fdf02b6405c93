// SPDX-License-Identifier: MIT
// Screen geometry: zone rectangles with gap and margin, and the screen of a window.
#include <gtest/gtest.h>

#include <cmath>

#include "model/action_id.h"
#include "model/presets.h"
#include "placement/geo.h"
#include "support/sim_fixture.h"

namespace mavelorn {
namespace {

const Rect usable{0, 25, 1440, 875};  // a 1440 by 900 screen less a 25-pixel panel

Zone fixed(ActionID a) { return *a.fixedZone(); }
Zone preset(int zone) { return Presets::all()[0].zones[zone]; }  // "3 top + 2 bottom"

struct ZoneCase {
    const char* name;
    double gap;
    double margin;
    Zone zone;
    Rect bounds;
    Rect expected;
};

void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.name; }

const ZoneCase zoneCases[] = {
    {"MaximizeGap10", 10, 0, fixed(ActionID::maximize), usable, {0, 25, 1440, 875}},
    {"LeftHalfGap10", 10, 0, fixed(ActionID::leftHalf), usable, {0, 25, 715, 875}},
    {"RightHalfGap10", 10, 0, fixed(ActionID::rightHalf), usable, {725, 25, 715, 875}},
    {"LeftHalfGap10Margin8", 10, 8, fixed(ActionID::leftHalf), usable, {8, 33, 707, 859}},
    {"RightHalfGap10Margin8", 10, 8, fixed(ActionID::rightHalf), usable, {725, 33, 707, 859}},
    {"MaximizeMarginOnly", 0, 20, fixed(ActionID::maximize), usable, {20, 45, 1400, 835}},
    {"PresetTopLeft", 0, 0, preset(0), usable, {0, 25, 480, 438}},
    {"PresetTopMiddle", 0, 0, preset(1), usable, {480, 25, 480, 438}},
    {"PresetTopRight", 0, 0, preset(2), usable, {960, 25, 480, 438}},
    {"PresetBottomLeft", 0, 0, preset(3), usable, {0, 463, 720, 437}},
    {"PresetBottomRight", 0, 0, preset(4), usable, {720, 463, 720, 437}},
    {"PresetTopLeftGap12Margin6", 12, 6, preset(0), usable, {6, 31, 468, 426}},
    {"OnePercentAtTheCorner", 0, 0, {true, 0, 0, 1, 1}, usable, {0, 25, 40, 40}},
    {"OnePercentRoundsHalfAway", 0, 0, {true, 50, 50, 1, 1}, usable, {720, 463, 40, 40}},
    // A cell smaller than the gap keeps its own place and gets the minimum size.
    {"CellSmallerThanGap", 40, 0, {true, 50, 50, 1, 1}, usable, {720, 463, 40, 40}},
    {"CellTooShortForGapKeepsGapAcross", 40, 0, {true, 0, 50, 50, 1}, usable, {0, 463, 700, 40}},
    // The minimum size, or a cell narrower than the gap, never carries a frame past the area.
    {"OnePercentAtTheFarCornerStaysInside", 0, 0, {true, 99, 99, 1, 1}, usable, {1400, 860, 40, 40}},
    {"NarrowCellAtTheEdgeWithWideGapStaysInside", 40, 0, {true, 0, 0, 1, 100}, usable, {0, 25, 40, 875}},
    // An area smaller than twice the margin keeps its extent on that axis.
    {"AreaNarrowerThanMargins", 0, 60, fixed(ActionID::maximize), {0, 25, 100, 875}, {0, 85, 100, 755}},
    {"NegativeAreaIsStandardised", 0, 0, fixed(ActionID::leftHalf), {1440, 900, -1440, -875}, {0, 25, 720, 875}},
};

class ZoneFrames : public test::SimTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(ZoneFrames, Match) {
    const ZoneCase& c = GetParam();
    settings().gap = c.gap;
    settings().margin = c.margin;
    const Rect r = Geo::zoneFrame(c.zone, c.bounds);
    EXPECT_EQ(r, c.expected);
    EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y));
}

INSTANTIATE_TEST_SUITE_P(Geo, ZoneFrames, ::testing::ValuesIn(zoneCases),
                         [](const auto& info) { return std::string(info.param.name); });

class GeoTest : public test::SimTest {};

// Whatever a hand edit put into the record, every zone and fixed action lands inside the area.
TEST_F(GeoTest, HandEditedRecordsKeepEveryFrameInside) {
    const char* records[] = {
        R"({"gap": 1e308})",
        R"({"margin": -1e308, "gap": -1e308})",
        R"({"gap": 1e308, "margin": 1e308})",
        R"({"zones": [{"enabled":true,"x":-1e308,"y":-50,"w":1e308,"h":1e308},
                      {"enabled":true,"x":1e308,"y":1e308,"w":-1e308,"h":0},
                      {"enabled":true,"x":99.99,"y":150,"w":0.001,"h":3},
                      {"enabled":true,"x":-3,"y":100,"w":200,"h":-200}], "gap": 40})",
    };
    const Rect areas[] = {usable, {0, 0, 800, 600}, {-1920, -180, 1920, 1055}};
    for (const char* record : records) {
        storeRecord(record);
        std::vector<Zone> zones = settings().zones;
        for (ActionID a : ActionID::allCases())
            if (auto z = a.fixedZone()) zones.push_back(*z);
        for (const Rect& area : areas)
            for (const Zone& z : zones) {
                const Rect r = Geo::zoneFrame(z, area);
                EXPECT_TRUE(r.minX() >= area.minX() && r.minY() >= area.minY() && r.maxX() <= area.maxX() + 1 &&
                            r.maxY() <= area.maxY() + 1)  // origin and size round apart, one point at most
                    << record << "\nzone (" << z.x << ", " << z.y << ", " << z.w << ", " << z.h << ") in "
                    << ::testing::PrintToString(area) << " gives " << ::testing::PrintToString(r);
            }
    }
}

TEST_F(GeoTest, TheZoneFrameFollowsTheSettingsAtEachCall) {
    EXPECT_EQ(Geo::zoneFrame(fixed(ActionID::leftHalf), usable), (Rect{0, 25, 720, 875}));
    settings().gap = 10;
    EXPECT_EQ(Geo::zoneFrame(fixed(ActionID::leftHalf), usable), (Rect{0, 25, 715, 875}));
}

// On areas whose sizes the percentages do not divide, every preset's zones stay inside the area
// and zones that share an edge in the layout meet on the same pixel.
TEST_F(GeoTest, ZonesOfEveryPresetMeetExactlyAndStayInsideTheArea) {
    for (const Rect area : {usable, Rect{0, 27, 1366, 741}, Rect{-1920, 31, 1917, 1049}}) {
        for (const Layout& layout : Presets::all()) {
            for (std::size_t i = 0; i < layout.zones.size(); ++i) {
                const Zone& a = layout.zones[i];
                const Rect fa = Geo::zoneFrame(a, area);
                if (a.w < 5 || a.h < 5) continue;  // the 40-pixel minimum may reach past the edge
                EXPECT_LE(fa.maxX(), area.maxX()) << layout.name << " zone " << i + 1;
                EXPECT_LE(fa.maxY(), area.maxY()) << layout.name << " zone " << i + 1;
                for (std::size_t j = 0; j < layout.zones.size(); ++j) {
                    const Zone& b = layout.zones[j];
                    const Rect fb = Geo::zoneFrame(b, area);
                    if (std::abs(a.x + a.w - b.x) < 1e-9) {
                        EXPECT_EQ(fa.maxX(), fb.minX()) << layout.name;
                    }
                    if (std::abs(a.y + a.h - b.y) < 1e-9) {
                        EXPECT_EQ(fa.maxY(), fb.minY()) << layout.name;
                    }
                }
            }
        }
    }
}

TEST_F(GeoTest, WithoutScreens) { EXPECT_EQ(Geo::screen({0, 0, 100, 100}), std::nullopt); }

TEST_F(GeoTest, TheScreenOfAWindowIsTheOneItOverlapsMost) {
    const Screen primary = addPrimaryScreen();
    const Screen second = addScreen({1440, 0, 1920, 1080}, {1440, 0, 1920, 1080});
    openFocusedWindow(10, {1500, 100, 300, 200});               // the focused window's screen does not decide
    EXPECT_EQ(Geo::screen({1437, 100, 10, 100}), second);       // 300 against 700
    EXPECT_EQ(Geo::screen({1435, 100, 10, 100}), primary);      // a tie: listed first
    EXPECT_EQ(Geo::screen({10000, 10000, 100, 100}), primary);  // off every screen
    EXPECT_EQ(Geo::screen({1500, -50, 100, 100}), second);      // partly above, on the second only
}

}  // namespace
}  // namespace mavelorn
