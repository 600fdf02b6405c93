// SPDX-License-Identifier: MIT
// The running program under a soak and a flood: thousands of hot keys on a terminal, a held
// snap key, thousands of windows coming and going, two thousand mapped at once. It keeps
// answering, and what it holds (memory, descriptors, threads) stays flat.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <dirent.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/desktop_test.h"
#include "support/program.h"
#include "support/tray_icons.h"

namespace mavelorn::desktop {
namespace {

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// What the program holds at one moment.
struct Held {
    long rssKiB = 0;
    int descriptors = 0;
    int threads = 0;
};

Held heldBy(pid_t pid) {
    Held h;
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmRSS:", 0) == 0) h.rssKiB = std::atol(line.c_str() + 6);
        if (line.rfind("Threads:", 0) == 0) h.threads = std::atoi(line.c_str() + 8);
    }
    if (DIR* d = ::opendir(("/proc/" + std::to_string(pid) + "/fd").c_str())) {
        while (const dirent* e = ::readdir(d))
            if (e->d_name[0] != '.') ++h.descriptors;
        ::closedir(d);
    }
    return h;
}

// A status request on the running copy's socket, as a script sends it: the milliseconds until
// its answer, or absent when none came within the bound.
std::optional<double> statusAnswer(const std::string& socketPath, double boundMs) {
    const auto start = Clock::now();
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return std::nullopt;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
    std::optional<double> answered;
    const std::string request = "{\"command\":\"status\"}\n";
    if (::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::write(s, request.data(), request.size()) == ssize_t(request.size())) {
        std::string got;
        while (got.find('\n') == std::string::npos) {
            const double left = boundMs - msSince(start);
            pollfd p{s, POLLIN, 0};
            if (left <= 0 || ::poll(&p, 1, int(left) + 1) <= 0) break;
            char buf[512];
            const ssize_t n = ::read(s, buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, std::size_t(n));
        }
        if (got.find("\"ok\":true") != std::string::npos) answered = msSince(start);
    }
    ::close(s);
    return answered;
}

// No backend of the test's own beside the program: its connection, unread while the test asks
// and types, would fill the X server's buffer for it and slow the whole desktop.
class Soak : public ::testing::Test {
protected:
    VirtualDesktop& desktop() { return currentDesktop(); }
    XSession& x() { return currentDesktop().x(); }
    bool waitFor(const std::function<bool()>& done, double timeout) { return x().waitFor(done, timeout); }

    void SetUp() override {
        static int n = 0;
        program = std::make_unique<Program>(desktop(), desktop().folder() + "/soak-" + std::to_string(++n));
        program->returningUser();
        running = program->start();
        ASSERT_TRUE(running);
        ASSERT_TRUE(waitFor([&] { return trayIcons(x(), "Mavelorn").size() == 1; }, 30)) << program->log();
        // What an answer costs this machine now, from a copy with nothing else to do.
        std::vector<double> idle;
        for (int i = 0; i < 7; ++i)
            if (auto a = statusAnswer(program->socketPath(), 5000)) idle.push_back(*a);
        ASSERT_FALSE(idle.empty()) << program->log();
        std::sort(idle.begin(), idle.end());
        idleMs = idle[idle.size() / 2];
    }
    void TearDown() override {
        if (running) running->stop();
        terminal.reset();
    }

    // The program's own delay in answering a status: the answer's time beyond what an idle copy
    // took. A machine-wide stall (another process on the same cores) passes; a deaf program does
    // not: one that is over the bound is asked once more at once, and that answer decides.
    void expectAnswersWithin(double boundMs, const std::string& when) {
        auto delay = [&]() -> double {
            const auto a = statusAnswer(program->socketPath(), boundMs + idleMs + 5000);
            return a ? *a - idleMs : 1e9;
        };
        double d = delay();
        if (d > boundMs) d = std::min(d, delay());
        worstMs = std::max(worstMs, d);
        ++asked;
        EXPECT_LE(d, boundMs) << when << ": status took " << d + idleMs << " ms (an idle copy " << idleMs << " ms)";
    }

