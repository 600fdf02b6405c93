// SPDX-License-Identifier: MIT
// One copy per user: the lock, the reopen request over the socket, who may ask, where it all lives.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <future>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/single_instance.h"

extern char** environ;

namespace mavelorn {
namespace {

// The result of work on another thread, with this thread's events handled meanwhile (the
// running copy answers from its event loop); absent after ten seconds.
template <typename T>
std::optional<T> await(std::future<T>& f) {
    QDeadlineTimer deadline(10000);
    while (f.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        if (deadline.hasExpired()) return std::nullopt;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return f.get();
}

class SingleInstanceTest : public ::testing::Test {
protected:
    SingleInstanceTest() {
        ::chmod(dir.path().toLocal8Bit().constData(), 0700);
        folder = dir.path().toStdString();
    }
    // A later start, from another thread, as the blocking client of a second process would run.
    std::future<SingleInstance::Claim> startAnother() {
        return std::async(std::launch::async, [f = folder] { return SingleInstance(f).claim(); });
    }

    QTemporaryDir dir;
    std::string folder;
};

TEST_F(SingleInstanceTest, ALaterStartAsksTheRunningCopyToShowSettingsAndGivesWay) {
    SingleInstance first(folder);
    QSignalSpy reopen(&first, &SingleInstance::reopenRequested);
    ASSERT_EQ(first.claim(), SingleInstance::Claim::first);
    for (int round = 0; round < 2; ++round) {
        auto later = startAnother();
        EXPECT_EQ(await(later), SingleInstance::Claim::duplicate);
    }
    EXPECT_EQ(reopen.count(), 2);
}

TEST_F(SingleInstanceTest, TheLockGoesWithTheCopyAndStaleSocketsAreReplaced) {
    {
        SingleInstance first(folder);
        ASSERT_EQ(first.claim(), SingleInstance::Claim::first);
    }
    // A copy that crashed leaves its socket file behind.
    ::close(::open((folder + "/mavelorn.socket").c_str(), O_CREAT | O_WRONLY, 0600));
    SingleInstance next(folder);
    QSignalSpy reopen(&next, &SingleInstance::reopenRequested);
    ASSERT_EQ(next.claim(), SingleInstance::Claim::first);
    auto later = startAnother();
    EXPECT_EQ(await(later), SingleInstance::Claim::duplicate);
    EXPECT_EQ(reopen.count(), 1);
}

TEST_F(SingleInstanceTest, ProgramsStartedByTheCopyDoNotKeepItsLock) {
    auto first = std::make_unique<SingleInstance>(folder);
    ASSERT_EQ(first->claim(), SingleInstance::Claim::first);
    // As a browser opened for a link would outlive the program. It says when it runs, so the
    // start is over (descriptors closed on exec are closed only once the new program is in place).
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ready[1], 1);
    posix_spawn_file_actions_addclose(&actions, ready[0]);
    pid_t child = 0;
    char sh[] = "/bin/sh", dashC[] = "-c", script[] = "echo started; exec sleep 30";
    char* argv[] = {sh, dashC, script, nullptr};
    ASSERT_EQ(::posix_spawn(&child, sh, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ready[1]);
    pollfd p{ready[0], POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 10000), 1);
    ::close(ready[0]);

    first.reset();
    SingleInstance next(folder);
    EXPECT_EQ(next.claim(), SingleInstance::Claim::first);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

TEST_F(SingleInstanceTest, AFolderWithoutRoomForALockSaysWhy) {
    SingleInstance nowhere(folder + "/missing");
    EXPECT_EQ(nowhere.claim(), SingleInstance::Claim::unavailable);
    EXPECT_NE(nowhere.problem().find(folder + "/missing/mavelorn.lock"), std::string::npos) << nowhere.problem();
}

TEST_F(SingleInstanceTest, ACopyThatHoldsTheLockButDoesNotAnswerIsToldApart) {
    // The lock of a copy stopped before it listens (or stuck since).
    const int held = ::open((folder + "/mavelorn.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(SingleInstance(folder).claim(0.2), SingleInstance::Claim::unanswered);
    ::close(held);
}

// Sends the request as another user would, with plain socket calls; the answer read back, if any.
std::string askAs(uid_t uid, const std::string& socketPath) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return "pipe failed";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        if (::setgid(uid) != 0 || ::setuid(uid) != 0) _exit(2);
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
        std::string answer = "no connection";
        if (::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
            answer.clear();
            if (::write(s, "reopen\n", 7) == 7) {
                char buf[16];
                ssize_t n;
                while ((n = ::read(s, buf, sizeof buf)) > 0) answer.append(buf, static_cast<std::size_t>(n));
            }
        }
        if (::write(pipeFds[1], answer.data(), answer.size()) < 0) _exit(3);
        _exit(0);
    }
    ::close(pipeFds[1]);
    std::string out;
    char buf[64];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    ::waitpid(pid, nullptr, 0);
    return out;
}

TEST_F(SingleInstanceTest, OnlyTheSameUserIsAnswered) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to ask as another user";
    // Everything opened up, so only the check of the peer's user stands in the way.
    ::chmod(folder.c_str(), 0777);
    SingleInstance first(folder);
    QSignalSpy reopen(&first, &SingleInstance::reopenRequested);
    ASSERT_EQ(first.claim(), SingleInstance::Claim::first);
    ::chmod(first.socketPath().c_str(), 0777);

    auto stranger = std::async(std::launch::async, [&] { return askAs(65534, first.socketPath()); });
    EXPECT_EQ(await(stranger), std::string());  // connected, cut off unanswered
    EXPECT_EQ(reopen.count(), 0);

    auto owner = std::async(std::launch::async, [&] { return askAs(::geteuid(), first.socketPath()); });
    EXPECT_EQ(await(owner), std::string("ok\n"));
    EXPECT_EQ(reopen.count(), 1);
}

TEST_F(SingleInstanceTest, CommandLinesGoToTheHandlerAndAnythingElseGetsAnErrorAnswer) {
    SingleInstance first(folder);
    ASSERT_EQ(first.claim(), SingleInstance::Claim::first);
    const std::string path = first.socketPath();
    auto ask = [&](const std::string& line) {
        auto reply = std::async(std::launch::async, [&] { return SingleInstance::ask(path, line, 10); });
        return await(reply).value_or(SingleInstance::Reply{});
    };
    // Without a handler the copy still answers, with an error.
    auto r = ask(R"({"command":"status"})");
    ASSERT_EQ(r.kind, SingleInstance::Reply::Kind::answered);
    EXPECT_NE(r.line.find(R"("error":"UnknownCommand")"), std::string::npos) << r.line;

    std::vector<std::string> heard;
    first.commands = [&](const std::string& line) {
        heard.push_back(line);
        return std::string(R"({"ok":true})");
    };
    r = ask(R"(  {"command":"status"}  )");
    EXPECT_EQ(r.kind, SingleInstance::Reply::Kind::answered);
    EXPECT_EQ(r.line, R"({"ok":true})");
    // The bound counts the newline: 4,095 bytes and the newline are a request, one byte more is not.
    const std::string longest = R"({"command":")" + std::string(4095 - 14, 'x') + R"("})";
    ASSERT_EQ(longest.size() + 1, 4096u);
    r = ask(longest);
    EXPECT_EQ(r.line, R"({"ok":true})");
    for (const std::string& tooLong : {longest + " ", std::string(5000, '{')}) {
        r = ask(tooLong);
        EXPECT_EQ(r.kind, SingleInstance::Reply::Kind::answered);
        EXPECT_NE(r.line.find(R"("error":"BadRequest")"), std::string::npos) << r.line;
    }
    // The handler saw the requests of the right size, trimmed; reopening is not its business.
    r = ask("reopen");
    EXPECT_EQ(r.line, "ok");
    EXPECT_EQ(heard, (std::vector<std::string>{R"({"command":"status"})", longest}));
}

TEST_F(SingleInstanceTest, AskingTellsNoCopyFromACopyThatDoesNotAnswer) {
    EXPECT_EQ(SingleInstance::ask(folder + "/nobody.socket", "x", 10).kind, SingleInstance::Reply::Kind::noCopy);

    const auto listening = [&](const std::string& name) {
        const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, (folder + "/" + name).c_str(), sizeof addr.sun_path - 1);
        EXPECT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        EXPECT_EQ(::listen(s, 4), 0);
        return s;
    };
    // A socket that takes connections and never reads them, as a copy stuck in a long wait.
    const int stuck = listening("stuck.socket");
    EXPECT_EQ(SingleInstance::ask(folder + "/stuck.socket", "x", 0.2).kind, SingleInstance::Reply::Kind::noAnswer);
    ::close(stuck);

