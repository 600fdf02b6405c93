// SPDX-License-Identifier: MIT
// Seam: running applications, their notices, opening addresses and the beep.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "seams/accessibility.h"

namespace mavelorn {

enum class ActivationPolicy { regular = 0, accessory = 1, prohibited = 2 };

struct RunningApp {
    Pid pid = 0;
    std::optional<std::string> bundleID;
    // The instance part of WM_CLASS where the platform has one (the bundle identifier is its class).
    std::optional<std::string> instanceName;
    ActivationPolicy activationPolicy = ActivationPolicy::regular;
    std::string name;
    friend bool operator==(const RunningApp&, const RunningApp&) = default;
};

enum class WorkspaceNotice { didLaunch, didActivate, didTerminate };

class Workspace {
public:
    virtual ~Workspace() = default;
    virtual Pid ownPid() = 0;
    virtual std::optional<RunningApp> frontmostApplication() = 0;
    virtual std::vector<RunningApp> runningApplications() = 0;
    virtual std::optional<RunningApp> runningApplication(Pid pid) = 0;

    // Notices arrive on the main thread; the subscription lasts for the life of the process.
    using NoticeHandler = std::function<void(WorkspaceNotice, const RunningApp&)>;
    virtual void subscribe(NoticeHandler handler) = 0;

    // Hands an address to the desktop; false when it could not be opened.
    virtual bool openURL(const std::string& url) = 0;
    virtual void beep() = 0;
};

}  // namespace mavelorn
