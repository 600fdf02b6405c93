// SPDX-License-Identifier: MIT
// One running copy per user: a lock and a local socket in the user's runtime folder.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <memory>
#include <optional>
#include <string>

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

signals:
    // A later start of the same user asked this copy to show its settings.
    void reopenRequested();

private:
    bool tellRunningCopy(double timeoutSeconds);
    void answer();

    std::string folder_;
    int lockFd_ = -1;
    std::unique_ptr<QLocalServer> server_;
};

}  // namespace mavelorn
