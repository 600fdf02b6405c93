// SPDX-License-Identifier: MIT
// The autostart entry of the running executable, as a desktop session starts it.
#include "backends/qt/desktop_parts.h"

#include <cstdlib>

#include "backends/posix/installation.h"
#include "model/action_id.h"

namespace mavelorn::qt {

std::unique_ptr<posix::XdgAutostart> DesktopParts::makeAutostart() {
    // An installed copy starts at login by name, so that the entry outlives a move of the
    // file; a build tree's copy by its path.
    const std::string program = posix::ownExecutable();
    const std::string command = posix::launchCommand("mavelorn", program, std::getenv("PATH"));
    return std::make_unique<posix::XdgAutostart>(command, std::nullopt, std::nullopt,
                                                 command == program ? "" : Config::appId);
}

}  // namespace mavelorn::qt
