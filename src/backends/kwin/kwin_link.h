// SPDX-License-Identifier: MIT
// The program's line to KWin: loads the bridge script, keeps the mirror of what it reports, sends
// it commands and waits (bounded) for their answers, and sets global shortcuts' keys.
#pragma once

#include <QDBusMessage>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QThread>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "backends/kwin/kwin_mirror.h"
#include "backends/kwin/kwin_start_up.h"

class QDBusServiceWatcher;

namespace mavelorn::kwin {

class Endpoint;
class Reports;

struct LinkOptions {
    std::string bridgeSource;  // the shipped bridge script
    std::string keeperScript;  // the shipped keeper script, run should this process die
    std::string runtimeDir;    // where this run's copy of the bridge and its token are written
    Pid ownPid = 0;
    double timeout = 1.0;  // bound of every exchange with KWin, in seconds
};

class Link : public QObject {
    Q_OBJECT
public:
    static constexpr const char* service = "org.kde.KWin";
    static constexpr const char* pluginName = "mavelorn-bridge";
    static constexpr const char* wakeName = "mavelorn-wake";
    // Every global shortcut the bridge registers is named with this prefix.
    static constexpr const char* shortcutPrefix = "mavelorn-";

    explicit Link(LinkOptions options);
    // Unloads the bridge and lets go of its shortcuts, each exchange bounded.
    ~Link() override;
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    // Starts watching KWin and loads the bridge whenever KWin is there; nothing waits for it.
    void start();
    // The bridge is loaded and has reported (it may go away at any moment).
    bool live() const;
    // Where the bridge's start-up stands (the main thread's).
    StartUp::Stage stage() const { return startUp_.stage(); }

    // Runs f on the mirror (reports change it on the main thread only).
    template <typename F>
    auto read(F f) const {
        std::lock_guard<std::mutex> lock(mutex_);
        return f(mirror_);
    }

    // Changes the mirror reported, delivered on the main thread in their order.
    void setListener(std::function<void(const Notice&)> listener) { listener_ = std::move(listener); }
    // Called on the main thread each time a bridge has said hello (also after KWin came back).
    void setBridgeUp(std::function<void()> up) { bridgeUp_ = std::move(up); }
    // Called on the main thread when KWin is heard from again after it let a wait run out;
    // meanwhile nothing more was asked of it, and what was refused for that may be asked again.
    void setRecovered(std::function<void()> recovered) { recovered_ = std::move(recovered); }

    // Sends a command whose answer nobody waits for; false when there is no bridge to carry it out.
    bool send(nlohmann::json command);
    // What became of a command whose answer was waited for.
    struct Asked {
        bool sent = false;                    // false: there was no bridge to carry it out
        std::optional<nlohmann::json> reply;  // absent when none came in time
    };
    // Sends a command and waits at most bound seconds for the bridge's answer. The window record
    // the answer carries reaches the mirror before it returns.
    [[nodiscard]] Asked ask(nlohmann::json command, double bound);

    // Gives a shortcut of the bridge a key through KWin's global shortcuts (0: none). False when
    // the key is taken by another shortcut or KWin does not answer in time.
    [[nodiscard]] bool setShortcutKey(const std::string& name, const std::string& text, int key);

    // The names of KWin's shortcuts that hold a key; absent when KWin does not answer in time.
    std::optional<std::vector<std::string>> shortcutsHolding(int key);

    double timeout() const { return options_.timeout; }

    // What has gone to the bridge so far, for the tests and the benchmarks.
    struct Counts {
        std::uint64_t commands = 0;    // commands handed to the bridge
        std::uint64_t unanswered = 0;  // waits for an answer that ran out
        std::uint64_t wakes = 0;       // times the bridge was woken to fetch commands (not in a press)
    };
    Counts counts() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return counts_;
    }

    // For the bridge's calls on the main thread: a report, and a press of one of its shortcuts
    // (call), answered with the commands the program queues while it handles the press.
    void received(const QString& sender, const QString& report);
    void pressed(const QDBusMessage& call, const QString& name);
    // For its calls on the link's own thread, which a wait of the main thread needs answered.
    QString take(const QString& sender);
    void answered(const QString& sender, const QString& result);

private:
    void begin();
    void request(const std::vector<StartUp::Request>& requests);
    void startUpAnswered(std::uint64_t attempt, StartUp::Request::Kind kind, const StartUp::Answer& answer);
    bool writeScript();
    void kwinGone();
    void stop();
    void startKeeper();
    void deliver(const Notice& n);
    // Queues a command for the bridge; its sequence number, or absent without a bridge.
    std::optional<std::uint64_t> queue(nlohmann::json command);
    // A call to KWin bounded by the time-out; refused at once while KWin is not answering.
    QDBusMessage call(const QDBusMessage& m);
    void heardFromKWin();
    void wake();
    // Answers the press under way, if any, with the commands queued meanwhile.
    void flushPress();

    LinkOptions options_;
    std::string scriptPath_;
    std::string tokenPath_;
    std::string token_;
    StartUp startUp_;

    mutable std::mutex mutex_;
    std::condition_variable answered_;
    Mirror mirror_;
    std::string kwinOwner_;  // unique bus name of the KWin whose calls are accepted
    std::deque<nlohmann::json> queue_;
    std::map<std::uint64_t, nlohmann::json> answers_;
    std::uint64_t nextSeq_ = 0;
    bool stalled_ = false;  // a wait ran out, and KWin has said nothing since
    Counts counts_;
    std::optional<QDBusMessage> press_;  // the press being handled, until it is answered

    QThread thread_;
    Endpoint* endpoint_ = nullptr;
    Reports* reports_ = nullptr;
    QDBusServiceWatcher* watcher_ = nullptr;
    QProcess keeper_;
    bool started_ = false;
    QStringList made_;  // shortcuts the bridges of this run have made (the main thread's)
    std::function<void(const Notice&)> listener_;
    std::function<void()> bridgeUp_;
    std::function<void()> recovered_;
};

}  // namespace mavelorn::kwin
