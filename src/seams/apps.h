// SPDX-License-Identifier: MIT
// Seam: the running applications and their comings and goings, opening addresses, the bell.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "seams/windows.h"

namespace mavelorn {

// An application is a process with windows, known by the class its windows give.
struct RunningApp {
    Pid pid = 0;
    std::string appClass;  // the class part of WM_CLASS of its first window, or its Wayland app id
    std::string instance;  // the instance part of WM_CLASS, where there is one
    std::string name;      // for people
    friend bool operator==(const RunningApp&, const RunningApp&) = default;
};

struct AppNotice {
    enum Kind { launched, activated, terminated } kind = launched;
    RunningApp app;  // as last seen, also when it terminated
};

class Apps {
public:
    virtual ~Apps() = default;
    virtual Pid ownPid() = 0;
    // In the order their first windows came.
    virtual std::vector<RunningApp> running() = 0;
    virtual std::optional<RunningApp> app(Pid pid) = 0;
    // Notices arrive on the main thread, for the life of the process.
    virtual void subscribe(std::function<void(const AppNotice&)> handler) = 0;

    // Hands an address to the desktop; false when it could not be opened.
    virtual bool openURL(const std::string& url) = 0;
    virtual void beep() = 0;
};

}  // namespace mavelorn
