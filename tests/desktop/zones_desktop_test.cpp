// SPDX-License-Identifier: MIT
// A layout per monitor on a real desktop with two RandR monitors: the zone keys and the drag
// overlay on each, a layout shortcut, a spanning drag, the neighbour moves across the monitors,
// and a monitor that goes and comes back with its snapped windows.
#include <gtest/gtest.h>

#include <functional>

#include "drag_snap_fixture.h"
#include "model/current_layout.h"
#include "model/presets.h"
#include "model/store.h"
#include "placement/action_runner.h"
#include "placement/geo.h"
#include "placement/layout_switch.h"
#include "placement/window_engine.h"
#include "shortcuts/hot_keys.h"

namespace mavelorn::desktop {
namespace {

const std::vector<std::uint32_t> ctrlAlt = {Keysym::control, Keysym::alt};
const std::vector<std::uint32_t> ctrlAltSuper = {Keysym::control, Keysym::alt, Keysym::super};

// Root 2720 by 1024: MAIN (1440 by 900, primary) at the left, RIGHT (1280 by 1024) beside it;
// no panel, so the usable areas are the monitors.
class ZonesOnTwoMonitors : public DragSnapDesktop {
protected:
    void SetUp() override {
        DragSnapDesktop::SetUp();
        if (HasFatalFailure()) return;
        hotKeys = std::make_unique<HotKeyRegistry>(runner);
        ASSERT_EQ(services().screens->screens().size(), 2u);
    }
    void TearDown() override {
        hotKeys.reset();  // before the backend whose keys it holds
        DragSnapDesktop::TearDown();
    }

    static Store& store() { return Store::shared(); }
    static AppSettings& settings() { return Store::shared().settings; }
    Screen screen(const std::string& name) {
        for (const Screen& s : services().screens->screens())
            if (s.name == name) return s;
        ADD_FAILURE() << "no monitor " << name;
        return {};
    }
    Rect zoneOn(const std::string& monitor, int number) {
        const Screen s = screen(monitor);
        return Geo::zoneFrame(CurrentLayout::zones(s)[static_cast<std::size_t>(number - 1)], s.usable);
    }
    bool frameBecomes(const Client& c, const Rect& wanted) {
        return waitFor([&] { return DesktopTest::frameOf(idOf(c.window)) == wanted; });
    }
    std::string frameOf(const Client& c) { return ::testing::PrintToString(DesktopTest::frameOf(idOf(c.window))); }
    std::vector<std::string> litZones() {
        std::vector<std::string> out;
        for (const auto& i : overlay->view().items())
            if (i.highlighted) out.push_back(i.label);
        return out;
    }

