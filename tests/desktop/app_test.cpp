// The program on the test desktop: one icon in the panel's tray, its hot keys (also on a window
// that names no process), a second start that brings up the settings window, the welcome, the
// window commands, no display.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "support/desktop_test.h"
#include "support/program.h"
#include "support/tray_icons.h"

namespace mavelorn::desktop {
namespace {

constexpr const char* programClass = "Mavelorn";
constexpr const char* settingsTitle = "Mavelorn Settings";

class AppOnDesktop : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        static int n = 0;
        program = std::make_unique<Program>(desktop(), desktop().folder() + "/app-" + std::to_string(++n));
    }
    void TearDown() override {
        // Its windows go before the harness waits for an empty desktop.
        for (auto* p : {&second, &first})
            if (*p) (*p)->stop();
        DesktopTest::TearDown();
    }

    void startFirst() {
        first = program->start();
        ASSERT_TRUE(first);
        ASSERT_TRUE(waitFor([&] { return icons() == 1; }, 15)) << program->log() << desktop().logs();
    }
    std::size_t icons() { return trayIcons(x(), programClass).size(); }
    // For conditions on files, which send no X event to wake the wait: looked at every 50 ms.
    bool fileSoon(const std::function<bool()>& done, double timeout = 10) {
        for (double waited = 0; waited < timeout; waited += 0.05)
            if (waitFor(done, 0.05)) return true;
        return done();
    }
    std::size_t shown(const std::string& title) { return shownWindows(x(), programClass, title).size(); }

    std::unique_ptr<Program> program;
    std::optional<Process> first, second;
};

TEST_F(AppOnDesktop, LivesInTheTrayAnswersItsHotKeysAndASecondStartShowsSettings) {
    program->returningUser();
    startFirst();
    Client& c = open(clientAt(200, 200, 600, 400));
    x().activate(c.window);
    ASSERT_TRUE(waitFor([&] { return x().activeWindow() == c.window; }));
    // The icon may dock a moment before the keys are grabbed (launch shows it first): a press
    // that came too early reached the client and is given again.
    const auto atLeftHalf = [&] { return x().outerBox(c.window) == Box{0, 25, 720, 875}; };
    for (int attempt = 0; attempt < 3 && !atLeftHalf(); ++attempt) {
        x().chord({Keysym::control, Keysym::alt}, Keysym::left);
        waitFor(atLeftHalf, 3);
    }
    EXPECT_TRUE(atLeftHalf()) << "at " << x().outerBox(c.window).value_or(Box{}) << "\n" << program->log();

    second = program->start();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->wait(15), 0) << program->log();
    EXPECT_TRUE(waitFor([&] { return shown(settingsTitle) == 1; })) << program->log();
    EXPECT_EQ(icons(), 1u);
    EXPECT_TRUE(first->running());
    EXPECT_EQ(program->log(), "");  // nothing is logged
}

// The eyes never say which process they belong to; the program asks the server instead, so a
// hot key snaps them like any other window.
TEST_F(AppOnDesktop, AWindowThatNamesNoProcessIsSnappedByAHotKey) {
    program->returningUser();
    startFirst();
    // Asked to take the keyboard focus (a toolkit resource), so that it can be the active window.
    Client& eyes = launch({"xeyes", "-geometry", "300x200+400+300", "-xrm", "*input: true"});
    ASSERT_TRUE(x().cardinals(eyes.window, "_NET_WM_PID").empty());
    x().activate(eyes.window);
    ASSERT_TRUE(waitFor([&] { return x().activeWindow() == eyes.window; }));
    const auto atRightHalf = [&] { return x().outerBox(eyes.window) == Box{720, 25, 720, 875}; };
    for (int attempt = 0; attempt < 3 && !atRightHalf(); ++attempt) {
        x().chord({Keysym::control, Keysym::alt}, Keysym::right);
        waitFor(atRightHalf, 3);
    }
    EXPECT_TRUE(atRightHalf()) << "at " << x().outerBox(eyes.window).value_or(Box{}) << "\n" << program->log();
}

