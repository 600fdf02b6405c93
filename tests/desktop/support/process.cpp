// posix_spawn with its own process group, so stopping a child never touches anyone else.
#include "support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <utility>

extern char** environ;

namespace mavelorn::desktop {

namespace {

using Steady = std::chrono::steady_clock;

int msLeft(Steady::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

Steady::time_point after(double seconds) {
    return Steady::now() + std::chrono::milliseconds(static_cast<long>(std::ceil(seconds * 1000)));
}

}  // namespace

std::optional<Process> Process::start(const std::vector<std::string>& argv, const Options& o) {
    if (argv.empty()) return std::nullopt;
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        const auto eq = kv.find('=');
        if (eq != std::string::npos) env[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    for (const auto& [k, v] : o.env) env[k] = v;
    std::vector<std::string> envStrings;
    for (const auto& [k, v] : env) envStrings.push_back(k + "=" + v);
    std::vector<char*> envp, args;
    for (auto& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argCopy = argv;
    for (auto& s : argCopy) args.push_back(s.data());
    args.push_back(nullptr);

    int outPipe[2] = {-1, -1}, inPipe[2] = {-1, -1};
    if (o.pipeStdout && ::pipe2(outPipe, O_CLOEXEC) != 0) return std::nullopt;
    if (o.pipeStdin && ::pipe2(inPipe, O_CLOEXEC) != 0) return std::nullopt;

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    const std::string log = o.logFile.empty() ? "/dev/null" : o.logFile;
    if (o.pipeStdin)
        posix_spawn_file_actions_adddup2(&fa, inPipe[0], 0);
    else
        posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    if (o.pipeStdout)
        posix_spawn_file_actions_adddup2(&fa, outPipe[1], 1);
    else
        posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_addopen(&fa, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setpgroup(&attr, 0);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    const int rc = ::posix_spawnp(&pid, args[0], &fa, &attr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    if (o.pipeStdout) ::close(outPipe[1]);
    if (o.pipeStdin) ::close(inPipe[0]);
    if (rc != 0) {
        if (o.pipeStdout) ::close(outPipe[0]);
        if (o.pipeStdin) ::close(inPipe[1]);
        return std::nullopt;
    }
    Process p;
    p.pid_ = pid;
    p.pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    p.out_ = o.pipeStdout ? outPipe[0] : -1;
    p.in_ = o.pipeStdin ? inPipe[1] : -1;
    return p;
}

Process::Process(Process&& other) noexcept { *this = std::move(other); }

Process& Process::operator=(Process&& other) noexcept {
    if (this == &other) return *this;
    release();
    pid_ = std::exchange(other.pid_, -1);
    pidfd_ = std::exchange(other.pidfd_, -1);
    out_ = std::exchange(other.out_, -1);
    in_ = std::exchange(other.in_, -1);
    buffered_ = std::move(other.buffered_);
    status_ = other.status_;
    return *this;
}

Process::~Process() { release(); }

void Process::release() {
    if (pid_ > 0 && !status_) stop();
    for (int* fd : {&pidfd_, &out_, &in_})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    pid_ = -1;
}

bool Process::running() { return pid_ > 0 && !wait(0); }

std::optional<int> Process::wait(double timeout) {
    if (status_) return status_;
    if (pid_ <= 0) return std::nullopt;
    const auto deadline = after(timeout);
    for (;;) {
        int st = 0;
        const pid_t r = ::waitpid(pid_, &st, WNOHANG);
        if (r == pid_) {
            status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            return status_;
        }
        if (r < 0 && errno != EINTR) return std::nullopt;
        const int left = msLeft(deadline);
        if (left == 0) return std::nullopt;
        if (pidfd_ >= 0) {
            pollfd p{pidfd_, POLLIN, 0};
            ::poll(&p, 1, left);
        } else {
            // Kernels without pidfds: look again in a moment.
            ::poll(nullptr, 0, std::min(left, 10));
        }
    }
}

int Process::stop(double timeout) {
    if (status_) return *status_;
    if (pid_ <= 0) return -1;
    ::kill(-pid_, SIGTERM);  // its own group: the child and anything it started
    if (auto s = wait(timeout)) return *s;
    ::kill(-pid_, SIGKILL);
    return wait(timeout).value_or(-1);
}

std::optional<std::string> Process::readLine(double timeout) {
    if (out_ < 0) return std::nullopt;
    const auto deadline = after(timeout);
    for (;;) {
        if (auto nl = buffered_.find('\n'); nl != std::string::npos) {
            std::string line = buffered_.substr(0, nl);
            buffered_.erase(0, nl + 1);
            return line;
        }
        pollfd p{out_, POLLIN, 0};
        const int n = ::poll(&p, 1, msLeft(deadline));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        char buf[512];
        const ssize_t got = ::read(out_, buf, sizeof buf);
        if (got <= 0) return std::nullopt;
        buffered_.append(buf, static_cast<std::size_t>(got));
    }
}

void Process::closeStdin() {
    if (in_ >= 0) {
        ::close(in_);
        in_ = -1;
    }
}

}  // namespace mavelorn::desktop
