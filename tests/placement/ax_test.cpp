// SPDX-License-Identifier: MIT
// Window access: typed reads, the focused window, usability, enhanced UI and setFrame's corrections.
#include <gtest/gtest.h>

#include <algorithm>

#include "placement/ax.h"
#include "support/sim_fixture.h"

namespace mavelorn {
namespace {

class AXTest : public test::SimTest {
protected:
    int readsOf(const sim::SimWindow& w, const std::string& attribute) {
        return static_cast<int>(std::count_if(world().reads.begin(), world().reads.end(), [&](const auto& r) {
            return r.element == w.element && r.attribute == attribute;
        }));
    }
    std::vector<std::string> writtenAttributes(const sim::SimWindow& w) {
        std::vector<std::string> out;
        for (const auto& x : world().writes)
            if (x.element == w.element) out.push_back(x.attribute);
        return out;
    }
};

TEST_F(AXTest, FrameNeedsBothPositionAndSize) {
    auto& w = openWindow(10, {10, 20, 300, 200});
    EXPECT_EQ(AX::frame(w.element), (Rect{10, 20, 300, 200}));

    w.failRead("AXSize");
    EXPECT_EQ(AX::frame(w.element), std::nullopt);

    w.scriptedReads.clear();
    w.failRead("AXPosition");
    const int sizeReads = readsOf(w, "AXSize");
    EXPECT_EQ(AX::frame(w.element), std::nullopt);
    EXPECT_EQ(readsOf(w, "AXSize"), sizeReads);  // not asked without a position
}

TEST_F(AXTest, ReadersGiveNoneForTheWrongKindOrNoValue) {
    auto& w = openWindow(10, {10, 20, 300, 200});
    w.scriptedReads["AXPosition"] = AXRead{AXError::success, AXValue(Size{1, 2})};
    EXPECT_EQ(AX::point(w.element, "AXPosition"), std::nullopt);
    w.scriptedReads["AXPosition"] = AXRead{AXError::success, std::nullopt};
    EXPECT_EQ(AX::point(w.element, "AXPosition"), std::nullopt);
    w.scriptedReads["AXMinimized"] = AXRead{AXError::success, AXValue(1.0)};  // a number object
    EXPECT_EQ(AX::boolean(w.element, "AXMinimized"), true);
    w.scriptedReads["AXMinimized"] = AXRead{AXError::success, AXValue(std::string("yes"))};
    EXPECT_EQ(AX::boolean(w.element, "AXMinimized"), std::nullopt);
    EXPECT_EQ(AX::string(w.element, "AXNoSuchThing"), std::nullopt);
}

TEST_F(AXTest, WindowsOfAnApplicationOrNone) {
    auto& a = openWindow(10, {0, 0, 300, 200});
    auto& b = openWindow(10, {0, 0, 300, 200});
    EXPECT_EQ(AX::windows(10), (std::vector<Element>{b.element, a.element}));
    world().app(10)->scriptedReads["AXWindows"] = AXRead{AXError::success, AXValue(a.element)};  // not a list
    EXPECT_TRUE(AX::windows(10).empty());
    EXPECT_TRUE(AX::windows(77).empty());  // no such process
}

TEST_F(AXTest, FocusedWindowOfTheFrontmostApplication) {
    EXPECT_EQ(AX::focusedWindow(), std::nullopt);  // no frontmost application

    addApp(10, "org.sample.editor");
    auto& w = openFocusedWindow(10, {0, 0, 300, 200});
    auto f = AX::focusedWindow();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->window, w.element);
    EXPECT_EQ(f->app.bundleID, "org.sample.editor");