    // One that hangs up unanswered, as an older copy does with a request it does not know.
    const int older = listening("older.socket");
    auto hangUp = std::async(std::launch::async, [older] {
        const int peer = ::accept(older, nullptr, nullptr);
        char buf[64];
        [[maybe_unused]] const ssize_t n = ::read(peer, buf, sizeof buf);
        ::close(peer);
    });
    EXPECT_EQ(SingleInstance::ask(folder + "/older.socket", R"({"command":"status"})", 10).kind,
              SingleInstance::Reply::Kind::noAnswer);
    hangUp.wait();
    ::close(older);
}

// A connection made with plain calls, as a script would, left open as long as the test wants.
int connectTo(const std::string& socketPath) {
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
    if (::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

// Whether the copy closed the connection: its end reads as the end of the stream.
bool closedByCopy(int fd) {
    char c;
    return ::recv(fd, &c, 1, MSG_DONTWAIT) == 0;
}

// Handles this thread's events until the condition holds; false after ten seconds.
bool eventsUntil(const std::function<bool()>& condition) {
    QDeadlineTimer deadline(10000);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

TEST_F(SingleInstanceTest, ManyHeldConnectionsCostTheOldestIdleOnesAndTheCopyStillAnswers) {
    SingleInstance first(folder);
    ASSERT_EQ(first.claim(), SingleInstance::Claim::first);
    first.commands = [](const std::string&) { return std::string(R"({"ok":true})"); };
    const std::size_t held = 3 * SingleInstance::maxPeers;
    std::vector<int> peers;
    for (std::size_t i = 0; i < held; ++i) {
        peers.push_back(connectTo(first.socketPath()));
        ASSERT_GE(peers.back(), 0) << i;
    }
    // All were taken, and the copy keeps no more than its bound.
    ASSERT_TRUE(eventsUntil([&] {
        return std::count_if(peers.begin(), peers.end(), closedByCopy) ==
               static_cast<long>(held - SingleInstance::maxPeers);
    }));
    EXPECT_EQ(first.peerCount(), SingleInstance::maxPeers);

    auto status = std::async(std::launch::async,
                             [&] { return SingleInstance::ask(first.socketPath(), R"({"command":"status"})", 10); });
    const auto r = await(status);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->kind, SingleInstance::Reply::Kind::answered);
    // The oldest went first: the newest ones are still open.
    for (std::size_t i = 0; i < held; ++i) {
        const bool newest = i > held - SingleInstance::maxPeers;
        EXPECT_EQ(closedByCopy(peers[i]), !newest) << i;
    }
    for (int fd : peers) ::close(fd);
    EXPECT_TRUE(eventsUntil([&] { return first.peerCount() == 0; }));
}

// The highest descriptor open now.
int highestOpenDescriptor() {
    int highest = 2;
    if (DIR* d = ::opendir("/proc/self/fd")) {
        while (const dirent* e = ::readdir(d)) highest = std::max(highest, std::atoi(e->d_name));
        ::closedir(d);
    }
    return highest;
}

TEST_F(SingleInstanceTest, WithoutDescriptorsTheListenerRestsAndAnswersOnceThereAreSome) {
    SingleInstance first(folder);
    QSignalSpy reopen(&first, &SingleInstance::reopenRequested);
    ASSERT_EQ(first.claim(), SingleInstance::Claim::first);
    // Asked while descriptors are left: UBSan's check of a call needs one the first time.
    EXPECT_FALSE(first.resting());
    // The client's socket is made while descriptors are left; it connects once none are.
    const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(client, 0);
    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    struct rlimit low = before;
    low.rlim_cur = static_cast<rlim_t>(highestOpenDescriptor() + 16);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> filler;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) filler.push_back(fd);
    ASSERT_EQ(errno, EMFILE);

    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, first.socketPath().c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::write(client, "reopen\n", 7), 7);
    // The accept fails; the listener stays, with its file, and rests instead of waking at once.
    EXPECT_TRUE(eventsUntil([&] { return first.resting(); }));
    EXPECT_TRUE(first.listening());
    struct stat st {};
    EXPECT_EQ(::lstat(first.socketPath().c_str(), &st), 0);

    for (int fd : filler) ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &before);
    std::string answer;
    EXPECT_TRUE(eventsUntil([&] {
        char buf[16];
        const ssize_t n = ::recv(client, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) answer.append(buf, static_cast<std::size_t>(n));
        return n == 0;
    }));
    EXPECT_EQ(answer, "ok\n");
    EXPECT_EQ(reopen.count(), 1);
    ::close(client);
}