    // After the warm-up, memory, descriptors and threads stay within 10 % of what they were.
    void expectFlat(const Held& base, const std::vector<Held>& later, const std::string& what) {
        Held most = base;
        for (const Held& h : later) {
            most.rssKiB = std::max(most.rssKiB, h.rssKiB);
            most.descriptors = std::max(most.descriptors, h.descriptors);
            most.threads = std::max(most.threads, h.threads);
        }
        std::printf(
            "%s: RSS %ld -> at most %ld KiB, descriptors %d -> %d, threads %d -> %d; status at most %.1f ms "
            "beyond an idle copy's %.1f ms (%d asked)\n",
            what.c_str(), base.rssKiB, most.rssKiB, base.descriptors, most.descriptors, base.threads, most.threads,
            worstMs, idleMs, asked);
        EXPECT_LE(double(most.rssKiB), 1.1 * double(base.rssKiB)) << what;
        EXPECT_LE(double(most.descriptors), 1.1 * double(base.descriptors) + 1) << what;
        EXPECT_LE(double(most.threads), 1.1 * double(base.threads)) << what;
    }

    pid_t pid() const { return running->pid(); }

    // An xterm with the focus: the terminal whose size steps are a snap's hardest case.
    Client& focusedTerminal() {
        terminal = desktop().launch({"xterm", "-geometry", "80x24+300+200"});
        EXPECT_TRUE(terminal) << desktop().logs();
        if (!terminal) throw std::runtime_error("no xterm");
        x().activate(terminal->window);
        EXPECT_TRUE(waitFor([&] { return x().activeWindow() == terminal->window; }, 10));
        return *terminal;
    }

    std::unique_ptr<Program> program;
    std::optional<Process> running;
    std::optional<Client> terminal;
    double idleMs = 0, worstMs = 0;
    int asked = 0;
};

// XTEST input on a connection of the test's own, sent without a round trip per event.
class FastKeys {
public:
    explicit FastKeys(XSession& x) : x_(x) {}
    void press(std::uint32_t keysym) { fake(XCB_KEY_PRESS, x_.keycode(keysym)); }
    void release(std::uint32_t keysym) { fake(XCB_KEY_RELEASE, x_.keycode(keysym)); }
    void tap(xcb_keycode_t key) {
        fake(XCB_KEY_PRESS, key);
        fake(XCB_KEY_RELEASE, key);
    }
    // The server has taken everything sent.
    void sync() { x_.sync(); }

private:
    void fake(std::uint8_t type, xcb_keycode_t key) {
        xcb_test_fake_input(x_.raw(), type, key, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    }
    XSession& x_;
};

TEST_F(Soak, TwentyThousandHotKeysOnATerminalLeaveItAnsweringWithNothingGrown) {
    Client& term = focusedTerminal();
    const Box start = *x().outerBox(term.window);
    FastKeys keys(x());
    const xcb_keycode_t left = x().keycode(Keysym::left), right = x().keycode(Keysym::right);
    keys.press(Keysym::control);
    keys.press(Keysym::alt);
    constexpr int total = 20000, batch = 500, warmUp = 2000;
    std::optional<Held> base;
    std::vector<Held> later;
    for (int sent = 0; sent < total;) {
        for (int i = 0; i < batch; ++i, ++sent) keys.tap(sent % 2 ? right : left);
        keys.sync();
        // Asked while the presses are still being worked off.
        expectAnswersWithin(100, "after " + std::to_string(sent) + " hot keys");
        if (sent == warmUp)
            base = heldBy(pid());
        else if (sent > warmUp)
            later.push_back(heldBy(pid()));
    }
    keys.release(Keysym::alt);
    keys.release(Keysym::control);
    keys.sync();
    // The last press wins: the terminal ends in the right half.
    EXPECT_TRUE(waitFor(
        [&] {
            const auto b = x().outerBox(term.window);
            return b && *b != start && b->x >= 700;
        },
        60))
        << "the terminal is at " << x().outerBox(term.window).value_or(Box{});
    expectAnswersWithin(100, "after the last hot key");
    later.push_back(heldBy(pid()));
    ASSERT_TRUE(base);
    expectFlat(*base, later, "20,000 hot keys on an xterm");
}

TEST_F(Soak, HoldingASnapKeyOnATerminalWithKeyRepeatLeavesItAnswering) {
    Client& term = focusedTerminal();
    const Box start = *x().outerBox(term.window);
    // Ctrl+Alt+1 held for two seconds: the server repeats the key, 25 presses a second.
    FastKeys keys(x());
    keys.press(Keysym::control);
    keys.press(Keysym::alt);
    keys.press('1');
    keys.sync();
    const auto held = Clock::now();
    while (msSince(held) < 2000) expectAnswersWithin(100, "while Ctrl+Alt+1 is held");
    keys.release('1');
    keys.release(Keysym::alt);
    keys.release(Keysym::control);
    keys.sync();
    expectAnswersWithin(100, "once Ctrl+Alt+1 is let go");
    EXPECT_TRUE(waitFor([&] { return x().outerBox(term.window) != start; }, 10)) << "the terminal was never snapped";
    std::printf("holding Ctrl+Alt+1 for 2 s: status at most %.1f ms beyond an idle copy's %.1f ms (%d asked)\n",
                worstMs, idleMs, asked);
}

// Windows of one client of the test's own, each as an application's: a class, a title, a pid.
class WindowFlood {
public:
    explicit WindowFlood(const std::string& display) : c_(xcb_connect(display.c_str(), nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        const char* name = "_NET_WM_PID";
        auto* r = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, std::uint16_t(std::strlen(name)), name), nullptr);
        pidAtom_ = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
    }
    ~WindowFlood() { xcb_disconnect(c_); }
    bool ok() const { return !xcb_connection_has_error(c_); }

