// SPDX-License-Identifier: MIT
// Global hot keys as accelerators the extension grabs through mutter, one per combination.
#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <string>

#include "backends/gnome/gnome_link.h"
#include "seams/keys.h"

namespace mavelorn::gnome {

class GnomeHotKeys : public HotKeys {
public:
    explicit GnomeHotKeys(Link& link) : link_(link) {}

    void setHandler(std::function<void(std::uint32_t id)> handler) override { handler_ = std::move(handler); }
    // Refused as taken where the shell or mutter binds the combination (Ctrl+Alt+Left switches
    // workspaces), or without an answer in time; before the extension runs a hold is granted and
    // grabbed once it does.
    [[nodiscard]] HoldResult hold(const Shortcut& shortcut, std::uint32_t id) override;
    void release(std::uint64_t token) override;
    // A combination the program holds is free; any other is grabbed and let go again at once.
    bool isFree(const Shortcut& shortcut) override;

    // An event of the link, on the main thread.
    void noticed(const Event& e);

private:
    struct Hold {
        std::uint32_t id = 0;
        std::string accelerator;
        bool grabbed = false;  // the extension holds it for us
    };
    bool grab(const std::string& accelerator);
    void ungrab(const std::string& accelerator);
    void ungrabLeftOver();

    Link& link_;
    std::function<void(std::uint32_t)> handler_;
    std::map<std::uint64_t, Hold> holds_;  // by token
    // Accelerators let go of but still grabbed: the program holds everything anew after every
    // change of the settings, and one held again keeps its grab without a gap in which a press
    // would reach another program. Let go of once the event loop turns.
    std::map<std::string, bool> releasing_;
    bool scheduled_ = false;
    QObject timers_;  // ends the pending ungrab with this object
    std::uint64_t next_ = 0;
};

}  // namespace mavelorn::gnome