TEST(DescriptorLimit, TheSoftLimitIsRaisedToTheHardOne) {
    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    struct rlimit low = before;
    low.rlim_cur = std::min<rlim_t>(before.rlim_max, 256);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    EXPECT_EQ(SingleInstance::raiseDescriptorLimit(), static_cast<long>(before.rlim_max));
    ::setrlimit(RLIMIT_NOFILE, &before);
}

// What happens to the files of the running copy while it runs.
struct LostCase {
    std::string name;
    std::function<void(const std::string& folder)> lose;
};

void PrintTo(const LostCase& c, std::ostream* os) { *os << c.name; }

class LostFiles : public SingleInstanceTest, public ::testing::WithParamInterface<LostCase> {};

TEST_P(LostFiles, AreMadeAgainSoTheCopyIsStillFoundAndStillTheOnlyOne) {
    SingleInstance first(folder);
    QSignalSpy reopen(&first, &SingleInstance::reopenRequested);
    ASSERT_EQ(first.claim(), SingleInstance::Claim::first);
    GetParam().lose(folder);
    // Made again by the copy as soon as it hears of it.
    ASSERT_TRUE(eventsUntil([&] {
        struct stat socket {
        }, lock{};
        return ::lstat(first.socketPath().c_str(), &socket) == 0 && S_ISSOCK(socket.st_mode) &&
               ::lstat(first.lockPath().c_str(), &lock) == 0;
    }));
    EXPECT_TRUE(first.listening());
    // A later start finds the lock taken and the copy at its socket, and gives way.
    auto later = startAnother();
    EXPECT_EQ(await(later), SingleInstance::Claim::duplicate);
    EXPECT_EQ(reopen.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, LostFiles,
                         ::testing::Values(LostCase{"SocketRemoved",
                                                    [](const std::string& f) {
                                                        ::unlink((f + "/mavelorn.socket").c_str());
                                                    }},
                                           LostCase{"SocketReplacedByAFile",
                                                    [](const std::string& f) {
                                                        const std::string tmp = f + "/intruder";
                                                        ::close(::open(tmp.c_str(), O_CREAT | O_WRONLY, 0600));
                                                        ::rename(tmp.c_str(), (f + "/mavelorn.socket").c_str());
                                                    }},
                                           LostCase{"SocketAndLockRemoved",
                                                    [](const std::string& f) {
                                                        ::unlink((f + "/mavelorn.socket").c_str());
                                                        ::unlink((f + "/mavelorn.lock").c_str());
                                                    }},
                                           LostCase{"FolderRemoved",
                                                    [](const std::string& f) {
                                                        ::unlink((f + "/mavelorn.socket").c_str());
                                                        ::unlink((f + "/mavelorn.lock").c_str());
                                                        ::rmdir(f.c_str());
                                                    }}),
                         [](const auto& info) { return info.param.name; });

// Where the lock and the socket live, for the states the places of a runtime folder can be in.
struct FolderCase {
    std::string name;
    std::function<std::optional<std::string>(const std::string& root)> xdg;  // absent: unset
    std::function<void(const std::string& session)> prepareSession;          // unset: it does not exist
    std::function<void(const std::string& fallback)> prepareFallback;
    enum { xdgFolder, sessionFolder, fallbackFolder, none } expected;
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class RuntimeFolder : public ::testing::TestWithParam<FolderCase> {};

std::string makeFolder(const std::string& path, mode_t mode) {
    ::mkdir(path.c_str(), mode);
    ::chmod(path.c_str(), mode);
    return path;
}

std::optional<std::string> unset(const std::string&) { return std::nullopt; }

// A folder of someone else: root gives it away; anyone else puts a file in its place.
void foreign(const std::string& path) {
    makeFolder(path, 0700);
    if (::chown(path.c_str(), 65534, 65534) != 0) {
        ::rmdir(path.c_str());
        ::close(::open(path.c_str(), O_CREAT | O_WRONLY, 0600));
    }
}

TEST_P(RuntimeFolder, IsTheSessionsOwnOrTheLoginManagersOrAPrivateOneInTheSharedParent) {
    const FolderCase& c = GetParam();
    QTemporaryDir tmp;
    const std::string root = tmp.path().toStdString();
    const std::string shared = makeFolder(root + "/tmp", 01777);
    const std::string sessionRoot = makeFolder(root + "/run-user", 0755);
    const std::string session = sessionRoot + "/" + std::to_string(::geteuid());
    const std::string fallback = shared + "/mavelorn-" + std::to_string(::geteuid());
    const auto xdg = c.xdg(root);
    if (c.prepareSession) c.prepareSession(session);
    if (c.prepareFallback) c.prepareFallback(fallback);

    std::string error;
    const SingleInstance::Places places{xdg ? xdg->c_str() : nullptr, sessionRoot, shared};
    EXPECT_EQ(SingleInstance::sharedFolder(places), fallback);
    const auto folder = SingleInstance::runtimeFolder(places, &error);
    switch (c.expected) {
        case FolderCase::xdgFolder:
            EXPECT_EQ(folder, xdg);
            break;
        case FolderCase::sessionFolder:
            EXPECT_EQ(folder, session);
            break;
        case FolderCase::fallbackFolder: {
            EXPECT_EQ(folder, fallback);
            struct stat st {};
            ASSERT_EQ(::lstat(fallback.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0700u);
            break;
        }
        case FolderCase::none:
            EXPECT_EQ(folder, std::nullopt);
            // Every place is named with the reason it was passed over.
            EXPECT_NE(error.find("XDG_RUNTIME_DIR"), std::string::npos) << error;
            EXPECT_NE(error.find(session), std::string::npos) << error;
            EXPECT_NE(error.find(fallback), std::string::npos) << error;
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, RuntimeFolder,
    ::testing::Values(
        FolderCase{"PrivateSessionFolder", [](const std::string& r) { return makeFolder(r + "/run", 0700); }, nullptr,
                   nullptr, FolderCase::xdgFolder},
        FolderCase{"Unset", unset, nullptr, nullptr, FolderCase::fallbackFolder},
        FolderCase{"UnsetWithTheLoginManagersFolder", unset, [](const std::string& s) { makeFolder(s, 0700); }, nullptr,
                   FolderCase::sessionFolder},
        FolderCase{"TheLoginManagersFolderOpenToOthers", unset, [](const std::string& s) { makeFolder(s, 0755); },
                   nullptr, FolderCase::fallbackFolder},
        FolderCase{"TheLoginManagersFolderALink", unset, [](const std::string& s) { ::symlink("/", s.c_str()); },
                   nullptr, FolderCase::fallbackFolder},
        FolderCase{"RelativePath",
                   [](const std::string& r) {
                       makeFolder(r + "/run", 0700);
                       return std::optional<std::string>("run");
                   },
                   nullptr, nullptr, FolderCase::fallbackFolder},
        FolderCase{"OpenToOthers", [](const std::string& r) { return makeFolder(r + "/run", 0755); }, nullptr, nullptr,
                   FolderCase::fallbackFolder},
        FolderCase{"Missing", [](const std::string& r) { return std::optional<std::string>(r + "/gone"); }, nullptr,
                   nullptr, FolderCase::fallbackFolder},
        FolderCase{"TooLongForASocket",
                   [](const std::string& r) { return makeFolder(r + "/" + std::string(120, 'r'), 0700); }, nullptr,
                   nullptr, FolderCase::fallbackFolder},
        FolderCase{"FallbackLeftByAnotherUserAsALink", unset, nullptr,
                   [](const std::string& f) { ::symlink("/", f.c_str()); }, FolderCase::none},
        FolderCase{"FallbackOpenToOthers", unset, nullptr, [](const std::string& f) { makeFolder(f, 0777); },
                   FolderCase::none},
        FolderCase{"FallbackOfAnotherUser", unset, nullptr, foreign, FolderCase::none},
        FolderCase{"FallbackOfAnotherUserButTheLoginManagersFolder", unset,
                   [](const std::string& s) { makeFolder(s, 0700); }, foreign, FolderCase::sessionFolder}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace mavelorn
