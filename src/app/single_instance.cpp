// SPDX-License-Identifier: MIT
// The per-user lock (flock, released by the kernel when the process ends) and the socket that
// answers the reopen request and the commands, one request line and one answer line a connection.
#include "app/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>

#include "app/command_protocol.h"

namespace mavelorn {

namespace {

constexpr const char* reopenRequest = "reopen";
constexpr const char* reopenAnswer = "ok";
// A request is one short line: a longer one gets an error answer, and a peer that sends nothing
// whole for this long is dropped.
constexpr auto maxRequest = static_cast<qint64>(CommandProtocol::maxRequest);
constexpr int quietPeerMs = 5000;
// An answer is short too (the longest lists every layout); more than this is no answer of ours.
constexpr std::size_t maxAnswer = 1 << 20;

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

SingleInstance::Reply SingleInstance::ask(const std::string& socketPath, const std::string& request,
                                          double timeoutSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(static_cast<long>(std::ceil(timeoutSeconds * 1000)));
    const auto msLeft = [&] {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        return ms < 0 ? 0 : static_cast<int>(ms);
    };
    // Waits for the socket to turn readable or writable; false once the time is up.
    const auto ready = [&](int fd, short events) {
        for (;;) {
            pollfd p{fd, events, 0};
            const int n = ::poll(&p, 1, msLeft());
            if (n > 0) return true;
            if (n == 0 || errno != EINTR) return false;
        }
    };
    Reply reply;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (socketPath.size() >= sizeof addr.sun_path) return reply;
    std::memcpy(addr.sun_path, socketPath.c_str(), socketPath.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return reply;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        // A full backlog means a copy that is there but not taking connections.
        if (errno == EAGAIN) reply.kind = Reply::Kind::noAnswer;
        return reply;
    }
    reply.kind = Reply::Kind::noAnswer;
    // Only a copy of the same user is told anything.
    if (!sameUser(fd)) return reply;
    const std::string out = request + '\n';
    for (std::size_t sent = 0; sent < out.size();) {
        if (!ready(fd, POLLOUT)) return reply;
        const ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno != EAGAIN && errno != EINTR) return reply;
        if (n > 0) sent += static_cast<std::size_t>(n);
    }
    std::string in;
    while (in.find('\n') == std::string::npos) {
        if (in.size() > maxAnswer || !ready(fd, POLLIN)) return reply;
        char buf[4096];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n == 0) return reply;  // hung up without an answer, as a copy that did not understand
        if (n < 0 && errno != EAGAIN && errno != EINTR) return reply;
        if (n > 0) in.append(buf, static_cast<std::size_t>(n));
    }
    reply.kind = Reply::Kind::answered;
    reply.line = in.substr(0, in.find('\n'));
    return reply;
}

bool SingleInstance::tellRunningCopy(double timeoutSeconds) {
    const QDeadlineTimer deadline(static_cast<qint64>(timeoutSeconds * 1000));
    for (;;) {
        const Reply r = ask(socketPath(), reopenRequest, static_cast<double>(deadline.remainingTime()) / 1000);
        if (r.kind == Reply::Kind::answered) return r.line == reopenAnswer;
        if (r.kind == Reply::Kind::noAnswer || deadline.hasExpired()) return false;
        // The running copy may have taken the lock a moment ago and not be listening yet.
        QThread::msleep(20);
    }
}

void SingleInstance::reply(QLocalSocket* peer, const std::string& line) {
    // One answer a connection: whatever the peer sends after its request is not read.
    disconnect(peer, &QLocalSocket::readyRead, this, nullptr);
    peer->write(QByteArray::fromStdString(line + '\n'));
    peer->flush();
    peer->disconnectFromServer();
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
            const auto tooLong = [] {
                return CommandProtocol::failure(
                    {CommandProtocol::Error::badRequest,
                     "A request is one line of at most " + std::to_string(maxRequest) + " bytes."});
            };
            if (!peer->canReadLine()) {
                if (peer->bytesAvailable() >= maxRequest) reply(peer, tooLong());
                return;
            }
            const QByteArray raw = peer->readLine(maxRequest);
            if (!raw.endsWith('\n')) return reply(peer, tooLong());
            const QByteArray line = raw.trimmed();
            if (line == reopenRequest) {
                reply(peer, reopenAnswer);
                emit reopenRequested();
                return;
            }
            // The command may run the event loop (a window shown), and the peer may go meanwhile.
            const QPointer<QLocalSocket> alive(peer);
            const std::string answer = commands
                                           ? commands(line.toStdString())
                                           : CommandProtocol::failure({CommandProtocol::Error::unknownCommand,
                                                                       "This copy of Mavelorn takes no commands."});
            if (alive) reply(peer, answer);
        });
        QTimer::singleShot(quietPeerMs, peer, [peer] { peer->abort(); });
    }
}

}  // namespace mavelorn
