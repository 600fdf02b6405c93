// SPDX-License-Identifier: MIT
// The bridge's start-up as a sequence of stages: what each one asks of KWin, what it waits for,
// and where its answer or its time-out leads. Plain logic; the link sends the requests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mavelorn::kwin {

class StartUp {
public:
    // In the order a start-up passes through them. Every request is one D-Bus call bounded by
    // the link's exchange time-out, after which it counts as answered with an error.
    enum class Stage {
        idle,              // nothing asked: the link has not started, or KWin is not on the bus
        findingKWin,       // the bus names KWin's owner, the one peer whose calls are listened to;
                           //   error: failed
        unloadingStale,    // KWin unloads a bridge an earlier run left (one that crashed);
                           //   any answer, an error too (none was loaded): on
        listingShortcuts,  // KWin lists its global shortcuts, to find those an earlier run left;
                           //   error: on to loading, as if there were none
        freeingShortcuts,  // KWin forgets each of those, so that their keys are free again;
                           //   on once every one is answered, errors too
        loadingScript,     // KWin loads this run's bridge; error or a negative script id: failed
        startingScript,    // KWin starts what it has loaded; any answer: on (it may run anyway)
        awaitingHello,     // the bridge's first report with this run's token; no time-out: KWin
                           //   runs the script when it gets to it, and nothing else would help
        live,              // the bridge is up
        failed,            // KWin did not answer or refused the bridge: tried again once KWin's
                           //   owner on the bus changes
    };

    // What the link is to send; it hands each answer back with the attempt it was sent in.
    struct Request {
        enum Kind { askOwner, unloadBridge, listShortcuts, forgetShortcut, loadScript, startScripts } kind;
        std::string shortcut;  // for forgetShortcut
        friend bool operator==(const Request&, const Request&) = default;
    };

    // The answer to one request; ok false for an error or a time-out.
    struct Answer {
        bool ok = false;
        std::string owner;               // askOwner: KWin's unique name on the bus
        std::vector<std::string> names;  // listShortcuts: every shortcut of KWin's component
        int scriptId = -1;               // loadScript
    };

    // prefix names every shortcut a bridge registers, this run's and earlier ones' alike.
    explicit StartUp(std::string prefix) : prefix_(std::move(prefix)) {}

    // Starts over (KWin came, or came back): the requests of the first stage. Answers to an
    // earlier attempt are dropped from now on.
    std::vector<Request> begin();
    // KWin left the bus: back to idle, and every answer still under way is dropped.
    void kwinGone();
    // The answer to a request of attempt; gives the next requests, if any.
    std::vector<Request> answered(std::uint64_t attempt, Request::Kind kind, const Answer& answer);
    // The bridge said hello with this run's token (also before KWin answered the calls that
    // loaded and started it).
    void helloHeard();

    Stage stage() const { return stage_; }
    std::uint64_t attempt() const { return attempt_; }
    // KWin's owner as the first stage found it; empty before.
    const std::string& owner() const { return owner_; }

    static std::string_view name(Stage s);

private:
    std::vector<Request> enter(Stage s);

    std::string prefix_;
    Stage stage_ = Stage::idle;
    std::uint64_t attempt_ = 0;
    std::string owner_;
    std::vector<std::string> stale_;  // shortcuts still to be forgotten
    std::size_t unanswered_ = 0;
};

}  // namespace mavelorn::kwin
