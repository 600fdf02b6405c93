// SPDX-License-Identifier: MIT
// System-wide hot keys as KWin global shortcuts of the bridge, one per hot-key identifier.
#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <string>

#include "backends/kwin/kwin_link.h"
#include "seams/hot_key_center.h"

namespace mavelorn::kwin {

class KWinHotKeyCenter : public HotKeyCenter {
public:
    // title names a hot-key identifier for the user, as KWin's shortcut settings list it.
    KWinHotKeyCenter(Link& link, std::function<std::string(HotKeyID)> title);

    bool installHandler(std::function<void(HotKeyID)> handler) override;
    // Refused for a key without an equivalent, a key another shortcut holds, or without an
    // answer from KWin in time.
    std::optional<HotKeyRef> registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers, HotKeyID id) override;
    void unregisterHotKey(HotKeyRef ref) override;
    // Asked of KWin's shortcuts without taking the key: free, or held by this program.
    bool canRegister(std::uint32_t keyCode, std::uint32_t modifiers) override;

    // Called for every notice of the link, on the main thread.
    void noticed(const Notice& n);
    // A new bridge has no shortcuts yet: they are made again as the program registers anew.
    void bridgeUp();

    static std::string nameFor(HotKeyID id);

private:
    struct Registration {
        HotKeyID id;
        int key = 0;
        bool applied = false;  // KWin's shortcut has this key
    };
    bool apply(const Registration& r);
    // No shortcut but the program's own holds the key (or KWin does not say).
    bool heldOnlyByUs(int key);
    void clear(HotKeyID id);
    void clearLeftOver();

    Link& link_;
    std::function<std::string(HotKeyID)> title_;
    std::function<void(HotKeyID)> handler_;
    std::map<HotKeyRef, Registration> regs_;
    std::map<std::string, bool> known_;  // shortcuts this bridge has made
    // Keys let go of but not yet cleared in KWin: the program registers everything anew after
    // every change of the settings, and a shortcut registered again with the same key keeps it
    // without a gap in which a press would find no shortcut. Cleared once the event loop turns.
    std::map<std::uint32_t, Registration> clearing_;  // by id.id
    bool clearScheduled_ = false;
    QObject timers_;  // ends the clearing's timer with this center
    HotKeyRef next_ = 0;
};

}  // namespace mavelorn::kwin
