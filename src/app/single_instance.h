// SPDX-License-Identifier: MIT
// One running copy per user: a lock and a local socket in the user's runtime folder, which also
// carries the commands of the executable to the running copy.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLocalSocket;

namespace mavelorn {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The folder for the lock and the socket: xdgRuntimeDir when it is an absolute path to a folder
    // of this user that no one else may enter, otherwise fallbackParent/mavelorn-<uid>, made so if
    // missing. Absent, with the reason, when neither is safe to use.
    static std::optional<std::string> runtimeFolder(const char* xdgRuntimeDir, const std::string& fallbackParent,
                                                    std::string* error = nullptr);

    explicit SingleInstance(std::string folder);
    ~SingleInstance() override;

    enum class Claim {
        first,        // this copy holds the lock and answers later starts
        duplicate,    // another copy holds it and was asked to show its settings
        unavailable,  // no lock could be made: the test is skipped
    };
    // Takes the lock and starts answering, or hands over to the copy that holds it.
    Claim claim(double answerTimeoutSeconds = 2);

    std::string lockPath() const { return folder_ + "/mavelorn.lock"; }
    std::string socketPath() const { return folder_ + "/mavelorn.socket"; }
    static std::string socketPath(const std::string& folder) { return folder + "/mavelorn.socket"; }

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
    bool tellRunningCopy(double timeoutSeconds);
    void answer();
    void reply(QLocalSocket* peer, const std::string& line);

    std::string folder_;
    int lockFd_ = -1;
    std::unique_ptr<QLocalServer> server_;
};

}  // namespace mavelorn
