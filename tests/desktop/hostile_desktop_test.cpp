// SPDX-License-Identifier: MIT
// The running program against what a hostile user or a broken client does: thousands of held
// connections, a descriptor limit reached, a runtime folder planted by another user, a window
// class that is no UTF-8, a stopped X server. It keeps answering, or says why it cannot.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/config.h"
#include "model/presets.h"
#include "model/settings.h"
#include "placement/geo.h"
#include "support/desktop_test.h"
#include "support/program.h"
#include "support/temp_folder.h"
#include "support/tray_icons.h"

namespace mavelorn::desktop {
namespace {

constexpr const char* programClass = "Mavelorn";
constexpr const char* settingsTitle = "Mavelorn Settings";
const Rect usableArea{0, 25, 1440, 875};

// The descriptors a process holds now.
int descriptorsOf(pid_t pid) {
    int n = 0;
    if (DIR* d = ::opendir(("/proc/" + std::to_string(pid) + "/fd").c_str())) {
        while (const dirent* e = ::readdir(d))
            if (e->d_name[0] != '.') ++n;
        ::closedir(d);
    }
    return n;
}

// A connection to the socket made as a script makes it, and then left open; -1 when none.
int connectTo(const std::string& socketPath) {
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return -1;
    // A full backlog makes connect wait until the copy takes the connections before it.
    const timeval bound{10, 0};
    ::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
    if (::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

class HostileDesktop : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        static int n = 0;
        program = std::make_unique<Program>(desktop(), desktop().folder() + "/hostile-" + std::to_string(++n));
    }
    void TearDown() override {
        for (auto* p : {&second, &first})
            if (*p) (*p)->stop();
        for (int fd : held) ::close(fd);
        DesktopTest::TearDown();
    }

    // The copy runs once its icon is in the tray: by then it listens on its socket.
    void startFirst(const std::map<std::string, std::string>& extra = {},
                    const std::vector<std::string>& through = {}) {
        first = program->start(extra, through);
        ASSERT_TRUE(first);
        ASSERT_TRUE(waitFor([&] { return icons() == 1; }, 15)) << program->log() << desktop().logs();
    }
    std::size_t icons() { return trayIcons(x(), programClass).size(); }
    // Holds n connections to the running copy's socket.
    void hold(std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            const int fd = connectTo(program->socketPath());
            ASSERT_GE(fd, 0) << "connection " << i << ": " << std::strerror(errno);
            held.push_back(fd);
        }
    }
    void release() {
        for (int fd : held) ::close(fd);
        held.clear();
    }
    // status answers, within the command's own bound of 5 seconds.
    void expectStatusAnswers(const std::string& when) {
        const auto r = program->command({"status"});
        EXPECT_EQ(r.status, 0) << when << ": " << r.err << program->log();
        EXPECT_NE(r.out.find("Mavelorn " + Config::version() + " is running."), std::string::npos) << when << r.out;
    }

    std::unique_ptr<Program> program;
    std::optional<Process> first, second;
    std::vector<int> held;
};

TEST_F(HostileDesktop, TwoThousandHeldConnectionsNeitherSilenceNorLoseTheSocket) {
    // Room for the test's own end of each connection.
    struct rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    if (limit.rlim_max < 2200) GTEST_SKIP() << "the descriptor limit leaves no room for 2,000 connections";
    const rlimit raised{std::max<rlim_t>(limit.rlim_cur, 2200), limit.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &raised), 0);

    program->returningUser();
    startFirst();
    hold(2000);
    expectStatusAnswers("while 2,000 connections are held");
    // It keeps a bounded number of them, far below what it was offered.
    EXPECT_LT(descriptorsOf(first->pid()), 400);
    release();
    expectStatusAnswers("after they were closed");
    // A later start still finds the copy, which shows its settings.
    second = program->start();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->wait(15), 0) << program->log();
    EXPECT_TRUE(waitFor([&] { return shownWindows(x(), programClass, settingsTitle).size() == 1; }));
    EXPECT_EQ(icons(), 1u);
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

