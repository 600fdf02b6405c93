// SPDX-License-Identifier: MIT
// Children in their own process groups, so stopping one never touches anyone else, and bound to
// the harness's life.
#include "support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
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

    // Looked up before the fork: the child does nothing that could lock or allocate.
    std::string path = argv[0];
    if (path.find('/') == std::string::npos) {
        const char* dirs = std::getenv("PATH");
        std::string all = dirs ? dirs : "/usr/bin:/bin";
        path.clear();
        for (std::size_t start = 0; start <= all.size();) {
            const std::size_t end = std::min(all.find(':', start), all.size());
            const std::string candidate = all.substr(start, end - start) + "/" + argv[0];
            if (::access(candidate.c_str(), X_OK) == 0) {
                path = candidate;
                break;
            }
            start = end + 1;
        }
        if (path.empty()) return std::nullopt;
    }
    const std::string log = o.logFile.empty() ? "/dev/null" : o.logFile;
    int failed[2];
    if (::pipe2(failed, O_CLOEXEC) != 0) return std::nullopt;

    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Its own group, so stopping it stops what it starts and nothing else; and it goes
        // when the harness goes, however the harness ends (a time-out's kill, a broken pipe).
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent) ::_exit(127);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        for (int sig : {SIGTERM, SIGINT, SIGPIPE, SIGHUP}) ::sigaction(sig, &dfl, nullptr);
        const int in = o.pipeStdin ? inPipe[0] : ::open("/dev/null", O_RDONLY);
        const int err = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        const int out = o.pipeStdout ? outPipe[1] : err;
        if (in < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(127);
        ::execve(path.c_str(), args.data(), envp.data());
        const int e = errno;
        if (::write(failed[1], &e, sizeof e) < 0) ::_exit(127);
        ::_exit(127);
    }
    ::close(failed[1]);
    if (o.pipeStdout) ::close(outPipe[1]);
    if (o.pipeStdin) ::close(inPipe[0]);
    // The pipe closes at the exec; an errno in it means the exec failed.
    int e = 0;
    const bool execFailed = pid > 0 && ::read(failed[0], &e, sizeof e) == static_cast<ssize_t>(sizeof e);
    ::close(failed[0]);
    if (pid < 0 || execFailed) {
        if (pid > 0) ::waitpid(pid, nullptr, 0);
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

bool Process::writeLine(const std::string& line) {
    if (in_ < 0) return false;
    const std::string data = line + "\n";
    for (std::size_t at = 0; at < data.size();) {
        const ssize_t n = ::write(in_, data.data() + at, data.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += static_cast<std::size_t>(n);
    }
    return true;
}

void Process::closeStdin() {
    if (in_ >= 0) {
        ::close(in_);
        in_ = -1;
    }
}

}  // namespace mavelorn::desktop
