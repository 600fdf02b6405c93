// SPDX-License-Identifier: MIT
// Drag to snap across two monitors on a desktop without a compositing manager: the one overlay
// window follows the pointer from monitor to monitor, and is cut to its zones' outlines and numbers.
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
    ASSERT_TRUE(whileDragging([&] { return targetIndex() == 4 && overlayShown(); }));
    const xcb_window_t w = overlayWindow();
    EXPECT_EQ(overlayBox(), (Box{1280, 0, 1440, 900}));
    EXPECT_EQ(target(), Rect(2000, 463, 720, 437));

    ASSERT_TRUE(moveTo(900, 600));
    ASSERT_TRUE(whileDragging([&] { return target() && target()->x < 1280 && overlayShown(); }));
    EXPECT_EQ(overlayWindow(), w) << "one window, moved";
    EXPECT_EQ(overlayBox(), (Box{0, 0, 1280, 800}));
    EXPECT_EQ(targetIndex(), 4);
    EXPECT_EQ(target(), Rect(640, 413, 640, 387));  // zone 5 of LEFT

    release();
    EXPECT_TRUE(waitFor([&] {
        return x().outerBox(c.window) == (Box{640, 413, 640, 387});
    })) << *x().outerBox(c.window);
}

TEST_F(TwoMonitors, WithoutACompositorOnlyOutlinesAndNumbersCoverTheScreen) {
    // A white window behind zone 1 of MAIN, and the dragged one away from it.
    open(clientAt(1320, 80, 380, 320).named("Backdrop"));
    Client& c = open(clientAt(1900, 150, 300, 200));
    // The screen as it is before the zones appear, at points inside zones 1, 3 and 5 and on the panel.
    const std::vector<std::pair<int, int>> inside = {{1500, 200}, {1400, 380}, {2600, 200}, {2400, 600}, {1380, 10}};
    std::vector<Rgb> before;
    for (auto [px, py] : inside) before.push_back(pixel(px, py));
    ASSERT_TRUE(grab(c.window, {Keysym::shift}));
    ASSERT_TRUE(moveTo(2000, 700));
    ASSERT_TRUE(whileDragging([&] { return targetIndex() == 4 && overlayShown(); }));

    const auto bounding = shape(XCB_SHAPE_SK_BOUNDING);
    auto inShape = [&](int px, int py) {  // window coordinates
        for (const auto& r : bounding)
            if (px >= r.x && px < r.x + r.width && py >= r.y && py < r.y + r.height) return true;
        return false;
    };
    EXPECT_TRUE(inShape(2, 200)) << "zone 1's outline";
    EXPECT_FALSE(inShape(220, 200)) << "inside zone 1";
    EXPECT_FALSE(inShape(1100, 700)) << "inside zone 5, the highlighted one";
    EXPECT_FALSE(inShape(100, 10)) << "above the zones";
    EXPECT_TRUE(shape(XCB_SHAPE_SK_INPUT).empty());

    // Nothing blends the window: the outline shows the accent itself, and inside the zones the
    // desktop behind stays as it was.
    const Rgb a = accent();
    EXPECT_TRUE(eventually([&] {
        const Rgb seen = pixel(1280 + 2, 300);
        return std::abs(seen.r - a.r) <= 8 && std::abs(seen.g - a.g) <= 8 && std::abs(seen.b - a.b) <= 8;
    })) << pixel(1280 + 2, 300)
        << ", accent " << a;
    for (std::size_t i = 0; i < inside.size(); ++i) {
        const Rgb seen = pixel(inside[i].first, inside[i].second);
        EXPECT_TRUE(seen.r == before[i].r && seen.g == before[i].g && seen.b == before[i].b)
            << inside[i].first << ", " << inside[i].second << ": " << seen << " was " << before[i];
    }
    EXPECT_TRUE(before[0].r == 255 && before[0].g == 255 && before[0].b == 255) << "the backdrop: " << before[0];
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
    ASSERT_TRUE(whileDragging([&] { return targetIndex() == 4 && overlayShown(); }));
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
