// SPDX-License-Identifier: MIT
// What the mavelorn executable was asked to do by its arguments, read before anything starts.
#pragma once

#include <QStringList>
#include <string>

#include "app/command_protocol.h"

namespace mavelorn::CommandLine {

struct Request {
    enum class Kind {
        run,      // no arguments: start the program (or bring up the running copy's settings)
        help,     // print usage on standard output, exit 0
        version,  // print the version on standard output, exit 0
        misuse,   // print message and usage on standard error, exit 2
        command,  // send command to the running copy
    };
    Kind kind = Kind::run;
    std::string message;    // for misuse: what was wrong, one line
    bool showUsage = true;  // for misuse: the usage follows (not when only a name was wrong)
    CommandProtocol::Command command;
};

// arguments as main() received them, the program's name first.
Request parse(const QStringList& arguments);
// The text of --help.
std::string usage();
// The line of --version.
std::string versionLine();

// Exit status of a command line that cannot be carried out as written.
inline constexpr int misuseStatus = 2;

}  // namespace mavelorn::CommandLine
