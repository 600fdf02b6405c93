// SPDX-License-Identifier: MIT
// One copy per user: the lock, the reopen request over the socket, who may ask, where it all lives.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cstring>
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

TEST_F(SingleInstanceTest, AFolderWithoutRoomForALockSkipsTheTest) {
    SingleInstance nowhere(folder + "/missing");
    EXPECT_EQ(nowhere.claim(), SingleInstance::Claim::unavailable);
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
    r = ask(std::string(5000, '{'));
    EXPECT_EQ(r.kind, SingleInstance::Reply::Kind::answered);
    EXPECT_NE(r.line.find(R"("error":"BadRequest")"), std::string::npos) << r.line;
    // The handler saw the one request of the right size, trimmed; reopening is not its business.
    r = ask("reopen");
    EXPECT_EQ(r.line, "ok");
    EXPECT_EQ(heard, std::vector<std::string>{R"({"command":"status"})"});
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

// Where the lock and the socket live, for the states a runtime folder can be in.
struct FolderCase {
    std::string name;
    std::function<std::optional<std::string>(const std::string& root)> xdg;  // absent: unset
    std::function<void(const std::string& fallback)> prepareFallback;
    enum { xdgFolder, fallbackFolder, none } expected;
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class RuntimeFolder : public ::testing::TestWithParam<FolderCase> {};

std::string makeFolder(const std::string& path, mode_t mode) {
    ::mkdir(path.c_str(), mode);
    ::chmod(path.c_str(), mode);
    return path;
}

TEST_P(RuntimeFolder, IsTheSessionsOwnOrAPrivateOneInTheSharedParent) {
    const FolderCase& c = GetParam();
    QTemporaryDir tmp;
    const std::string root = tmp.path().toStdString();
    const std::string shared = makeFolder(root + "/tmp", 01777);
    const std::string fallback = shared + "/mavelorn-" + std::to_string(::geteuid());
    const auto xdg = c.xdg(root);
    if (c.prepareFallback) c.prepareFallback(fallback);

    std::string error;
    const auto folder = SingleInstance::runtimeFolder(xdg ? xdg->c_str() : nullptr, shared, &error);
    switch (c.expected) {
        case FolderCase::xdgFolder:
            EXPECT_EQ(folder, xdg);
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
            EXPECT_NE(error.find(fallback), std::string::npos) << error;
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, RuntimeFolder,
    ::testing::Values(
        FolderCase{"PrivateSessionFolder", [](const std::string& r) { return makeFolder(r + "/run", 0700); }, nullptr,
                   FolderCase::xdgFolder},
        FolderCase{"Unset", [](const std::string&) { return std::nullopt; }, nullptr, FolderCase::fallbackFolder},
        FolderCase{"RelativePath",
                   [](const std::string& r) {
                       makeFolder(r + "/run", 0700);
                       return std::optional<std::string>("run");
                   },
                   nullptr, FolderCase::fallbackFolder},
        FolderCase{"OpenToOthers", [](const std::string& r) { return makeFolder(r + "/run", 0755); }, nullptr,
                   FolderCase::fallbackFolder},
        FolderCase{"Missing", [](const std::string& r) { return std::optional<std::string>(r + "/gone"); }, nullptr,
                   FolderCase::fallbackFolder},
        FolderCase{"FallbackLeftByAnotherUserAsALink", [](const std::string&) { return std::nullopt; },
                   [](const std::string& f) { ::symlink("/", f.c_str()); }, FolderCase::none},
        FolderCase{"FallbackOpenToOthers", [](const std::string&) { return std::nullopt; },
                   [](const std::string& f) { makeFolder(f, 0777); }, FolderCase::none},
        FolderCase{"FallbackOfAnotherUser", [](const std::string&) { return std::nullopt; },
                   [](const std::string& f) {
                       makeFolder(f, 0700);
                       if (::chown(f.c_str(), 65534, 65534) != 0) {
                           // Not root: a folder of someone else cannot be made; a file stands in.
                           ::rmdir(f.c_str());
                           ::close(::open(f.c_str(), O_CREAT | O_WRONLY, 0600));
                       }
                   },
                   FolderCase::none}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace mavelorn