    const Box onMain{300, 200, 400, 300};
    const Box onRight{1700, 200, 400, 300};
    ActionRunner runner{engine};
    std::unique_ptr<HotKeyRegistry> hotKeys;
};

TEST_F(ZonesOnTwoMonitors, TheMonitorsAreKnownByTheirNames) {
    const auto list = services().screens->screens();
    EXPECT_EQ(list[0].name, "MAIN");
    EXPECT_EQ(list[1].name, "RIGHT");
}

TEST_F(ZonesOnTwoMonitors, EachMonitorsLayoutServesItsZoneKeys) {
    CurrentLayout::set(screen("RIGHT"), Presets::all()[1].zones);  // "Halves"
    hotKeys->registerAll();
    Client& right = focusedClient(onRight);
    x().chord(ctrlAlt, '2');
    EXPECT_TRUE(frameBecomes(right, Rect(2080, 0, 640, 1024))) << frameOf(right);
    Client& main = focusedClient(onMain);
    x().chord(ctrlAlt, '5');  // zone 5 of "3 top + 2 bottom", which RIGHT does not have
    EXPECT_TRUE(frameBecomes(main, zoneOn("MAIN", 5))) << frameOf(main);
}

TEST_F(ZonesOnTwoMonitors, TheDragOverlayShowsTheLayoutOfTheMonitorUnderThePointer) {
    CurrentLayout::set(screen("RIGHT"), Presets::all()[1].zones);
    Client& c = open(clientAt(onMain.x, onMain.y, onMain.w, onMain.h));
    ASSERT_TRUE(grab(c.window, {Keysym::shift}));
    ASSERT_TRUE(moveTo(2400, 600));
    // Zone 2 is there on both monitors: the wait is for the one on RIGHT, not for an event from
    // the way there.
    ASSERT_TRUE(whileDragging([&] {
        return targetIndex() == 1 && overlayShown() && overlayBox() == Box{1440, 0, 1280, 1024};
    }));
    EXPECT_EQ(overlayBox(), (Box{1440, 0, 1280, 1024}));
    EXPECT_EQ(overlay->view().items().size(), 2u);
    ASSERT_TRUE(moveTo(1100, 700));
    ASSERT_TRUE(whileDragging([&] { return targetIndex() == 4; }));
    EXPECT_EQ(overlay->view().items().size(), 5u);
    release();
    EXPECT_TRUE(frameBecomes(c, zoneOn("MAIN", 5))) << frameOf(c);
}

TEST_F(ZonesOnTwoMonitors, ASpanningDragDropsTheWindowOverTheZonesItLights) {
    Client& c = open(clientAt(onMain.x, onMain.y, onMain.w, onMain.h));
    ASSERT_TRUE(grab(c.window, {Keysym::shift}));
    ASSERT_TRUE(moveTo(700, 250));  // zone 2
    ASSERT_TRUE(whileDragging([&] { return targetIndex() == 1; }));
    x().keyDown(Keysym::control);
    ASSERT_TRUE(whileDragging([&] { return tracker.tracking() && tracker.tracking()->spanStart == 1; }));
    ASSERT_TRUE(moveTo(300, 700));  // zone 4: two thirds across, both rows
    const auto span =
        WindowEngine::spotFrame(settings().zones, Geo::zoneBit(1) | Geo::zoneBit(3), screen("MAIN").usable);
    ASSERT_TRUE(span);
    EXPECT_TRUE(whileDragging([&] { return target() && *target() == *span; })) << ::testing::PrintToString(target());
    EXPECT_EQ(litZones(), (std::vector<std::string>{"1", "2", "4"}));
    release();  // Ctrl goes up once the tracker has seen the button go up, as Shift does
    x().keyUp(Keysym::control);
    EXPECT_TRUE(frameBecomes(c, *span)) << frameOf(c);
}

TEST_F(ZonesOnTwoMonitors, ALayoutShortcutSwitchesTheFocusedWindowsMonitorAndShowsTheZonesBriefly) {
    store().layouts.layoutShortcuts = {
        {{false, "Thirds"}, {20, Modifier::ctrl | Modifier::alt | Modifier::super}}};  // T
    hotKeys->registerAll();
    focusedClient(onRight);
    x().chord(ctrlAltSuper, 't');
    EXPECT_TRUE(waitFor([&] { return CurrentLayout::zones(screen("RIGHT")) == Presets::all()[2].zones; }));
    EXPECT_EQ(settings().zones, Presets::all()[0].zones) << "MAIN keeps its layout";
    EXPECT_TRUE(waitFor([&] { return overlayShown(); }));
    EXPECT_EQ(overlayBox(), (Box{1440, 0, 1280, 1024}));
    EXPECT_EQ(overlay->view().items().size(), 3u);
    EXPECT_TRUE(waitFor([&] { return !overlayShown(); })) << "gone again after half a second";
}

TEST_F(ZonesOnTwoMonitors, NeighbourMovesWalkTheZonesAndCrossToTheOtherMonitor) {
    hotKeys->registerAll();
    Client& c = focusedClient(onMain);
    x().chord(ctrlAlt, '1');
    ASSERT_TRUE(frameBecomes(c, zoneOn("MAIN", 1))) << frameOf(c);
    const struct {
        std::uint32_t key;  // h, j, k, l: left, down, up, right
        const char* monitor;
        int zone;
    } walk[] = {{'j', "MAIN", 4}, {'l', "MAIN", 5}, {'k', "MAIN", 3}, {'l', "RIGHT", 1}, {'h', "MAIN", 3}};
    for (const auto& step : walk) {
        x().chord(ctrlAltSuper, step.key);
        EXPECT_TRUE(frameBecomes(c, zoneOn(step.monitor, step.zone)))
            << char(step.key) << " to zone " << step.zone << " of " << step.monitor << ": " << frameOf(c);
    }
}

// Last: it deletes and sets a monitor again.
TEST_F(ZonesOnTwoMonitors, ZZ_AMonitorThatGoesAndComesBackTakesItsSnappedWindowsAlong) {
    engine.followScreens({});
    hotKeys->registerAll();
    Client& snapped = focusedClient(onRight);
    x().chord(ctrlAlt, '2');
    ASSERT_TRUE(frameBecomes(snapped, zoneOn("RIGHT", 2))) << frameOf(snapped);
    const Rect onItsMonitor = zoneOn("RIGHT", 2);

    ASSERT_TRUE(x().deleteMonitor("RIGHT"));
    EXPECT_TRUE(frameBecomes(snapped, zoneOn("MAIN", 2))) << frameOf(snapped);
    ASSERT_TRUE(x().setMonitor("RIGHT", {1440, 0, 1280, 1024}));
    EXPECT_TRUE(frameBecomes(snapped, onItsMonitor)) << frameOf(snapped);
}

}  // namespace
}  // namespace mavelorn::desktop

int main(int argc, char** argv) {
    auto o = mavelorn::desktop::DesktopOptions::mainAndRight();
    o.panel = false;
    return mavelorn::desktop::runDesktopTests(argc, argv, o);
}
