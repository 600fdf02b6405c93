// SPDX-License-Identifier: MIT
// Spanning zones by drag: Ctrl (Alt when Ctrl is the trigger) held with the trigger spans from
// the zone under the pointer when it went down to the zone under the pointer now.
#include <gtest/gtest.h>

#include "drag_fixture.h"
#include "model/current_layout.h"
#include "model/presets.h"
#include "placement/geo.h"
#include "placement/layout_switch.h"
#include "placement/window_engine.h"

namespace mavelorn {
namespace {

using test::altKey;
using test::ctrlKey;
using test::shiftKey;

// Zone centres of "3 top + 2 bottom" on (0, 25, 1440, 875).
const Point zone1{240, 244}, zone2{720, 244}, zone4{360, 681}, zone5{1080, 681};

class SpanDragTest : public test::DragTest {
protected:
    std::vector<std::string> lit() {
        std::vector<std::string> out;
        for (const auto& i : overlay().items())
            if (i.highlighted) out.push_back(i.label);
        return out;
    }
};

TEST_F(SpanDragTest, FromTheZoneWhereSpanningBeganToTheOneUnderThePointer) {
    auto& w = openEditor();
    startDrag(w, shiftKey);
    moveTo(zone1, shiftKey);
    moveTo(zone1, shiftKey | ctrlKey);  // spanning begins over zone 1
    EXPECT_EQ(lit(), (std::vector<std::string>{"1"}));
    moveTo(zone2, shiftKey | ctrlKey);
    EXPECT_EQ(target(), Rect(0, 25, 960, 438));
    EXPECT_EQ(lit(), (std::vector<std::string>{"1", "2"}));
    EXPECT_FALSE(targetIndex()) << "a span is no single zone to remember";
    moveTo(zone4, shiftKey | ctrlKey);  // the span's ends are zones 1 and 4 now, the left half
    EXPECT_EQ(target(), Rect(0, 25, 720, 875));
    EXPECT_EQ(lit(), (std::vector<std::string>{"1", "4"}));

    drop(shiftKey | ctrlKey);
    desktop->advance(0.05);
    EXPECT_EQ(w.frame, Rect(0, 25, 720, 875));
    EXPECT_EQ(memory.snapped(w.id)->zones, Geo::zoneBit(0) | Geo::zoneBit(3));
    EXPECT_TRUE(settings().appZones.empty());
}

TEST_F(SpanDragTest, TheSpanLightsEveryZoneItCovers) {
    auto& w = openEditor();
    startDrag(w, shiftKey);
    moveTo(zone2, shiftKey | ctrlKey);
    moveTo(zone4, shiftKey | ctrlKey);  // two thirds across, both rows
    EXPECT_EQ(target(), Rect(0, 25, 960, 875));
    EXPECT_EQ(lit(), (std::vector<std::string>{"1", "2", "4"}));
}

TEST_F(SpanDragTest, LettingGoOfCtrlEndsTheSpanAndPressingItAgainBeginsAfresh) {
    auto& w = openEditor();
    startDrag(w, shiftKey);
    moveTo(zone1, shiftKey | ctrlKey);
    moveTo(zone5, shiftKey | ctrlKey);
    EXPECT_EQ(target(), Rect(0, 25, 1440, 875));
    moveTo(zone5, shiftKey);
    EXPECT_EQ(target(), Geo::zoneFrame(settings().zones[4], {0, 25, 1440, 875}));
    EXPECT_EQ(targetIndex(), 4);
    moveTo(zone4, shiftKey | ctrlKey);
    moveTo(zone5, shiftKey | ctrlKey);
    EXPECT_EQ(target(), Geo::zoneFrame(Presets::z(0, 50, 100, 50), {0, 25, 1440, 875}));  // the bottom half
    EXPECT_EQ(lit(), (std::vector<std::string>{"4", "5"}));
}

TEST_F(SpanDragTest, AltSpansWhenCtrlIsTheTrigger) {
    settings().dragTrigger = Modifier::ctrl;
    auto& w = openEditor();
    startDrag(w, ctrlKey);
    moveTo(zone1, ctrlKey | altKey);
    moveTo(zone2, ctrlKey | altKey);
    EXPECT_EQ(target(), Rect(0, 25, 960, 438));
    moveTo(zone5, ctrlKey);  // Ctrl alone is the trigger
    EXPECT_EQ(targetIndex(), 4);
}

TEST_F(SpanDragTest, TheOverlayShowsTheLayoutOfTheMonitorUnderThePointer) {
    const Screen right = world().addScreen({1440, 0, 1280, 900}, Rect{1440, 0, 1280, 900}, "RIGHT");
    CurrentLayout::set(right, Presets::all()[1].zones);  // "Halves" there
    auto& w = openEditor();
    startDrag(w, shiftKey);
    moveTo({2400, 400}, shiftKey);
    ASSERT_TRUE(overlay().visible());
    EXPECT_EQ(overlay().screen(), right);
    EXPECT_EQ(overlay().items().size(), 2u);
    EXPECT_EQ(targetIndex(), 1);
    EXPECT_EQ(target(), Rect(2080, 0, 640, 900));
}

TEST_F(SpanDragTest, ALayoutFlashDoesNotHideADragsOverlay) {
    auto& w = openEditor();
    LayoutSwitch::flash(primary, LayoutSwitch::zoneItems(settings().zones, primary));
    EXPECT_TRUE(overlay().visible());
    startDrag(w, shiftKey);
    moveTo(zone1, shiftKey);
    desktop->advance(LayoutSwitch::flashSeconds);
    EXPECT_TRUE(overlay().visible()) << "the drag's overlay stays";
    drop(shiftKey);
    EXPECT_FALSE(overlay().visible());
}

}  // namespace
}  // namespace mavelorn
