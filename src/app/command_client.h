// SPDX-License-Identifier: MIT
// The executable's side of a command: the request to the running copy, its answer as text.
#pragma once

#include <string>

#include "app/command_protocol.h"

namespace mavelorn::CommandClient {

// How long the running copy has to answer.
inline constexpr double answerTimeout = 5;

struct Printed {
    std::string out, err;  // for standard output and standard error
    int status = 0;        // the exit status
};
// Asks the copy listening at socketPath and puts its answer into words (or JSON when asked).
Printed run(const CommandProtocol::Command& command, const std::string& socketPath,
            double timeoutSeconds = answerTimeout);

// The exit status of an answer that names this error: 2 for what the user named wrongly, 3 for
// what the running copy cannot do now.
int statusOf(const std::string& errorName);

// Exit status when no copy runs or none answered.
inline constexpr int notRunningStatus = 1;

}  // namespace mavelorn::CommandClient
