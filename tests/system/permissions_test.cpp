// SPDX-License-Identifier: MIT
// Accessibility trust: read afresh, the prompt only while untrusted, the settings address.
#include <gtest/gtest.h>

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

TEST_F(PermissionsTest, OpenSettingsHandsTheAccessibilityListToTheDesktop) {
    Permissions::openSettings();
    ASSERT_EQ(desktop->workspace.openedURLs.size(), 1u);
    EXPECT_EQ(desktop->workspace.openedURLs[0],
              "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility");

    desktop->workspace.failOpen = true;  // a failed open is not reported
    Permissions::openSettings();
    EXPECT_EQ(desktop->workspace.openedURLs.size(), 2u);
}

TEST_F(PermissionsTest, WithoutThePlatformServicesNothingIsTrustedAndNothingBreaks) {
    services().accessibility = nullptr;
    services().workspace = nullptr;
    EXPECT_FALSE(Permissions::isTrusted());
    Permissions::prompt();
    Permissions::openSettings();
}

}  // namespace
}  // namespace mavelorn
