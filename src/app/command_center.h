// SPDX-License-Identifier: MIT
// What the running copy does when a shell command or a bus call asks: the same operations for
// both, each with a failure that says why nothing was done.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_protocol.h"
#include "model/action_id.h"
#include "model/zone.h"
#include "seams/windows.h"

namespace mavelorn {

class CommandCenter {
public:
    // The program's own operations the commands reach.
    struct Hooks {
        std::function<void(int tag)> applyLayout;  // what choosing that layout in the tray menu does
        std::function<void(bool)> setPaused;
        std::function<void()> showSettings;
        std::function<void()> quit;                             // after the answer is on its way
        std::function<void(ActionID, WindowId)> run;            // the action runner (0: the focused window)
        std::function<std::vector<ActionID>()> takenShortcuts;  // those another program holds
    };
    explicit CommandCenter(Hooks hooks);

    using Outcome = std::optional<CommandProtocol::Failure>;  // none: done

    struct ActionInfo {
        std::string name, title, shortcut;  // shortcut empty without one
    };
    struct LayoutInfo {
        std::string name;
        bool builtIn = false;
        bool current = false;  // current on the focused window's monitor; one layout at most
    };
    struct Status {
        std::string version;
        bool paused = false;
        std::string layout;
        std::optional<std::string> windowManager;
        std::vector<ActionInfo> takenShortcuts;
    };

    // window is the id a user or a script gives (an X window id on X11); 0 is the focused window.
    Outcome runAction(const std::string& name, std::uint64_t window);
    Outcome snap(std::int64_t zone, std::uint64_t window);
    Outcome setLayout(const std::string& name);
    // The current layout's name (CurrentLayout::named): the one chosen while its zones are still
    // in use, else the first built-in, then saved, layout with those zones; empty when none has
    // them (zones edited since).
    std::string layout() const;
    // The windows of the current workspace front to back, with the ids --window takes.
    struct WindowInfo {
        std::uint64_t id = 0;
        std::string appClass, title;
    };
    std::vector<WindowInfo> windows() const;
    std::vector<LayoutInfo> layouts() const;
    std::vector<ActionInfo> actions() const;
    void pause();
    void resume();
    void showSettings();
    void quit();
    Status status() const;

    // One request line of the socket in, its answer line out (neither with a newline).
    std::string answer(const std::string& requestLine);

    // An answer of the desktop slower than this counts as none: it is stopped or hung, and the
    // status answers from what it told before until it answers in time again.
    static constexpr double slowAnswerSeconds = 0.25;

private:
    // What the desktop told the status last, kept for answers while it does not answer.
    struct Known {
        std::optional<std::string> windowManager;
        std::optional<std::string> monitor;  // the monitor a layout command would change
        bool slow = false;
        bool probing = false;
        bool following = false;
    };
    Outcome act(ActionID action, std::uint64_t window);
    Outcome actNow(ActionID action, std::uint64_t window);
    // The monitor whose layout the layout commands and the status count as current, by name;
    // empty for the one current layout.
    std::string currentMonitor() const;
    std::optional<std::string> windowManagerName() const;
    // Asks the desktop again soon after a slow answer; any news of windows says it answers.
    void followSlowDesktop() const;
    Hooks hooks_;
    std::shared_ptr<Known> known_ = std::make_shared<Known>();
};

}  // namespace mavelorn
