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

// The harness plays a window manager by its check window: one that names itself, as the root
// names it.
class CheckWindow {
public:
    CheckWindow(XSession& x, const std::string& name) : x_(x), window_(xcb_generate_id(x.raw())) {
        xcb_create_window(x.raw(), 0, window_, x.root(), -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        set(x.root());
        set(window_);
        rename(name);
    }
    ~CheckWindow() { gone(); }
    void rename(const std::string& name) {
        xcb_change_property(x_.raw(), XCB_PROP_MODE_REPLACE, window_, x_.atom("_NET_WM_NAME"), x_.atom("UTF8_STRING"),
                            8, static_cast<std::uint32_t>(name.size()), name.data());
        x_.sync();
    }
    // The root's property stays behind, as a window manager that died leaves it.
    void gone() {
        if (!window_) return;
        xcb_destroy_window(x_.raw(), window_);
        x_.sync();
        window_ = XCB_WINDOW_NONE;
    }

private:
    void set(xcb_window_t on) {
        xcb_change_property(x_.raw(), XCB_PROP_MODE_REPLACE, on, x_.atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW,
                            32, 1, &window_);
    }
    XSession& x_;
    xcb_window_t window_;
};

// What the check window says is kept: asking again costs no round trip, while a new name, another
// window manager and one that went are each seen as soon as the server tells of them.
TEST_F(BareDesktop, TheWindowManagerIsKnownFromItsCheckWindowUntilItChanges) {
    Session& session = *services().session;
    ASSERT_FALSE(session.windowManagerRuns());
    {
        CheckWindow first(x(), "First");
        ASSERT_TRUE(waitFor([&] { return session.windowManagerName() == "First"; }));
        const std::uint64_t trips = parts().conn->roundTrips();
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(session.windowManagerRuns());
            EXPECT_EQ(session.windowManagerName(), "First");
        }
        EXPECT_EQ(parts().conn->roundTrips(), trips) << "asked the server again";

        first.rename("Renamed");
        EXPECT_TRUE(waitFor([&] { return session.windowManagerName() == "Renamed"; }));
        CheckWindow second(x(), "Second");
        EXPECT_TRUE(waitFor([&] { return session.windowManagerName() == "Second"; }));
        second.gone();
        EXPECT_TRUE(waitFor([&] { return !session.windowManagerRuns(); }));
        EXPECT_FALSE(session.windowManagerName());
    }
    // The harness's window managers leave no check window for the other tests.
    xcb_delete_property(x().raw(), x().root(), x().atom("_NET_SUPPORTING_WM_CHECK"));
    x().sync();
    EXPECT_TRUE(waitFor([&] { return !session.windowManagerRuns(); }));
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
