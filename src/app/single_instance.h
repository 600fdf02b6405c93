// SPDX-License-Identifier: MIT
// One running copy per user: a lock and a local socket in the user's runtime folder, which also
// carries the commands of the executable to the running copy.
#pragma once

#include <sys/types.h>

#include <QObject>
#include <QTimer>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>

class QLocalSocket;
class QSocketNotifier;

namespace mavelorn {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The places a runtime folder may be, tried in this order.
    struct Places {
        const char* xdgRuntimeDir = nullptr;    // the session's $XDG_RUNTIME_DIR, if set
        std::string sessionRoot = "/run/user";  // <root>/<uid>: what the login manager makes for the user
        std::string sharedParent = "/tmp";      // <parent>/mavelorn-<uid>, made if missing
    };
    // The folder for the lock and the socket: the first of the places that is a folder of this
    // user that no one else may enter. Absent when none is; error then says why for each place.
    static std::optional<std::string> runtimeFolder(const Places& places, std::string* error = nullptr);
    // The folder of the shared parent, as runtimeFolder would make it.
    static std::string sharedFolder(const Places& places);

    // Raises the soft limit on open descriptors as far as the hard limit allows; the new soft limit.
    static long raiseDescriptorLimit();

    explicit SingleInstance(std::string folder);
    ~SingleInstance() override;

    enum class Claim {
        first,        // this copy holds the lock and answers later starts
        duplicate,    // another copy holds it and was asked to show its settings
        unanswered,   // another copy holds it but did not answer in time
        unavailable,  // no lock could be made; problem() says why
    };
    // Takes the lock and starts answering, or hands over to the copy that holds it.
    Claim claim(double answerTimeoutSeconds = 2);
    // Why the last claim found no lock, or why the socket cannot be made now; empty when neither.
    const std::string& problem() const { return problem_; }

    std::string lockPath() const { return folder_ + "/mavelorn.lock"; }
    std::string socketPath() const { return folder_ + "/mavelorn.socket"; }
    static std::string socketPath(const std::string& folder) { return folder + "/mavelorn.socket"; }

    // At most this many connections are kept; beyond it the oldest that sent no whole request yet
    // is closed. Far below any descriptor limit, far above what scripts open at once.
    static constexpr std::size_t maxPeers = 64;
    // The connections open now, for tests.
    std::size_t peerCount() const { return peers_.size(); }
    // Whether the socket listens now, for tests.
    bool listening() const { return listenFd_ >= 0; }
    // Whether the listener rests after an accept failed, for tests.
    bool resting() const;

    // Answers the request lines other than the reopen request (without their newline); unset,
    // every such line gets an error answer.
    std::function<std::string(const std::string& request)> commands;

    struct Reply {
        enum class Kind {
            answered,  // line holds the answer, without its newline
            noCopy,    // nothing listens at the socket
            noAnswer,  // no answer line came within the time, or the copy hung up without one
        };
        Kind kind = Kind::noCopy;
        std::string line;
    };
    // Sends one request line to the copy listening at socketPath (of the same user) and waits at
    // most timeoutSeconds for its answer line. Plain blocking socket calls, no event loop needed.
    static Reply ask(const std::string& socketPath, const std::string& request, double timeoutSeconds);

signals:
    // A later start of the same user asked this copy to show its settings.
    void reopenRequested();

private:
    struct Peer {
        QLocalSocket* socket = nullptr;
        bool busy = false;  // its request is being answered: never closed to make room
    };

    bool tellRunningCopy(double timeoutSeconds);
    bool listen();
    void stopListening();
    void acceptPending();
    void take(int fd);
    bool closeOldestIdle();
    void forget(QLocalSocket* socket);
    Peer* find(QLocalSocket* socket);
    void read(QLocalSocket* socket);
    void reply(QLocalSocket* socket, const std::string& line);
    // Rests the listener after an accept that failed for want of descriptors or memory.
    void backOff();
    // Something happened in the folder: the socket file or the lock file may be gone.
    void watchFolder();
    void folderChanged();
    void mend();
    void retryLater();

    std::string folder_;
    std::string problem_;
    int lockFd_ = -1;
    ino_t lockIno_ = 0;
    int listenFd_ = -1;
    ino_t socketIno_ = 0;
    dev_t socketDev_ = 0;
    std::unique_ptr<QSocketNotifier> listenNotifier_;
    int watchFd_ = -1;
    std::unique_ptr<QSocketNotifier> watchNotifier_;
    std::list<Peer> peers_;  // oldest first
    QTimer resume_;          // ends a rest of the listener
    int restMs_ = 0;
    QTimer retry_;  // makes the socket again after it could not be made
    int retryMs_ = 0;
};

}  // namespace mavelorn
