// SPDX-License-Identifier: MIT
// The program on the test desktop: one icon in the panel's tray, its hot keys (also on a window
// that names no process), a second start that brings up the settings window, the welcome, the
// window commands, no display; the settings record against kills and things that are no file, a
// stopped X server, and the icon of its windows installed or not.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <csignal>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "model/settings.h"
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
    static std::vector<std::string> entries(const std::string& folder) {
        std::vector<std::string> out;
        if (DIR* d = ::opendir(folder.c_str())) {
            while (const dirent* e = ::readdir(d))
                if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") out.push_back(e->d_name);
            ::closedir(d);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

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

// SIGKILLs while the record is being saved: the next copy to hold the lock leaves only the record.
TEST_F(AppOnDesktop, KillsWhileSavingLeaveOnlyTheRecordAtTheNextStart) {
    program->returningUser();
    Client& c = open(clientAt(200, 200, 600, 400));
    // Zones 1 and 2 by turns: each snap remembers another zone for the client, so each one saves.
    const Box zones[] = {{0, 25, 480, 438}, {480, 25, 480, 438}};
    for (int round = 0; round < 6; ++round) {
        startFirst();
        x().activate(c.window);
        ASSERT_TRUE(waitFor([&] { return x().activeWindow() == c.window; }));
        const Box& zone = zones[round % 2];
        const auto inZone = [&] { return x().outerBox(c.window) == zone; };
        // The icon may dock before the keys are grabbed: a press that came too early is given again.
        for (int attempt = 0; attempt < 3 && !inZone(); ++attempt) {
            x().chord({Keysym::control, Keysym::alt}, round % 2 ? '2' : '1');
            waitFor(inZone, 3);
        }
        ASSERT_TRUE(inZone()) << "round " << round << "\n" << program->log();
        // The save follows the move at once.
        ASSERT_EQ(::kill(first->pid(), SIGKILL), 0);
        ASSERT_EQ(first->wait(15), 128 + SIGKILL);
        ASSERT_TRUE(waitFor([&] { return icons() == 0; }));
    }
    // A kill between writing and renaming leaves such a file; plant one in case none of these did.
    const std::string folder = program->settingsFolder();
    std::ofstream(folder + "/mavelorn.settings.v1.json.tmp-Ab12Cd") << R"({"gap": 8, "zo)";
    std::ofstream(folder + "/mavelorn.layouts.v1.json.tmp-Ef34Gh") << R"({"monitors": {)";
    startFirst();
    // The second record is there once one save went through whole.
    auto left = entries(folder);
    std::erase(left, "mavelorn.layouts.v1.json");
    EXPECT_EQ(left, std::vector<std::string>{"mavelorn.settings.v1.json"});
    const auto record = readSettings(program->settingsRecord());
    ASSERT_TRUE(record) << program->settingsRecord();
    EXPECT_TRUE(record->hasOnboarded);
    EXPECT_EQ(program->log(), "");
}

// A named pipe where the record should be: the start goes on, says why nothing is saved, and leaves it.
TEST_F(AppOnDesktop, ARecordThatIsNoFileIsLeftAsItIsAndTheUserIsTold) {
    const std::string record = program->settingsFolder() + "/mavelorn.settings.v1.json";
    ASSERT_EQ(::mkfifo(record.c_str(), 0600), 0);
    startFirst();
    const std::string told =
        "mavelorn: cannot read the settings, so nothing is saved and the file is left as it is: " + record +
        ": Is a named pipe, not a file\n";
    EXPECT_TRUE(fileSoon([&] { return program->log() == told; })) << program->log();
    // Fresh settings greet the user; the welcome's save is refused.
    ASSERT_TRUE(waitFor([&] { return shown("Mavelorn") == 1; })) << program->log();
    const xcb_window_t alert = shownWindows(x(), programClass, "Mavelorn")[0];
    ASSERT_TRUE(waitFor([&] { return x().activeWindow() == alert; }));
    x().tapKeycode(x().keycode(0xff0d));  // Return: "Continue"
    EXPECT_TRUE(waitFor([&] { return shown("Mavelorn") == 0; }));
    EXPECT_EQ(first->stop(), 0) << "a polite end still ends it";
    struct stat st {};
    ASSERT_EQ(::lstat(record.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(entries(program->settingsFolder()), std::vector<std::string>{"mavelorn.settings.v1.json"});
    EXPECT_EQ(program->log(), told);
}

// While the X server is stopped a later start gives up after a few seconds instead of waiting on.
TEST_F(AppOnDesktop, AStartGivesUpOnAStoppedXServer) {
    program->returningUser();
    startFirst();
    const pid_t server = desktop().serverPid();
    ASSERT_GT(server, 0);
    ASSERT_EQ(::kill(server, SIGSTOP), 0);
    std::optional<int> status;
    {
        // The server goes on whatever happens here; nothing below talks to it until then.
        struct Resume {
            pid_t pid;
            ~Resume() { ::kill(pid, SIGCONT); }
        } resume{server};
        second = program->start();
        ASSERT_TRUE(second);
        status = second->wait(120);
    }
    EXPECT_EQ(status, 1);
    EXPECT_NE(program->log().find("mavelorn: cannot start without an X display: display " + desktop().display() +
                                  " does not answer (waited 5 s)\n"),
              std::string::npos)
        << program->log();
    EXPECT_TRUE(first->running());
    EXPECT_EQ(icons(), 1u);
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

// One image of a window's _NET_WM_ICON: width, height, then ARGB pixels row by row.
struct IconImage {
    std::uint32_t width = 0, height = 0;
    const std::uint32_t* pixels = nullptr;
    std::uint32_t at(double fx, double fy) const {
        return pixels[static_cast<std::uint32_t>(fy * height) * width + static_cast<std::uint32_t>(fx * width)];
    }
};
IconImage largest(const std::vector<std::uint32_t>& icon) {
    IconImage best;
    for (std::size_t i = 0; i + 2 <= icon.size();) {
        const std::uint32_t w = icon[i], h = icon[i + 1];
        if (w == 0 || h == 0 || i + 2 + std::size_t{w} * h > icon.size()) break;
        if (w > best.width) best = {w, h, icon.data() + i + 2};
        i += 2 + std::size_t{w} * h;
    }
    return best;
}

// An installed copy shows the icon theme's application icon (a dark screen behind the zones); a
// build tree's copy, with nothing installed, the drawn glyph (zones on nothing).
TEST_F(AppOnDesktop, ItsWindowsShowTheInstalledIconOrElseTheDrawnGlyph) {
    const std::string prefix = desktop().folder() + "/prefix";
    Process::Options quiet;
    quiet.logFile = desktop().folder() + "/install.log";
    auto install = Process::start({MAVELORN_CMAKE, "--install", MAVELORN_BUILD_DIR, "--prefix", prefix}, quiet);
    ASSERT_TRUE(install);
    ASSERT_EQ(install->wait(60), 0);

    // The build tree's copy sees no data folders, so that a copy installed on this machine
    // cannot lend it its icons.
    const std::string nothing = desktop().folder() + "/no-data";
    const std::map<std::string, std::string> noData = {{"XDG_DATA_DIRS", nothing}, {"XDG_DATA_HOME", nothing}};
    struct Case {
        std::string name, executable;
        std::map<std::string, std::string> env;
        bool darkBetweenTheZones;
    };
    for (const Case& c : {Case{"built", Program::builtProgram(), noData, false},
                          Case{"installed", prefix + "/bin/mavelorn", {}, true}}) {
        SCOPED_TRACE(c.name);
        program = std::make_unique<Program>(desktop(), desktop().folder() + "/icon-" + c.name, c.executable);
        program->returningUser();
        first = program->start(c.env);
        ASSERT_TRUE(first);
        ASSERT_TRUE(waitFor([&] { return icons() == 1; }, 15)) << program->log() << desktop().logs();
        second = program->start(c.env);
        ASSERT_TRUE(second && second->wait(15) == 0) << program->log();
        ASSERT_TRUE(waitFor([&] { return shown(settingsTitle) == 1; })) << program->log();
        const auto icon = x().cardinals(shownWindows(x(), programClass, settingsTitle)[0], "_NET_WM_ICON");
        const IconImage image = largest(icon);
        ASSERT_GE(image.width, 16u) << program->log();
        // Between the tall zone and the two beside it.
        const std::uint32_t gap = image.at(0.55, 0.47);
        const std::uint32_t alpha = gap >> 24, red = (gap >> 16) & 0xff, green = (gap >> 8) & 0xff, blue = gap & 0xff;
        if (c.darkBetweenTheZones) {
            EXPECT_EQ(alpha, 0xffu);
            EXPECT_LT(std::max({red, green, blue}), 0x60u) << std::hex << gap;
        } else {
            EXPECT_EQ(alpha, 0u) << std::hex << gap;
        }
        first->stop();
        ASSERT_TRUE(waitFor([&] { return icons() == 0 && shown(settingsTitle) == 0; }));
    }
}

}  // namespace
}  // namespace mavelorn::desktop
