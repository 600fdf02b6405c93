// SPDX-License-Identifier: MIT
// The window manager of the session: asked afresh, and what the user is told about it.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "support/sim_fixture.h"
#include "system/window_manager.h"

namespace mavelorn {
namespace {

class WindowManagerTest : public test::SimTest {
protected:
    sim::SimSession& session() { return desktop->session; }
};

TEST_F(WindowManagerTest, WhetherOneRunsIsAskedAfreshEachTime) {
    session().runs = false;
    EXPECT_FALSE(WindowManager::runs());
    session().runs = true;  // started while the program runs
    EXPECT_TRUE(WindowManager::runs());
}

// A state of the desktop and the status sentence the user reads for it.
struct StatusCase {
    const char* name;
    bool runs;
    std::optional<std::string> windowManager;
    bool onlyX11Windows;
    std::string text;
};
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

class WindowManagerStatus : public WindowManagerTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(WindowManagerStatus, NamesTheWindowManagerOrSaysWhatHappensOnceOneRuns) {
    const StatusCase& c = GetParam();
    session().runs = c.runs;
    session().name = c.windowManager;
    session().onlyX11Windows = c.onlyX11Windows;
    const WindowManager::Status s = WindowManager::status();
    EXPECT_EQ(s.runs, c.runs);
    EXPECT_EQ(s.windowManager, c.runs ? c.windowManager : std::nullopt);
    EXPECT_EQ(s.onlyX11Windows, c.onlyX11Windows);
    EXPECT_EQ(WindowManager::statusText(s), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, WindowManagerStatus,
    ::testing::Values(
        StatusCase{"Named", true, "Openbox", false, "Openbox is running. Mavelorn can move and resize windows."},
        StatusCase{"Unnamed", true, std::nullopt, false,
                   "A window manager is running. Mavelorn can move and resize windows."},
        StatusCase{"NoneRuns", false, "Openbox", false,
                   "No window manager is running. Mavelorn will start moving windows as soon as a window manager "
                   "runs."},
        StatusCase{"Wayland", true, "KWin", true, "KWin is running. Mavelorn can move and resize windows."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowManagerTest, TheWaylandSentenceSaysOnlyX11WindowsArePlaced) {
    EXPECT_EQ(WindowManager::onlyX11WindowsText(),
              "In this Wayland session Mavelorn can place only X11 (XWayland) windows.");
}

TEST_F(WindowManagerTest, WithoutTheSessionSeamNoneRunsAndNothingBreaks) {
    services().session = nullptr;
    EXPECT_FALSE(WindowManager::runs());
    EXPECT_FALSE(WindowManager::status().runs);
}

}  // namespace
}  // namespace mavelorn
