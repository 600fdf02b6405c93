// SPDX-License-Identifier: MIT
// The program's line to its extension inside GNOME Shell (org.mavelorn.Shell): follows the name
// on the session bus, reads what the shell has when the extension comes, keeps the mirror by its
// signals, and makes calls that wait a bounded time at most.
#pragma once

#include <QDBusMessage>
#include <QObject>
#include <QVariantList>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "backends/gnome/gnome_mirror.h"

class QDBusServiceWatcher;

namespace mavelorn::gnome {

// What the extension told, for the seams, on the main thread.
struct Event {
    enum Kind {
        up,             // the extension answers and the mirror is full
        down,           // it went (switched off, the shell ended) or turned out unusable
        window,         // change says which
        monitors,       // monitors or work areas changed
        workspace,      // another workspace shows
        grabBegin,      // a move or resize began
        grabStep,       // the pointer, the keys or the frame changed while it lasts
        grabModifiers,  // the keys held changed while it lasts
        grabEnd,
        accelerator,  // text: the accelerator as grabbed
        menuOpened,
        menuActivated  // text: the row's id
    } kind = up;
    explicit Event(Kind k = up) : kind(k) {}
    Change change;
    std::uint64_t shellId = 0;  // of the grab's window
    std::string text;           // the grab's op, an accelerator, a row's id
    Point pointer;
    unsigned modifiers = 0;  // the interface's bits: 1 Shift, 2 Control, 4 Alt, 8 Super, 0x100 button 1
    Rect frame;
};

class Link : public QObject {
    Q_OBJECT
public:
    static constexpr const char* service = "org.mavelorn.Shell";
    static constexpr const char* path = "/org/mavelorn/Shell";
    static constexpr const char* interface = "org.mavelorn.Shell1";
    // The version of the interface this program speaks.
    static constexpr unsigned interfaceVersion = 1;

    enum class State {
        absent,    // no extension on the bus
        starting,  // it is there: its version and the lists are asked for
        live,      // the mirror is full and kept
        outdated   // it speaks another version of the interface
    };

    // timeout: the bound of every call, in seconds.
    explicit Link(double timeout = 1.0);
    ~Link() override;
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    // Starts following the name; nothing waits for the extension.
    void start();
    State state() const { return state_; }
    // Live, and the last call did not go unanswered.
    bool usable() const { return state_ == State::live && !stalled_; }
    // What GetVersion said (absent until it said it).
    struct Versions {
        unsigned interface = 0;
        std::string shell, extension;
    };
    const std::optional<Versions>& versions() const { return versions_; }

    const Mirror& mirror() const { return mirror_; }
    // A frame the shell answered a call with: what reads see from now on.
    void frameTaken(std::uint64_t shellId, const Rect& frame) { mirror_.setFrame(shellId, frame); }

    // Every event, after the mirror has taken it.
    void setListener(std::function<void(const Event&)> listener) { listener_ = std::move(listener); }
    // The state changed (came, went, outdated).
    void setStateChanged(std::function<void()> changed) { stateChanged_ = std::move(changed); }
    // The shell answered again after a call went unanswered; meanwhile nothing was asked of it,
    // and what was refused for that may be asked again.
    void setRecovered(std::function<void()> recovered) { recovered_ = std::move(recovered); }

    // A method of the interface, waiting at most bound seconds (the time-out when 0). An error
    // reply, at once, while the extension is not usable; a call that goes unanswered makes it
    // unusable until the shell is heard from again.
    QDBusMessage call(const QString& method, const QVariantList& args = {}, double bound = 0);
    // A method whose answer nobody waits for; false while the extension is not usable.
    bool send(const QString& method, const QVariantList& args = {});

    // What went to the shell so far, for the tests and the benchmarks.
    struct Counts {
        std::uint64_t calls = 0;       // calls waited for
        std::uint64_t sent = 0;        // calls not waited for
        std::uint64_t unanswered = 0;  // waits that ran out
    };
    Counts counts() const { return counts_; }

    double timeout() const { return timeout_; }

private Q_SLOTS:
    void onSignal(const QDBusMessage& m);

private:
    void begin();
    void gone();
    void setState(State s);
    void deliver(const Event& e);
    void heard();
    void startUpAnswered(std::uint64_t attempt, const QString& method, const QDBusMessage& reply);
    void fetchWindow(std::uint64_t shellId);
    void fetchStacking();
    void fetchMonitors();

    double timeout_;
    State state_ = State::absent;
    bool stalled_ = false;
    bool pinging_ = false;
    std::uint64_t attempt_ = 0;
    int pending_ = 0;  // start-up answers still to come
    std::optional<Versions> versions_;
    std::string owner_;             // the unique name of the extension's connection
    std::uint64_t focus_ = 0;       // the shell's focused window, known to the mirror or not yet
    std::set<std::uint64_t> gone_;  // windows removed lately, whose records may still be on the way
    Mirror mirror_;
    Counts counts_;
    QDBusServiceWatcher* watcher_ = nullptr;
    bool started_ = false;
    std::function<void(const Event&)> listener_;
    std::function<void()> stateChanged_;
    std::function<void()> recovered_;
};

}  // namespace mavelorn::gnome
