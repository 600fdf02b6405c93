// SPDX-License-Identifier: MIT
// The login item: only an enabled registration counts, failures come back as the platform's text.
#include <gtest/gtest.h>

#include "support/sim_fixture.h"
#include "system/login_item.h"

namespace mavelorn {
namespace {

class LoginItemTest : public test::SimTest {
protected:
    sim::SimLoginItems& items() { return desktop->loginItems; }
};

TEST_F(LoginItemTest, OnlyTheEnabledStatusReadsAsEnabled) {
    for (auto [status, enabled] : {std::pair{LoginItemStatus::notRegistered, false},
                                   {LoginItemStatus::enabled, true},
                                   {LoginItemStatus::requiresApproval, false},
                                   {LoginItemStatus::notFound, false}}) {
        items().state = status;
        EXPECT_EQ(LoginItem::isEnabled(), enabled) << static_cast<int>(status);
    }
}

TEST_F(LoginItemTest, RegisteringAgainWhileRegisteredCallsThePlatformAndSucceeds) {
    items().state = LoginItemStatus::enabled;
    EXPECT_EQ(LoginItem::set(true), std::nullopt);
    EXPECT_EQ(items().registerCalls, 1);
    EXPECT_TRUE(LoginItem::isEnabled());
}

TEST_F(LoginItemTest, FailuresPassThePlatformsTextAndLeaveTheRegistration) {
    items().registerError = "The operation couldn't be completed.";
    EXPECT_EQ(LoginItem::set(true), "The operation couldn't be completed.");
    EXPECT_FALSE(LoginItem::isEnabled());

    items().unregisterError = "Item not found.";
    EXPECT_EQ(LoginItem::set(false), "Item not found.");
    EXPECT_EQ(items().unregisterCalls, 1);
    EXPECT_EQ(items().state, LoginItemStatus::notRegistered);
}

TEST_F(LoginItemTest, ARegistrationAwaitingApprovalReadsAsNotEnabled) {
    items().needsApproval = true;
    EXPECT_EQ(LoginItem::set(true), std::nullopt);
    EXPECT_FALSE(LoginItem::isEnabled());
}

TEST_F(LoginItemTest, WithoutTheServiceSettingFailsWithAMessage) {
    services().loginItems = nullptr;
    EXPECT_FALSE(LoginItem::isEnabled());
    auto text = LoginItem::set(true);
    ASSERT_TRUE(text);
    EXPECT_FALSE(text->empty());
}

}  // namespace
}  // namespace mavelorn
