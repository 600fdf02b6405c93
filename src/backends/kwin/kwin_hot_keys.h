// SPDX-License-Identifier: MIT
// Global hot keys as KWin global shortcuts of the bridge, one per hot-key id.
#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <string>

#include "backends/kwin/kwin_link.h"
#include "seams/keys.h"

namespace mavelorn::kwin {

class KWinHotKeys : public HotKeys {
public:
    // title names a hot-key id for the user, as KWin's shortcut settings list it.
    KWinHotKeys(Link& link, std::function<std::string(std::uint32_t id)> title);

    void setHandler(std::function<void(std::uint32_t id)> handler) override { handler_ = std::move(handler); }
    // Refused for a key without a KWin equivalent, a key another shortcut holds, or without an
    // answer from KWin in time. Before the bridge is up a hold is granted and made once it is.
    [[nodiscard]] HoldResult hold(const Shortcut& shortcut, std::uint32_t id) override;
    void release(std::uint64_t token) override;
    // Asked of KWin's shortcuts without taking the key: free, or held by this program.
    bool isFree(const Shortcut& shortcut) override;

    // A notice of the link, on the main thread.
    void noticed(const Notice& n);
    // A new bridge has no shortcuts yet: they are made again as the program holds its keys anew.
    void bridgeUp();

    // The name of the bridge's shortcut for a hot-key id.
    static std::string nameFor(std::uint32_t id);

private:
    struct Hold {
        std::uint32_t id = 0;
        int key = 0;           // the Qt key combination
        bool applied = false;  // KWin's shortcut has this key
    };
    bool apply(const Hold& h);
    // No shortcut but the program's own holds the key (or KWin does not say).
    bool heldOnlyByUs(int key);
    void clear(std::uint32_t id);
    void clearLeftOver();

    Link& link_;
    std::function<std::string(std::uint32_t)> title_;
    std::function<void(std::uint32_t)> handler_;
    std::map<std::uint64_t, Hold> holds_;  // by token
    std::map<std::string, bool> made_;     // shortcuts this bridge has made
    // Keys let go of but not yet cleared in KWin: the program holds everything anew after every
    // change of the settings, and a shortcut held again with the same key keeps it without a gap
    // in which a press would find no shortcut. Cleared once the event loop turns.
    std::map<std::uint32_t, Hold> clearing_;  // by id
    bool clearScheduled_ = false;
    QObject timers_;  // ends the clearing's timer with this object
    std::uint64_t next_ = 0;
};

}  // namespace mavelorn::kwin
