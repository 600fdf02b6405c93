// SPDX-License-Identifier: MIT
// Drag to snap across two monitors on a desktop without a compositing manager: the one overlay
// window follows the pointer from monitor to monitor, and is cut to the shape of its zones.
#include <gtest/gtest.h>

#include "drag_snap_fixture.h"

namespace mavelorn::desktop {
namespace {

// Root 2720 by 900: LEFT (1280 by 800) at 0, MAIN (1440 by 900, primary) at 1280; the panel
// runs along the top of both.
class TwoMonitors : public DragSnapDesktop {};

TEST_F(TwoMonitors, TheZonesFollowThePointerToTheOtherMonitorAndTheWindowDropsThere) {
    Client& c = open(clientAt(1480, 200, 400, 300));
    ASSERT_TRUE(grab(c.window, {Keysym::shift}));
    ASSERT_TRUE(moveTo(2000, 700));
    ASSERT_TRUE(whileDragging([&] { return tracker.targetIndex == 4 && overlayShown(); }));
    const xcb_window_t w = overlayWindow();
    EXPECT_EQ(overlayBox(), (Box{1280, 0, 1440, 900}));
    EXPECT_EQ(tracker.target, Rect(720, 463, 720, 438));

    ASSERT_TRUE(moveTo(900, 600));
    ASSERT_TRUE(whileDragging([&] { return tracker.target && tracker.target->x < 0 && overlayShown(); }));
    EXPECT_EQ(overlayWindow(), w) << "one window, moved";
    EXPECT_EQ(overlayBox(), (Box{0, 0, 1280, 800}));
    EXPECT_EQ(tracker.targetIndex, 4);
    EXPECT_EQ(tracker.target, Rect(-640, 413, 640, 388));  // zone 5 of LEFT, AX space

    release();
    EXPECT_TRUE(waitFor([&] {
        return x().outerBox(c.window) == (Box{640, 413, 640, 388});
    })) << *x().outerBox(c.window);
}

TEST_F(TwoMonitors, WithoutACompositorOnlyTheZonesCoverTheScreen) {
    Client& c = open(clientAt(1480, 200, 400, 300));
    const Rgb panel = pixel(1380, 10);  // above the zones, on the panel
    ASSERT_TRUE(grab(c.window, {Keysym::shift}));
    ASSERT_TRUE(moveTo(2000, 700));
    ASSERT_TRUE(whileDragging([&] { return tracker.targetIndex == 4 && overlayShown(); }));

    const auto bounding = shape(XCB_SHAPE_SK_BOUNDING);
    auto inShape = [&](int px, int py) {  // window coordinates
        for (const auto& r : bounding)
            if (px >= r.x && px < r.x + r.width && py >= r.y && py < r.y + r.height) return true;
        return false;
    };
    EXPECT_TRUE(inShape(1380, 850)) << "inside zone 5";
    EXPECT_TRUE(inShape(100, 200)) << "inside zone 1";
    EXPECT_FALSE(inShape(100, 10)) << "above the zones";
    EXPECT_TRUE(shape(XCB_SHAPE_SK_INPUT).empty());

    // Nothing blends the window: the zone shows the accent over black, the panel stays visible.
    EXPECT_TRUE(eventually([&] {
        return tinted(pixel(1280 + 1380, 850), Rgb{0, 0, 0}, 0.35);
    })) << pixel(1280 + 1380, 850)
        << ", accent " << accent();
    const Rgb seen = pixel(1380, 10);
    EXPECT_TRUE(seen.r == panel.r && seen.g == panel.g && seen.b == panel.b) << seen << " was " << panel;
    release();
}

TEST_F(TwoMonitors, ACompositingManagerComingAndGoingIsNoticed) {
    // This process takes the compositing manager's selection, as one starting now would.
    xcb_connection_t* c = x().raw();
    const xcb_window_t owner = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, owner, x().root(), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    ASSERT_FALSE(compositorRunning());
    xcb_set_selection_owner(c, owner, x().atom("_NET_WM_CM_S0"), XCB_CURRENT_TIME);
    x().sync();
    EXPECT_TRUE(waitFor([&] { return compositorRunning(); }));

    Client& client = open(clientAt(1480, 200, 400, 300));
    ASSERT_TRUE(grab(client.window, {Keysym::shift}));
    ASSERT_TRUE(moveTo(2000, 700));
    ASSERT_TRUE(whileDragging([&] { return tracker.targetIndex == 4 && overlayShown(); }));
    EXPECT_EQ(shape(XCB_SHAPE_SK_BOUNDING).size(), 1u) << "blended, so not cut";

    xcb_destroy_window(c, owner);  // the manager ends
    x().sync();
    EXPECT_TRUE(waitFor([&] { return !compositorRunning(); }));
    ASSERT_TRUE(moveTo(2010, 710, 2));
    EXPECT_TRUE(whileDragging([&] { return shape(XCB_SHAPE_SK_BOUNDING).size() > 1; })) << "cut again";
    release();
}

}  // namespace
}  // namespace mavelorn::desktop

int main(int argc, char** argv) {
    mavelorn::desktop::DesktopOptions o;
    o.width = 2720;
    o.height = 900;
    o.monitors = {{"LEFT", 0, 0, 1280, 800, false}, {"MAIN", 1280, 0, 1440, 900, true}};
    o.compositor = false;
    return mavelorn::desktop::runDesktopTests(argc, argv, o);
}