    world().app(10)->failRead("AXFocusedWindow");
    EXPECT_EQ(AX::focusedWindow(), std::nullopt);
}

TEST_F(AXTest, ThisProcessIsNeverGivenItsOwnWindow) {
    openFocusedWindow(world().ownPid, {0, 0, 300, 200});
    EXPECT_EQ(AX::focusedWindow(), std::nullopt);
}

TEST_F(AXTest, Usability) {
    auto& w = openWindow(10, {0, 0, 300, 200});
    EXPECT_TRUE(AX::isUsable(w.element));
    w.role = "AXSheet";
    EXPECT_FALSE(AX::isUsable(w.element));
    w.role.reset();  // unreadable: counts as a window
    EXPECT_TRUE(AX::isUsable(w.element));
    w.minimized = true;
    EXPECT_FALSE(AX::isUsable(w.element));
    w.failRead("AXMinimized");
    EXPECT_TRUE(AX::isUsable(w.element));
    w.fullScreen = true;
    EXPECT_FALSE(AX::isUsable(w.element));
}

TEST_F(AXTest, EnhancedUIIsOffWhileTheFrameChangesAndOnAgainAfter) {
    addApp(10).enhancedUI = true;
    auto& w = openWindow(10, {0, 0, 300, 200});
    AX::setFrame(w.element, 10, {100, 100, 800, 600}, Rect{0, 25, 1440, 875});
    EXPECT_EQ(world().app(10)->enhancedUI, true);
    EXPECT_EQ(w.frame, (Rect{100, 100, 800, 600}));
    const auto appElement = desktop->accessibility.applicationElement(10);
    std::vector<bool> switched;
    for (const auto& x : world().writes) {
        if (x.element == appElement) switched.push_back(std::get<bool>(x.value));
        if (x.element == w.element) {
            EXPECT_FALSE(x.enhancedUIOn) << x.attribute << " while enhanced UI was on";
        }
    }
    EXPECT_EQ(switched, (std::vector<bool>{false, true}));
}

TEST_F(AXTest, AnApplicationWithoutEnhancedUIIsLeftAlone) {
    addApp(10);  // the attribute is unsupported
    int runs = 0;
    AX::withEnhancedUIOff(10, [&] { ++runs; });
    world().app(10)->enhancedUI = false;
    AX::withEnhancedUIOff(10, [&] { ++runs; });
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(world().writes.empty());
}

TEST_F(AXTest, SizePositionSizeInThatOrder) {
    auto& w = openWindow(10, {0, 0, 300, 200});
    AX::setFrame(w.element, 10, {100, 100, 800, 600}, std::nullopt);
    EXPECT_EQ(writtenAttributes(w), (std::vector<std::string>{"AXSize", "AXPosition", "AXSize"}));
}

TEST_F(AXTest, NoCorrectionWhenTheActualFrameCannotBeReadBack) {
    auto& w = openWindow(10, {0, 0, 300, 200});
    w.minSize = {1000, 0};
    w.failRead("AXSize");
    AX::setFrame(w.element, 10, {900, 100, 800, 600}, Rect{0, 25, 1440, 875});
    EXPECT_EQ(w.frame, (Rect{900, 100, 1000, 600}));
    EXPECT_EQ(writtenAttributes(w).size(), 3u);
}

TEST_F(AXTest, AWindowThatIgnoresMovesOrVanishedIsNoTrouble) {
    auto& w = openWindow(10, {0, 0, 300, 200});
    w.ignoresMove = true;
    AX::setFrame(w.element, 10, {100, 100, 800, 600}, Rect{0, 25, 1440, 875});
    EXPECT_EQ(w.frame, (Rect{0, 0, 800, 600}));
    const Element gone = w.element;
    world().closeWindow(gone);
    AX::setFrame(gone, 10, {100, 100, 800, 600}, Rect{0, 25, 1440, 875});
    EXPECT_EQ(AX::frame(gone), std::nullopt);
}

// setFrame's right and bottom corrections on a window that keeps a minimum size.
struct SetFrameCase {
    const char* name;
    Size minSize;
    Rect target;
    std::optional<Rect> within;
    Rect expected;
};

void PrintTo(const SetFrameCase& c, std::ostream* os) { *os << c.name; }

const Rect B{0, 25, 1440, 875};

const SetFrameCase setFrameCases[] = {
    {"FitsAsAsked", {}, {100, 100, 800, 600}, B, {100, 100, 800, 600}},
    {"RefusesToShrinkButStaysInside", {1000, 0}, {100, 100, 800, 600}, B, {100, 100, 1000, 600}},
    {"RefusesToShrinkPastTheRightIsPushedBack", {1000, 0}, {900, 100, 800, 600}, B, {440, 100, 1000, 600}},
    {"ExactlyOnePointOverIsLeftAlone", {1000, 0}, {441, 100, 800, 600}, B, {441, 100, 1000, 600}},
    {"MoreThanOnePointOverIsPushedBack", {1000, 0}, {441.5, 100, 800, 600}, B, {440, 100, 1000, 600}},
    {"WiderThanTheAreaEndsAtItsLeft", {2000, 0}, {0, 25, 1440, 875}, B, {0, 25, 2000, 875}},
    {"TallerPastTheBottomNeverAboveTheTop", {0, 900}, {0, 25, 800, 600}, B, {0, 25, 800, 900}},
    {"PastTheBottomIsPushedUp", {0, 700}, {0, 400, 800, 600}, B, {0, 200, 800, 700}},
    {"NoBoundsNoCorrection", {1000, 0}, {900, 100, 800, 600}, std::nullopt, {900, 100, 1000, 600}},
    {"LeftAndTopAreNotCorrected", {}, {-50, 0, 800, 600}, B, {-50, 0, 800, 600}},
};

class SetFrameCorrections : public AXTest, public ::testing::WithParamInterface<SetFrameCase> {};

TEST_P(SetFrameCorrections, Apply) {
    const SetFrameCase& c = GetParam();
    auto& w = openWindow(10, {0, 0, 300, 200});
    w.minSize = c.minSize;
    AX::setFrame(w.element, 10, c.target, c.within);
    EXPECT_EQ(w.frame, c.expected);
    if (!c.within) {
        EXPECT_EQ(readsOf(w, "AXPosition"), 0);  // no read-back at all
        EXPECT_EQ(readsOf(w, "AXSize"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(AX, SetFrameCorrections, ::testing::ValuesIn(setFrameCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mavelorn