TEST_F(AppOnDesktop, SettingsWindowClosesWithCtrlWAndCtrlQQuits) {
    program->returningUser();
    startFirst();
    second = program->start();
    ASSERT_TRUE(second && second->wait(15) == 0);
    ASSERT_TRUE(waitFor([&] { return shown(settingsTitle) == 1; })) << program->log();
    const xcb_window_t settings = shownWindows(x(), programClass, settingsTitle)[0];
    ASSERT_TRUE(waitFor([&] { return x().activeWindow() == settings; }));

    x().chord({Keysym::control}, 'w');
    EXPECT_TRUE(waitFor([&] { return shown(settingsTitle) == 0; }));
    EXPECT_TRUE(first->running());  // closing the window does not end the program

    second = program->start();
    ASSERT_TRUE(second && second->wait(15) == 0);
    // The same window again, though the toolkit may give it a new X window.
    ASSERT_TRUE(waitFor([&] {
        const auto w = shownWindows(x(), programClass, settingsTitle);
        return w.size() == 1 && x().activeWindow() == w[0];
    }));
    x().chord({Keysym::control}, 'q');
    EXPECT_EQ(first->wait(15), 0) << program->log();
    EXPECT_TRUE(waitFor([&] { return icons() == 0; }));
}

TEST_F(AppOnDesktop, AFirstStartWelcomesTheUserOnce) {
    startFirst();
    ASSERT_TRUE(waitFor([&] { return shown("Mavelorn") == 1; })) << program->log();
    const xcb_window_t alert = shownWindows(x(), programClass, "Mavelorn")[0];
    ASSERT_TRUE(waitFor([&] { return x().activeWindow() == alert; }));
    x().tapKeycode(x().keycode(0xff0d));  // Return: "Continue", the default button
    EXPECT_TRUE(waitFor([&] { return shown("Mavelorn") == 0; }));
    EXPECT_TRUE(fileSoon([&] { return program->settingsRecord().find("\"hasOnboarded\":true") != std::string::npos; }))
        << program->settingsRecord();
    EXPECT_TRUE(first->running());
}

TEST_F(AppOnDesktop, TheTrayMenuOpensWhileTheWelcomeIsUp) {
    startFirst();
    ASSERT_TRUE(waitFor([&] { return shown("Mavelorn") == 1; })) << program->log();
    const auto icon = trayIcons(x(), programClass);
    ASSERT_EQ(icon.size(), 1u);
    const auto at = middleOf(x(), icon[0]);
    ASSERT_TRUE(at);
    x().pointerTo(at->first, at->second);
    x().button(1, true);
    x().button(1, false);
    EXPECT_TRUE(waitFor([&] { return !shownPopups(x(), programClass).empty(); })) << program->log();
    x().tapKeycode(x().keycode(0xff1b));  // Escape: the menu closes
    EXPECT_TRUE(waitFor([&] { return shownPopups(x(), programClass).empty(); }));
    EXPECT_EQ(shown("Mavelorn"), 1u) << "the welcome stays";
}

TEST_F(AppOnDesktop, WithoutADisplayItEndsAtOnceWithAMessage) {
    for (const char* display : {"", ":987"}) {
        auto p = program->start({{"DISPLAY", display}});
        ASSERT_TRUE(p);
        EXPECT_EQ(p->wait(15), 1) << display;
    }
    const std::string log = program->log();
    EXPECT_NE(log.find("mavelorn: cannot start without an X display: no display given (DISPLAY is not set)\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("mavelorn: cannot start without an X display: display :987 cannot be reached"),
              std::string::npos)
        << log;
    EXPECT_EQ(icons(), 0u);
}

}  // namespace
}  // namespace mavelorn::desktop
