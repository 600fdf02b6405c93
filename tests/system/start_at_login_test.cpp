// SPDX-License-Identifier: MIT
// Starting at login: only an entry in force counts, failures come back as the desktop's text.
#include <gtest/gtest.h>

#include "support/sim_fixture.h"
#include "system/start_at_login.h"

namespace mavelorn {
namespace {

class StartAtLoginTest : public test::SimTest {
protected:
    sim::SimAutostart& autostart() { return desktop->autostart; }
};

TEST_F(StartAtLoginTest, OnlyAnEntryInForceReadsAsEnabled) {
    for (auto [status, enabled] : {std::pair{AutostartStatus::off, false}, {AutostartStatus::on, true}}) {
        autostart().state = status;
        EXPECT_EQ(StartAtLogin::isEnabled(), enabled) << static_cast<int>(status);
    }
}

TEST_F(StartAtLoginTest, EnablingAgainWhileOnAsksTheDesktopAndSucceeds) {
    autostart().state = AutostartStatus::on;
    EXPECT_EQ(StartAtLogin::set(true), std::nullopt);
    EXPECT_EQ(autostart().enableCalls, 1);
    EXPECT_TRUE(StartAtLogin::isEnabled());
}

TEST_F(StartAtLoginTest, FailuresPassTheDesktopsTextAndLeaveTheEntry) {
    autostart().enableError = "Could not write ~/.config/autostart/mavelorn.desktop: Permission denied";
    EXPECT_EQ(StartAtLogin::set(true), "Could not write ~/.config/autostart/mavelorn.desktop: Permission denied");
    EXPECT_FALSE(StartAtLogin::isEnabled());

    autostart().state = AutostartStatus::on;
    autostart().disableError = "Could not remove ~/.config/autostart/mavelorn.desktop: Read-only file system";
    EXPECT_EQ(StartAtLogin::set(false), "Could not remove ~/.config/autostart/mavelorn.desktop: Read-only file system");
    EXPECT_EQ(autostart().disableCalls, 1);
    EXPECT_TRUE(StartAtLogin::isEnabled());
}

TEST_F(StartAtLoginTest, WithoutTheSeamSettingFailsWithAMessage) {
    services().autostart = nullptr;
    EXPECT_FALSE(StartAtLogin::isEnabled());
    auto text = StartAtLogin::set(true);
    ASSERT_TRUE(text);
    EXPECT_FALSE(text->empty());
}

}  // namespace
}  // namespace mavelorn
