// SPDX-License-Identifier: MIT
// The backend on a server without window manager or panel, and when the server goes away.
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <sstream>

#include "support/desktop_test.h"

#ifndef MAVELORN_X11_PROBE
#error "MAVELORN_X11_PROBE must name the probe program"
#endif

namespace mavelorn::desktop {
namespace {

class BareDesktop : public DesktopTest {};

TEST_F(BareDesktop, WithoutWindowManagerThereIsNoneAndNoWindowList) {
    EXPECT_FALSE(services().session->windowManagerRuns());
    EXPECT_FALSE(services().session->windowManagerName());
    EXPECT_FALSE(services().windows->frontToBack([](const WindowFacts&) { return true; }));
    EXPECT_FALSE(services().windows->focused());
    EXPECT_FALSE(services().windows->at(Point(500, 400)));
    EXPECT_TRUE(services().apps->running().empty());
    // The whole root is usable without panels.
    auto screens = services().screens->screens();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].frame, Rect(0, 0, 1024, 768));
    EXPECT_EQ(screens[0].usable, Rect(0, 0, 1024, 768));
}

// A server that stops reading is treated like one that stops answering: the calls give their
// absent answers without blocking, and answer again once it reads.
TEST_F(BareDesktop, ServerThatStopsReadingHoldsNothingUp) {
    Process::Options o;
    o.env = desktop().env();
    o.logFile = desktop().folder() + "/probe-stopped.log";
    o.pipeStdout = true;
    o.pipeStdin = true;
    auto probe = Process::start({MAVELORN_X11_PROBE}, o);
    ASSERT_TRUE(probe);
    ASSERT_TRUE(probe->readLine(10)) << desktop().logs();
    auto ask = [&](const std::string& line) {
        EXPECT_TRUE(probe->writeLine(line));
        // Far beyond the backend's bounds: a probe that blocks never answers at all.
        return probe->readLine(60).value_or("no answer");
    };
    EXPECT_EQ(ask("call").substr(0, 4), "call");
    ASSERT_EQ(::kill(desktop().serverPid(), SIGSTOP), 0);
    const std::string flood = ask("flood");
    const std::string stopped = ask("call");
    const std::string again = ask("call");
    ::kill(desktop().serverPid(), SIGCONT);
    EXPECT_EQ(flood.substr(0, 7), "stalled") << flood;
    int ms = 0, answered = 1;
    std::size_t screens = 0;
    ASSERT_EQ(std::sscanf(stopped.c_str(), "call %d %d %zu", &ms, &answered, &screens), 3) << stopped;
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(std::sscanf(again.c_str(), "call %d %d %zu", &ms, &answered, &screens), 3) << again;
    // Once the server reads again, the queued requests go out and the answers come.
    EXPECT_TRUE(x().waitLooking(
        [&] {
            const std::string now = ask("call");
            return std::sscanf(now.c_str(), "call %d %d %zu", &ms, &answered, &screens) == 3 && screens == 1;
        },
        30, 0.2));
    probe->stop();
}

TEST_F(BareDesktop, LostConnectionEndsTheProgramWithAMessage) {
    const std::string log = desktop().folder() + "/probe.log";
    Process::Options o;
    o.env = desktop().env();
    o.logFile = log;
    o.pipeStdout = true;
    auto probe = Process::start({MAVELORN_X11_PROBE}, o);
    ASSERT_TRUE(probe);
    const auto line = probe->readLine(10);
    ASSERT_TRUE(line) << desktop().logs();
    unsigned base = 0;
    ASSERT_EQ(std::sscanf(line->c_str(), "ready 0x%x", &base), 1) << *line;
    // Another client ends the probe's connection, as a dying server would.
    xcb_kill_client(x().raw(), base);
    x().sync();
    EXPECT_EQ(probe->wait(10), 1);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("mavelorn: lost the connection to the X server"), std::string::npos) << text.str();
}

}  // namespace
}  // namespace mavelorn::desktop

int main(int argc, char** argv) {
    return mavelorn::desktop::runDesktopTests(argc, argv, mavelorn::desktop::DesktopOptions::bare());
}
