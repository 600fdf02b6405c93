// SPDX-License-Identifier: MIT
// Window access: the window an action works on, which windows can be placed, and setFrame's
// corrections at the right and bottom.
#include "placement/window_access.h"

#include <gtest/gtest.h>

#include "support/sim_fixture.h"

namespace mavelorn {
namespace {

class WindowAccessTest : public test::SimTest {};

TEST_F(WindowAccessTest, TheFocusedWindowWithItsFacts) {
    EXPECT_EQ(WindowAccess::focused(), std::nullopt) << "nothing has the focus";

    addApp(10, "Org.sample.editor", "editor");
    auto& w = openFocusedWindow(10, {0, 0, 300, 200});
    auto f = WindowAccess::focused();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->id, w.id);
    EXPECT_EQ(f->appClass, "Org.sample.editor");
    EXPECT_EQ(f->instance, "editor");
    EXPECT_EQ(f->frame, (Rect{0, 0, 300, 200}));

    w.unreadable = true;
    EXPECT_EQ(WindowAccess::focused(), std::nullopt);
}

TEST_F(WindowAccessTest, ThisProcessIsNeverGivenItsOwnWindow) {
    auto& own = openFocusedWindow(world().ownPid, {0, 0, 300, 200});
    EXPECT_EQ(WindowAccess::focused(), std::nullopt);
    EXPECT_EQ(WindowAccess::facts(own.id), std::nullopt);
    auto& other = openWindow(10, {0, 0, 300, 200});
    EXPECT_EQ(WindowAccess::subject(other.id)->id, other.id) << "a window named is taken over the focused one";
    EXPECT_EQ(WindowAccess::subject(0), std::nullopt);
}

struct UsableCase {
    const char* name;
    WindowKind kind;
    bool minimized, fullscreen;
    bool usable;
};
void PrintTo(const UsableCase& c, std::ostream* os) { *os << c.name; }

class Usability : public WindowAccessTest, public ::testing::WithParamInterface<UsableCase> {};

TEST_P(Usability, ApplicationWindowsThatAreShownAndNotFullScreen) {
    const UsableCase& c = GetParam();
    WindowFacts f;
    f.kind = c.kind;
    f.minimized = c.minimized;
    f.fullscreen = c.fullscreen;
    EXPECT_EQ(WindowAccess::isUsable(f), c.usable);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Usability,
                         ::testing::Values(UsableCase{"Normal", WindowKind::normal, false, false, true},
                                           UsableCase{"Dialog", WindowKind::dialog, false, false, true},
                                           UsableCase{"Utility", WindowKind::utility, false, false, true},
                                           UsableCase{"Dock", WindowKind::dock, false, false, false},
                                           UsableCase{"Desktop", WindowKind::desktop, false, false, false},
                                           UsableCase{"Minimised", WindowKind::normal, true, false, false},
                                           UsableCase{"FullScreen", WindowKind::normal, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowAccessTest, AWindowThatIgnoresMovesOrVanishedIsNoTrouble) {
    auto& w = openWindow(10, {0, 0, 300, 200});
    w.ignoresMove = true;
    EXPECT_EQ(WindowAccess::setFrame(w.id, {100, 100, 800, 600}, Rect{0, 25, 1440, 875}), (Rect{0, 0, 800, 600}));
    const WindowId gone = w.id;
    closeWindow(w);
    EXPECT_EQ(WindowAccess::setFrame(gone, {100, 100, 800, 600}, Rect{0, 25, 1440, 875}), std::nullopt);
}

TEST_F(WindowAccessTest, TheMainScreenIsTheFocusedWindowsElseThePrimary) {
    EXPECT_EQ(WindowAccess::mainScreen(), std::nullopt) << "no screens";
    const Screen primary = addPrimaryScreen();
    const Screen second = addScreen({1440, 0, 1280, 800});
    EXPECT_EQ(WindowAccess::mainScreen(), primary);
    openFocusedWindow(10, {1600, 100, 300, 200});
    EXPECT_EQ(WindowAccess::mainScreen(), second);
}

// setFrame's right and bottom corrections on a window that keeps a minimum size.
struct SetFrameCase {
    const char* name;
    Size minSize;
    Rect target;
    std::optional<Rect> within;
    Rect expected;
    int requests;
};

void PrintTo(const SetFrameCase& c, std::ostream* os) { *os << c.name; }

const Rect B{0, 25, 1440, 875};

const SetFrameCase setFrameCases[] = {
    {"FitsAsAsked", {}, {100, 100, 800, 600}, B, {100, 100, 800, 600}, 1},
    {"RefusesToShrinkButStaysInside", {1000, 0}, {100, 100, 800, 600}, B, {100, 100, 1000, 600}, 1},
    {"RefusesToShrinkPastTheRightIsPushedBack", {1000, 0}, {900, 100, 800, 600}, B, {440, 100, 1000, 600}, 2},
    {"ExactlyOnePixelOverIsLeftAlone", {1000, 0}, {441, 100, 800, 600}, B, {441, 100, 1000, 600}, 1},
    {"MoreThanOnePixelOverIsPushedBack", {1000, 0}, {441.5, 100, 800, 600}, B, {440, 100, 1000, 600}, 2},
    {"WiderThanTheAreaEndsAtItsLeft", {2000, 0}, {0, 25, 1440, 875}, B, {0, 25, 2000, 875}, 1},
    {"TallerPastTheBottomNeverAboveTheTop", {0, 900}, {0, 25, 800, 600}, B, {0, 25, 800, 900}, 1},
    {"PastTheBottomIsPushedUp", {0, 700}, {0, 400, 800, 600}, B, {0, 200, 800, 700}, 2},
    {"NoBoundsNoCorrection", {1000, 0}, {900, 100, 800, 600}, std::nullopt, {900, 100, 1000, 600}, 1},
    {"LeftAndTopAreNotCorrected", {}, {-50, 0, 800, 600}, B, {-50, 0, 800, 600}, 1},
};

class SetFrameCorrections : public WindowAccessTest, public ::testing::WithParamInterface<SetFrameCase> {};

TEST_P(SetFrameCorrections, Apply) {
    const SetFrameCase& c = GetParam();
    auto& w = openWindow(10, {0, 0, 300, 200});
    w.hints.minimum = c.minSize;
    EXPECT_EQ(WindowAccess::setFrame(w.id, c.target, c.within), c.expected);
    EXPECT_EQ(w.frame, c.expected);
    EXPECT_EQ(frameRequests(w), c.requests);
}

INSTANTIATE_TEST_SUITE_P(WindowAccess, SetFrameCorrections, ::testing::ValuesIn(setFrameCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mavelorn
