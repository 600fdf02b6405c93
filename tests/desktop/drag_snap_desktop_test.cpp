// SPDX-License-Identifier: MIT
// Drag to snap on the default desktop: a Shift drag of a client's title bar shows the zones over
// the screen and drops the window into one; an edge drag gives a half; own windows stay alone.
#include <gtest/gtest.h>

#include <QWidget>

#include "drag_snap_fixture.h"
#include "model/store.h"

namespace mavelorn::desktop {
namespace {

// Zone 5 of the default layout on the 1440 by 900 screen less the 25-pixel panel, gap and
// margin 0; and the left half of that area.
const Box zone5{720, 463, 720, 437};
const Box leftHalf{0, 25, 720, 875};

using ShiftDrag = DragSnapDesktop;

TEST_F(ShiftDrag, ShowsTheZonesInTheAccentAndDropsTheWindowIntoZoneFive) {
    Client& c = open(clientAt(200, 150, 400, 300));
    // Points inside zone 5 and zone 1 that the dragged window never covers.
    const Rgb before5 = pixel(1400, 880), before1 = pixel(60, 400);

    ASSERT_TRUE(grab(c.window, {Keysym::shift}));
    ASSERT_TRUE(moveTo(1000, 700));
    ASSERT_TRUE(whileDragging([&] { return tracker.tracking() && targetIndex() == 4 && overlayShown(); }));
    const auto& items = overlay->view().items();
    ASSERT_EQ(items.size(), 5u);
    EXPECT_TRUE(items[4].highlighted);
    EXPECT_EQ(items[4].label, "5");

    // The highlighted zone at 35 percent, the others at 10 percent, over what lies beneath.
    EXPECT_TRUE(eventually([&] { return tinted(pixel(1400, 880), before5, 0.35); }))
        << pixel(1400, 880) << " over " << before5 << ", accent " << accent();
    EXPECT_TRUE(tinted(pixel(60, 400), before1, 0.10)) << pixel(60, 400) << " over " << before1;

    // From the recognised drag to the drop the window is left alone.
    const int calls = windowCalls();
    ASSERT_TRUE(moveTo(400, 700, 6));
    ASSERT_TRUE(whileDragging([&] { return targetIndex() == 3; })) << "zone 4";
    ASSERT_TRUE(moveTo(1000, 700, 6));
    ASSERT_TRUE(whileDragging([&] { return targetIndex() == 4; }));
    EXPECT_EQ(windowCalls(), calls);

    release();
    EXPECT_TRUE(waitFor([&] { return x().outerBox(c.window) == zone5; })) << *x().outerBox(c.window);
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(Store::shared().settings.appZones, (std::map<std::string, std::int64_t>{{"MavelornTestClient", 4}}));
}

TEST_F(ShiftDrag, TheOverlayIsAboveTakesNoFocusAndLetsClicksThrough) {
    Client& c = open(clientAt(200, 150, 400, 300));
    ASSERT_TRUE(grab(c.window, {Keysym::shift}));
    ASSERT_TRUE(moveTo(600, 400));
    ASSERT_TRUE(whileDragging([&] { return overlayShown(); }));
    const xcb_window_t w = overlayWindow();

    auto* a = xcb_get_window_attributes_reply(x().raw(), xcb_get_window_attributes(x().raw(), w), nullptr);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->override_redirect) << "outside the window manager's care";
    std::free(a);
    EXPECT_TRUE(shape(XCB_SHAPE_SK_INPUT).empty()) << "an empty input shape";
    // A compositing manager blends it: not cut to the zones.
    ASSERT_TRUE(compositorRunning());
    const auto bounding = shape(XCB_SHAPE_SK_BOUNDING);
    ASSERT_EQ(bounding.size(), 1u);
    EXPECT_EQ(bounding[0].width, 1440);
    EXPECT_EQ(bounding[0].height, 900);
    EXPECT_EQ(overlayBox(), (Box{0, 0, 1440, 900}));
    EXPECT_EQ(x().activeWindow(), c.window);

    // Above the dragged window's frame among the root's children.
    auto* tree = xcb_query_tree_reply(x().raw(), xcb_query_tree(x().raw(), x().root()), nullptr);
    ASSERT_TRUE(tree);
    const xcb_window_t* kids = xcb_query_tree_children(tree);
    const int n = xcb_query_tree_children_length(tree);
    int overlayAt = -1, frameAt = -1;
    for (int i = 0; i < n; ++i) {
        if (kids[i] == w) overlayAt = i;
        auto* t = xcb_query_tree_reply(x().raw(), xcb_query_tree(x().raw(), kids[i]), nullptr);
        if (t) {
            const xcb_window_t* inner = xcb_query_tree_children(t);
            for (int j = 0; j < xcb_query_tree_children_length(t); ++j)
                if (inner[j] == c.window) frameAt = i;
            std::free(t);
        }
        if (kids[i] == c.window) frameAt = i;
    }
    std::free(tree);
    EXPECT_GT(overlayAt, frameAt);
    EXPECT_GE(frameAt, 0);

    release();
    EXPECT_TRUE(waitFor([&] { return !overlayShown(); }));
}

TEST_F(ShiftDrag, AnEdgeDragToTheLeftBandGivesTheLeftHalf) {
    Store::shared().settings.edgeSnap = true;
    Client& c = open(clientAt(500, 300, 400, 300));
    ASSERT_TRUE(grab(c.window));
    ASSERT_TRUE(moveTo(2, 450));
    ASSERT_TRUE(whileDragging([&] { return target() == Rect(0, 25, 720, 875) && overlayShown(); }));
    EXPECT_EQ(overlay->view().items(), (std::vector<OverlayItem>{{Rect(0, 25, 720, 875), true, ""}}));
    release();
    EXPECT_TRUE(waitFor([&] { return x().outerBox(c.window) == leftHalf; })) << *x().outerBox(c.window);
    EXPECT_TRUE(Store::shared().settings.appZones.empty());
}

TEST_F(ShiftDrag, ThisProgramsOwnWindowsAreNeverTracked) {
    QWidget own;
    own.setWindowTitle("own window");
    own.setGeometry(300, 200, 400, 300);
    own.show();
    const xcb_window_t w = static_cast<xcb_window_t>(own.winId());
    ASSERT_TRUE(waitFor([&] { return x().isShown(w) && x().outerBox(w); }));

    ASSERT_TRUE(grab(w, {Keysym::shift}));
    ASSERT_TRUE(moveTo(1000, 700));
    EXPECT_FALSE(tracker.tracking());
    EXPECT_FALSE(overlayShown());
    release();
}

}  // namespace
}  // namespace mavelorn::desktop