TEST_F(HostileDesktop, AtItsDescriptorLimitTheSocketStaysAndAnswers) {
    program->returningUser();
    // How many descriptors the copy needs of itself, then a limit that leaves room for only a
    // few connections beyond them, as the hard limit of a strict system might.
    startFirst();
    const int own = descriptorsOf(first->pid());
    first->stop();
    first.reset();
    ASSERT_TRUE(waitFor([&] { return icons() == 0; }));
    const std::string nofile = "--nofile=" + std::to_string(own + 12);
    startFirst({}, {"prlimit", nofile, "--"});

    hold(300);
    expectStatusAnswers("with more connections than descriptors");
    struct stat st {};
    EXPECT_EQ(::lstat(program->socketPath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    release();
    expectStatusAnswers("after they were closed");
    EXPECT_EQ(program->log().find("cannot listen"), std::string::npos) << program->log();
}

// A user of the system other than the test's, with X access, no bus and a home of its own
// (outside the desktop's folder, which only the test's user may enter), where its program lives.
class OtherUser {
public:
    explicit OtherUser(const VirtualDesktop& desktop) : uid_(200000 + static_cast<uid_t>(::getpid() % 50000)) {
        const std::string authority = home_.path() + "/Xauthority";
        std::ifstream in(desktop.xauthority(), std::ios::binary);
        std::ofstream(authority, std::ios::binary) << in.rdbuf();
        // The desktop's bus answers only the test's user.
        env_ = {{"HOME", home_.path()},
                {"XAUTHORITY", authority},
                {"XDG_RUNTIME_DIR", ""},
                {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home_.path() + "/no-bus"}};
    }
    ~OtherUser() {
        // What the program and Qt made for this user outside its home.
        std::system(
            ("rm -rf '" + sharedFolder() + "' '" + sessionFolder() + "' '/tmp/runtime-" + std::to_string(uid_) + "'")
                .c_str());
    }
    // The program's folders made as Program makes them, then given to the user.
    std::unique_ptr<Program> program(const VirtualDesktop& desktop) {
        auto p = std::make_unique<Program>(desktop, home_.path() + "/program");
        p->returningUser();
        const std::string id = std::to_string(uid_);
        std::system(("chown -R " + id + ":" + id + " '" + home_.path() + "'").c_str());
        return p;
    }
    uid_t uid() const { return uid_; }
    std::vector<std::string> through() const {
        const std::string id = std::to_string(uid_);
        return {"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups", "--"};
    }
    const std::map<std::string, std::string>& env() const { return env_; }
    std::string sharedFolder() const { return "/tmp/mavelorn-" + std::to_string(uid_); }
    std::string sessionFolder() const { return "/run/user/" + std::to_string(uid_); }

private:
    uid_t uid_;
    test::TempFolder home_{"other-user"};
    std::map<std::string, std::string> env_;
};

TEST_F(HostileDesktop, ARuntimeFolderPlantedByAnotherUserNeverLetsASecondCopyRunSilently) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the program as a user another one can plant for";
    OtherUser user(desktop());
    program = user.program(desktop());
    // Its shared folder made before its first start, by someone else (root here).
    ASSERT_EQ(::mkdir(user.sharedFolder().c_str(), 0700), 0) << user.sharedFolder() << ": " << std::strerror(errno);

    // With no other private folder the start stops and says why and what to do.
    auto refused = program->start(user.env(), user.through());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->wait(15), 1) << program->log();
    const std::string log = program->log();
    EXPECT_NE(log.find(user.sharedFolder() + " belongs to another user"), std::string::npos) << log;
    EXPECT_NE(log.find("Set XDG_RUNTIME_DIR to a folder of yours that only you can enter"), std::string::npos) << log;
    EXPECT_EQ(icons(), 0u);

    // The login manager's folder for the user is trusted instead: one copy, found by the next start
    // and by the commands.
    struct stat run {};
    if (::stat("/run/user", &run) != 0) GTEST_SKIP() << "no /run/user on this system";
    ASSERT_EQ(::mkdir(user.sessionFolder().c_str(), 0700), 0);
    ASSERT_EQ(::chown(user.sessionFolder().c_str(), user.uid(), user.uid()), 0);
    startFirst(user.env(), user.through());
    second = program->start(user.env(), user.through());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->wait(15), 0) << program->log();
    EXPECT_TRUE(waitFor([&] { return shownWindows(x(), programClass, settingsTitle).size() == 1; })) << program->log();
    EXPECT_EQ(icons(), 1u);
    const auto status = program->command({"status"}, user.env(), user.through());
    EXPECT_EQ(status.status, 0) << status.err;
    struct stat socket {};
    EXPECT_EQ(::lstat((user.sessionFolder() + "/mavelorn.socket").c_str(), &socket), 0);
    // The copies go before the folders they use.
    for (auto* p : {&second, &first})
        if (*p) (*p)->stop();
}

TEST_F(HostileDesktop, AWindowWhoseClassIsNoUTF8LeavesTheNextSettingSaved) {
    program->returningUser();
    startFirst();
    // Bytes that are no UTF-8 in both parts of WM_CLASS, as a broken client may set them.
    Client& broken = open(clientAt(200, 200, 600, 400).named("\xc0\x80").instanceNamed("\xff\xfe"));
    x().activate(broken.window);
    ASSERT_TRUE(waitFor([&] { return x().activeWindow() == broken.window; }));
    const auto snapped = program->command({"snap", "1"});
    ASSERT_EQ(snapped.status, 0) << snapped.err;
    const Rect zone1 = Geo::zoneFrame(Presets::all().front().zones[0], usableArea);
    EXPECT_TRUE(waitFor([&] { return frameOf(idOf(broken.window)) == zone1; }));

    // A setting changed afterwards reaches the disk, with the remembered application.
    const auto layout = program->command({"layout", "Halves"});
    ASSERT_EQ(layout.status, 0) << layout.err;
    const auto record = readSettings(program->settingsRecord());
    ASSERT_TRUE(record) << program->settingsRecord();
    EXPECT_EQ(record->zones, Presets::pad(Presets::all()[1].zones));
    EXPECT_EQ(record->appZones.count("\uFFFD\uFFFD"), 1u) << program->settingsRecord();
    EXPECT_EQ(program->log().find("cannot save"), std::string::npos) << program->log();
}

TEST_F(HostileDesktop, WhileTheXServerIsStoppedTheStatusStillAnswers) {
    program->returningUser();
    startFirst();
    expectStatusAnswers("before");
    const pid_t server = desktop().serverPid();
    ASSERT_GT(server, 0);
    ASSERT_EQ(::kill(server, SIGSTOP), 0);
    {
        // The server goes on whatever happens here; nothing below talks to it until then.
        struct Resume {
            pid_t pid;
            ~Resume() { ::kill(pid, SIGCONT); }
        } resume{server};
        for (int i = 0; i < 3; ++i) {
            const auto r = program->command({"status"});
            EXPECT_EQ(r.status, 0) << i << ": " << r.err;
            EXPECT_NE(r.out.find("Window manager: Openbox\n"), std::string::npos) << i << ": " << r.out;
        }
    }
    expectStatusAnswers("after the server went on");
}

}  // namespace
}  // namespace mavelorn::desktop
