// SPDX-License-Identifier: MIT
// Child processes of the harness: started with a chosen environment, stopped by their id.
#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mavelorn::desktop {

class Process {
public:
    struct Options {
        std::map<std::string, std::string> env;  // added to (or replacing in) the harness's own
        std::string logFile;                     // stdout and stderr; empty: /dev/null
        bool pipeStdout = false;                 // stdout readable with readLine()
        bool pipeStdin = false;                  // the child sees EOF on stdin when closeStdin()
    };
    // Starts argv[0] (looked up in PATH); absent when it cannot be started.
    static std::optional<Process> start(const std::vector<std::string>& argv, const Options& options);

    Process() = default;  // no process
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();  // stops the process if it still runs

    pid_t pid() const { return pid_; }
    bool running();
    // The exit status (or 128 + signal) once it ended within timeout seconds.
    std::optional<int> wait(double timeout);
    // SIGTERM, then SIGKILL after the bound; returns the status.
    int stop(double timeout = 5.0);
    // One line of stdout, without the newline; absent at EOF or after timeout seconds.
    std::optional<std::string> readLine(double timeout);
    // Writes a line to its stdin (with pipeStdin); false when it cannot.
    bool writeLine(const std::string& line);
    void closeStdin();
    // A descriptor that turns readable when the process ends (a pidfd), or -1.
    int exitFd() const { return pidfd_; }

private:
    void release();

    pid_t pid_ = -1;
    int pidfd_ = -1;
    int out_ = -1;
    int in_ = -1;
    std::string buffered_;
    std::optional<int> status_;
};

}  // namespace mavelorn::desktop