    // Maps n windows in one burst.
    void map(int n) {
        const std::uint32_t pid = std::uint32_t(::getpid());
        for (int i = 0; i < n; ++i) {
            const xcb_window_t w = xcb_generate_id(c_);
            xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, root_, std::int16_t(20 + (i * 7) % 900),
                              std::int16_t(60 + (i * 11) % 500), 200, 120, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                              XCB_COPY_FROM_PARENT, 0, nullptr);
            const char cls[] = "soak\0MavelornSoak";
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof cls, cls);
            const std::string title = "soak " + std::to_string(++made_);
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                                std::uint32_t(title.size()), title.data());
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, pidAtom_, XCB_ATOM_CARDINAL, 32, 1, &pid);
            xcb_map_window(c_, w);
            windows_.push_back(w);
        }
        xcb_flush(c_);
    }
    void destroyAll() {
        for (xcb_window_t w : windows_) xcb_destroy_window(c_, w);
        windows_.clear();
        xcb_flush(c_);
    }

private:
    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
    xcb_atom_t pidAtom_ = XCB_ATOM_NONE;
    std::vector<xcb_window_t> windows_;
    int made_ = 0;
};

TEST_F(Soak, FiveThousandWindowsComeAndGoAndNothingGrows) {
    WindowFlood flood(desktop().display());
    ASSERT_TRUE(flood.ok());
    const std::size_t others = x().clientList().size();
    constexpr int rounds = 50, perRound = 100, warmUp = 5;
    std::optional<Held> base;
    std::vector<Held> later;
    for (int round = 0; round < rounds; ++round) {
        flood.map(perRound);
        expectAnswersWithin(100, "while 100 windows come, round " + std::to_string(round));
        ASSERT_TRUE(waitFor([&] { return x().clientList().size() >= others + perRound; }, 60))
            << "round " << round << desktop().logs();
        flood.destroyAll();
        expectAnswersWithin(100, "while they go, round " + std::to_string(round));
        ASSERT_TRUE(waitFor([&] { return x().clientList().size() <= others; }, 60)) << "round " << round;
        if (round + 1 == warmUp)
            base = heldBy(pid());
        else if (round + 1 > warmUp)
            later.push_back(heldBy(pid()));
    }
    expectAnswersWithin(100, "after 5,000 windows came and went");
    ASSERT_TRUE(base);
    expectFlat(*base, later, "5,000 windows created and destroyed");
}

TEST_F(Soak, TwoThousandWindowsMappedAtOnceLeaveItAnsweringWithinASecond) {
    WindowFlood flood(desktop().display());
    ASSERT_TRUE(flood.ok());
    const std::size_t others = x().clientList().size();
    flood.map(2000);
    const auto start = Clock::now();
    // Asked over and over while the window manager takes them in, and until the client list
    // holds them all.
    bool all = false;
    while (!all && msSince(start) < 300000) {
        expectAnswersWithin(1000, "while 2,000 windows come");
        all = x().clientList().size() >= others + 2000;
    }
    EXPECT_TRUE(all) << "the window manager did not take the windows in" << desktop().logs();
    expectAnswersWithin(1000, "once they are all there");
    const double came = msSince(start);
    flood.destroyAll();
    const auto gone = Clock::now();
    while (x().clientList().size() > others && msSince(gone) < 300000)
        expectAnswersWithin(1000, "while 2,000 windows go");
    expectAnswersWithin(1000, "once they are gone");
    std::printf(
        "2,000 windows mapped at once: all managed after %.0f ms, gone after %.0f ms more; status at most "
        "%.1f ms beyond an idle copy's %.1f ms (%d asked)\n",
        came, msSince(gone), worstMs, idleMs, asked);
}

}  // namespace
}  // namespace mavelorn::desktop
