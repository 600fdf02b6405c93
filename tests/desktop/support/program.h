// SPDX-License-Identifier: MIT
// The mavelorn program as a user starts it on the test desktop: its own settings and runtime
// folders, its output in a log, stopped at the end of the test.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/virtual_desktop.h"

namespace mavelorn::desktop {

class Program {
public:
    // Folders under parent, made private as a session makes them. executable: the build's
    // mavelorn unless given (an installed copy).
    Program(const VirtualDesktop& desktop, const std::string& parent, std::string executable = builtProgram());

    // The mavelorn of this build tree.
    static std::string builtProgram();

    // A record in which the welcome was already seen.
    void returningUser();
    // Starts another copy with these folders; extra variables replace the desktop's. through: a
    // command the program is started by, as prlimit or setpriv, with its arguments.
    std::optional<Process> start(const std::map<std::string, std::string>& extra = {},
                                 const std::vector<std::string>& through = {});

    // One command of the executable, as from a terminal of the same user on the desktop.
    struct Result {
        std::optional<int> status;  // absent: it did not end in time
        std::string out, err;
    };
    Result command(const std::vector<std::string>& args, const std::map<std::string, std::string>& extra = {},
                   const std::vector<std::string>& through = {});
    // The folder of this program's files.
    const std::string& folder() const { return folder_; }
    // Where the running copy listens.
    std::string socketPath() const { return folder_ + "/runtime/mavelorn.socket"; }
    // What the copies wrote to stdout and stderr so far.
    std::string log() const;
    std::string settingsRecord() const;
    // The folder of the settings record.
    std::string settingsFolder() const { return folder_ + "/config/mavelorn"; }

private:
    Process::Options options(const std::map<std::string, std::string>& extra) const;

    const VirtualDesktop& desktop_;
    std::string folder_;
    std::string executable_;
    int starts_ = 0;
    int commands_ = 0;
};

}  // namespace mavelorn::desktop
