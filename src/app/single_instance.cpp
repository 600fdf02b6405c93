// SPDX-License-Identifier: MIT
// The per-user lock (flock, released by the kernel when the process ends) and the reopen socket.
#include "app/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <cstring>

namespace mavelorn {

namespace {

constexpr const char* reopenRequest = "reopen";
constexpr const char* reopenAnswer = "ok";
// A request is one short line; a peer that sends more, or nothing for this long, is dropped.
constexpr qint64 maxRequest = 64;
constexpr int quietPeerMs = 5000;

// A folder of this user that no one else can enter or write to.
bool isPrivateFolder(const struct stat& st, std::string* why) {
    if (!S_ISDIR(st.st_mode)) {
        if (why) *why = "is not a folder";
        return false;
    }
    if (st.st_uid != geteuid()) {
        if (why) *why = "belongs to another user";
        return false;
    }
    if (st.st_mode & (S_IRWXG | S_IRWXO)) {
        if (why) *why = "is open to other users";
        return false;
    }
    return true;
}

bool sameUser(int fd) {
    struct ucred cred {};
    socklen_t len = sizeof cred;
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
    return cred.uid == geteuid();
}

}  // namespace

std::optional<std::string> SingleInstance::runtimeFolder(const char* xdgRuntimeDir, const std::string& fallbackParent,
                                                         std::string* error) {
    struct stat st {};
    // The session's own folder may be reached through a link; it is the user's setting.
    if (xdgRuntimeDir && xdgRuntimeDir[0] == '/' && stat(xdgRuntimeDir, &st) == 0 && isPrivateFolder(st, nullptr))
        return std::string(xdgRuntimeDir);

    // A shared parent such as /tmp: the folder must be ours and not a link someone left there.
    const std::string fallback = fallbackParent + "/mavelorn-" + std::to_string(geteuid());
    if (mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST) {
        if (error) *error = fallback + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::string why;
    if (lstat(fallback.c_str(), &st) != 0) {
        if (error) *error = fallback + ": " + std::strerror(errno);
        return std::nullopt;
    }
    if (!isPrivateFolder(st, &why)) {
        if (error) *error = fallback + " " + why;
        return std::nullopt;
    }
    return fallback;
}

SingleInstance::SingleInstance(std::string folder) : folder_(std::move(folder)) {}

SingleInstance::~SingleInstance() {
    // The socket goes first (closing removes its file), then the lock, for the next copy.
    server_.reset();
    if (lockFd_ >= 0) close(lockFd_);
}

SingleInstance::Claim SingleInstance::claim(double answerTimeoutSeconds) {
    if (lockFd_ >= 0) return Claim::first;
    // Close-on-exec: programs started later (a browser for a link) must not keep the lock alive.
    const int fd = open(lockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return Claim::unavailable;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        close(fd);
        if (err != EWOULDBLOCK) return Claim::unavailable;
        tellRunningCopy(answerTimeoutSeconds);
        return Claim::duplicate;
    }
    lockFd_ = fd;

    // Holding the lock, any socket file left there is stale.
    const QString path = QString::fromStdString(socketPath());
    QLocalServer::removeServer(path);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::answer);
    // Without the socket this copy still runs; later starts then quit without being answered.
    if (!server_->listen(path)) server_.reset();
    return Claim::first;
}

bool SingleInstance::tellRunningCopy(double timeoutSeconds) {
    const QDeadlineTimer deadline(static_cast<qint64>(timeoutSeconds * 1000));
    const QString path = QString::fromStdString(socketPath());
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(path);
        if (socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) break;
        // The running copy may have taken the lock a moment ago and not be listening yet.
        if (deadline.hasExpired()) return false;
        socket.abort();
        QThread::msleep(20);
    }
    if (!sameUser(static_cast<int>(socket.socketDescriptor()))) return false;
    socket.write(QByteArray(reopenRequest) + '\n');
    if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) return false;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) return false;
    return socket.readLine(maxRequest).trimmed() == reopenAnswer;
}

void SingleInstance::answer() {
    while (QLocalSocket* peer = server_->nextPendingConnection()) {
        connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        // Only the same user may ask; anyone else is cut off unheard.
        if (!sameUser(static_cast<int>(peer->socketDescriptor()))) {
            peer->abort();
            peer->deleteLater();
            continue;
        }
        connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
            if (!peer->canReadLine()) {
                if (peer->bytesAvailable() > maxRequest) peer->abort();
                return;
            }
            const QByteArray line = peer->readLine(maxRequest).trimmed();
            if (line != reopenRequest) {
                peer->abort();
                return;
            }
            peer->write(QByteArray(reopenAnswer) + '\n');
            peer->flush();
            peer->disconnectFromServer();
            emit reopenRequested();
        });
        QTimer::singleShot(quietPeerMs, peer, [peer] { peer->abort(); });
    }
}

}  // namespace mavelorn
