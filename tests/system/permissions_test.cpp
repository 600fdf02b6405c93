// SPDX-License-Identifier: MIT
// The window manager's trust: read afresh, the prompt only while untrusted, and what the user is told.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "support/sim_fixture.h"
#include "system/permissions.h"

namespace mavelorn {
namespace {

class PermissionsTest : public test::SimTest {
protected:
    sim::SimAccessibility& ax() { return desktop->accessibility; }
};

TEST_F(PermissionsTest, TrustIsReadAfreshEachTime) {
    ax().trusted = false;
    EXPECT_FALSE(Permissions::isTrusted());
    ax().trusted = true;  // granted in the settings while the program runs
    EXPECT_TRUE(Permissions::isTrusted());
}

TEST_F(PermissionsTest, PromptShowsTheRequestOnlyWhileUntrusted) {
    Permissions::prompt();
    EXPECT_EQ(ax().promptRequests, 1);
    EXPECT_EQ(ax().promptsShown, 0);
    ax().trusted = false;
    Permissions::prompt();
    EXPECT_EQ(ax().promptsShown, 1);
}

// A state of the desktop and the status sentence the user reads for it.
struct StatusCase {
    const char* name;
    bool trusted;
    std::optional<std::string> windowManager;
    bool onlyX11Windows;
    std::string text;
};
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

class PermissionsStatus : public PermissionsTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(PermissionsStatus, NamesTheWindowManagerOrSaysWhatHappensOnceOneRuns) {
    const StatusCase& c = GetParam();
    ax().trusted = c.trusted;
    ax().windowManager = c.windowManager;
    ax().onlyX11Windows = c.onlyX11Windows;
    const Permissions::Status s = Permissions::status();
    EXPECT_EQ(s.trusted, c.trusted);
    EXPECT_EQ(s.windowManager, c.trusted ? c.windowManager : std::nullopt);
    EXPECT_EQ(s.onlyX11Windows, c.onlyX11Windows);
    EXPECT_EQ(Permissions::statusText(s), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, PermissionsStatus,
    ::testing::Values(
        StatusCase{"Named", true, "Openbox", false, "Openbox is running. Mavelorn can move and resize windows."},
        StatusCase{"Unnamed", true, std::nullopt, false,
                   "A window manager is running. Mavelorn can move and resize windows."},
        StatusCase{"NoneRuns", false, "Openbox", false,
                   "No window manager is running. Mavelorn will start moving windows as soon as an EWMH window manager "
                   "runs."},
        StatusCase{"Wayland", true, "KWin", true, "KWin is running. Mavelorn can move and resize windows."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PermissionsTest, TheWaylandSentenceSaysOnlyX11WindowsArePlaced) {
    EXPECT_EQ(Permissions::onlyX11WindowsText(),
              "In this Wayland session Mavelorn can place only X11 (XWayland) windows.");
}

TEST_F(PermissionsTest, WithoutThePlatformServicesNothingIsTrustedAndNothingBreaks) {
    services().accessibility = nullptr;
    services().workspace = nullptr;
    EXPECT_FALSE(Permissions::isTrusted());
    EXPECT_FALSE(Permissions::status().trusted);
    Permissions::prompt();
}

}  // namespace
}  // namespace mavelorn
