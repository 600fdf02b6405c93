// SPDX-License-Identifier: MIT
// The per-user lock (flock, released by the kernel when the process ends) and the socket that
// answers the reopen request and the commands, one request line and one answer line a connection.
// The socket is the program's own listener rather than QLocalServer's, which closes itself and
// removes its file on the first failed accept (as when descriptors run out).
#include "app/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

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
// Connections taken in one wake of the listener; the rest wait for the next, so a flood of them
// leaves room for everything else the program does.
constexpr int acceptsPerWake = 32;
// How long the listener rests after an accept failed for want of descriptors or memory (doubling
// while it keeps failing), and how often a socket that could not be made is tried again.
constexpr int firstRestMs = 20, longestRestMs = 1000;
constexpr int firstRetryMs = 100, longestRetryMs = 30000;

std::string uidText() { return std::to_string(::geteuid()); }

// A folder of this user that no one else can enter or write to.
bool isPrivateFolder(const struct stat& st, std::string* why) {
    if (S_ISLNK(st.st_mode)) {
        if (why) *why = "is a symbolic link";
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        if (why) *why = "is not a folder";
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        if (why) *why = "belongs to another user";
        return false;
    }
    if (st.st_mode & (S_IRWXG | S_IRWXO)) {
        if (why) *why = "is open to other users";
        return false;
    }
    return true;
}

// Room for the socket's name in the address it is bound to.
bool fitsSocket(const std::string& folder) {
    return SingleInstance::socketPath(folder).size() < sizeof(sockaddr_un{}.sun_path);
}

bool sameUser(int fd) {
    struct ucred cred {};
    socklen_t len = sizeof cred;
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
    return cred.uid == ::geteuid();
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : "; ") + p;
    return out;
}

}  // namespace

std::string SingleInstance::sharedFolder(const Places& places) {
    return places.sharedParent + "/mavelorn-" + uidText();
}

std::optional<std::string> SingleInstance::runtimeFolder(const Places& places, std::string* error) {
    std::vector<std::string> refused;
    struct stat st {};
    std::string why;
    // The session's own folder may be reached through a link; it is the user's setting.
    const char* xdg = places.xdgRuntimeDir;
    if (!xdg || !*xdg) {
        refused.push_back("XDG_RUNTIME_DIR is not set");
    } else if (xdg[0] != '/') {
        refused.push_back(std::string("XDG_RUNTIME_DIR (") + xdg + ") is not an absolute path");
    } else if (::stat(xdg, &st) != 0) {
        refused.push_back(std::string(xdg) + ": " + std::strerror(errno));
    } else if (!isPrivateFolder(st, &why)) {
        refused.push_back(std::string(xdg) + " " + why);
    } else if (!fitsSocket(xdg)) {
        refused.push_back(std::string(xdg) + " is too long a path for a socket");
    } else {
        return std::string(xdg);
    }

    // What the login manager makes for the user, where XDG_RUNTIME_DIR was not passed on (su,
    // a cron job): the same folder the session has, so both reach the same copy.
    const std::string session = places.sessionRoot + "/" + uidText();
    if (::lstat(session.c_str(), &st) != 0) {
        refused.push_back(
            session + (errno == ENOENT ? std::string(" does not exist") : ": " + std::string(std::strerror(errno))));
    } else if (!isPrivateFolder(st, &why)) {
        refused.push_back(session + " " + why);
    } else if (!fitsSocket(session)) {
        refused.push_back(session + " is too long a path for a socket");
    } else {
        return session;
    }

    // A shared parent such as /tmp: the folder must be ours and not a link someone left there.
    const std::string shared = sharedFolder(places);
    if (::mkdir(shared.c_str(), 0700) != 0 && errno != EEXIST) {
        refused.push_back(shared + ": " + std::strerror(errno));
    } else if (::lstat(shared.c_str(), &st) != 0) {
        refused.push_back(shared + ": " + std::strerror(errno));
    } else if (!isPrivateFolder(st, &why)) {
        refused.push_back(shared + " " + why);
    } else if (!fitsSocket(shared)) {
        refused.push_back(shared + " is too long a path for a socket");
    } else {
        return shared;
    }
    if (error) *error = joined(refused);
    return std::nullopt;
}

long SingleInstance::raiseDescriptorLimit() {
    struct rlimit r {};
    if (::getrlimit(RLIMIT_NOFILE, &r) != 0) return -1;
    if (r.rlim_cur < r.rlim_max) {
        struct rlimit raised = r;
        raised.rlim_cur = r.rlim_max;
        // The kernel refuses more than its own ceiling, which an unlimited hard limit exceeds.
        if (::setrlimit(RLIMIT_NOFILE, &raised) != 0 && r.rlim_cur < 65536) {
            raised.rlim_cur = std::min<rlim_t>(65536, r.rlim_max);
            ::setrlimit(RLIMIT_NOFILE, &raised);
        }
        ::getrlimit(RLIMIT_NOFILE, &r);
    }
    return static_cast<long>(r.rlim_cur);
}

SingleInstance::SingleInstance(std::string folder) : folder_(std::move(folder)) {
    resume_.setSingleShot(true);
    connect(&resume_, &QTimer::timeout, this, [this] {
        if (listenNotifier_) listenNotifier_->setEnabled(true);
    });
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &SingleInstance::mend);
}

SingleInstance::~SingleInstance() {
    // The peers go before the rest, so none of their last signals reaches a half-gone object.
    for (Peer& p : peers_) {
        disconnect(p.socket, nullptr, this, nullptr);
        delete p.socket;
    }
    peers_.clear();
    watchNotifier_.reset();
    if (watchFd_ >= 0) ::close(watchFd_);
    stopListening();
    // The socket file goes first, then the lock, for the next copy; a file another copy put
    // there meanwhile is left alone.
    struct stat st {};
    if (socketIno_ && ::lstat(socketPath().c_str(), &st) == 0 && st.st_ino == socketIno_ && st.st_dev == socketDev_)
        ::unlink(socketPath().c_str());
    if (lockFd_ >= 0) ::close(lockFd_);
}

SingleInstance::Claim SingleInstance::claim(double answerTimeoutSeconds) {
    if (lockFd_ >= 0) return Claim::first;
    problem_.clear();
    // Close-on-exec: programs started later (a browser for a link) must not keep the lock alive.
    const int fd = ::open(lockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        problem_ = lockPath() + ": " + std::strerror(errno);
        return Claim::unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err != EWOULDBLOCK) {
            problem_ = lockPath() + ": " + std::strerror(err);
            return Claim::unavailable;
        }
        return tellRunningCopy(answerTimeoutSeconds) ? Claim::duplicate : Claim::unanswered;
    }
    lockFd_ = fd;
    struct stat st {};
    if (::fstat(fd, &st) == 0) lockIno_ = st.st_ino;
    watchFolder();
    if (!listen()) {
        std::fprintf(stderr, "mavelorn: %s; later starts and commands cannot reach this copy until it can be made\n",
                     problem_.c_str());
        retryLater();
    }
    return Claim::first;
}

bool SingleInstance::listen() {
    const std::string path = socketPath();
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) {
        problem_ = path + ": too long a path for a socket";
        return false;
    }
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        problem_ = path + ": " + std::strerror(errno);
        return false;
    }
    // Holding the lock, whatever stands at the socket's path is stale: a copy that ended
    // without removing it, or something put in its place.
    ::unlink(path.c_str());
    // The folder is closed to others already; the file's mode says the same.
    const bool ok = ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 &&
                    ::chmod(path.c_str(), 0600) == 0 && ::listen(fd, SOMAXCONN) == 0;
    struct stat st {};
    if (!ok || ::lstat(path.c_str(), &st) != 0) {
        problem_ = "cannot listen at " + path + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    listenFd_ = fd;
    socketIno_ = st.st_ino;
    socketDev_ = st.st_dev;
    listenNotifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(listenNotifier_.get(), &QSocketNotifier::activated, this, &SingleInstance::acceptPending);
    problem_.clear();
    retryMs_ = 0;
    restMs_ = 0;
    return true;
}

void SingleInstance::stopListening() {
    resume_.stop();
    listenNotifier_.reset();
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
}

void SingleInstance::acceptPending() {
    for (int i = 0; i < acceptsPerWake && listenFd_ >= 0; ++i) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            restMs_ = 0;
            take(fd);
            continue;
        }
        switch (errno) {
            case EAGAIN:
                return;
            case EINTR:
            case ECONNABORTED:
            case EPROTO:
                continue;  // that one peer went before it was taken
            case EMFILE:
            case ENFILE:
            case ENOBUFS:
            case ENOMEM:
                // Out of descriptors or memory: an idle peer makes room, or the listener rests a
                // moment (the pending connections keep it readable, so waking at once would spin).
                if (closeOldestIdle()) continue;
                backOff();
                return;
            default:
                // The listener itself is broken: a new one takes its place.
                stopListening();
                mend();
                return;
        }
    }
}

bool SingleInstance::resting() const { return listenNotifier_ && !listenNotifier_->isEnabled(); }

void SingleInstance::backOff() {
    if (!listenNotifier_) return;
    listenNotifier_->setEnabled(false);
    restMs_ = restMs_ ? std::min(restMs_ * 2, longestRestMs) : firstRestMs;
    resume_.start(restMs_);
}

void SingleInstance::take(int fd) {
    // Only the same user may ask; anyone else is cut off unheard.
    if (!sameUser(fd) || (peers_.size() >= maxPeers && !closeOldestIdle())) {
        ::close(fd);
        return;
    }
    auto* socket = new QLocalSocket(this);
    if (!socket->setSocketDescriptor(fd)) {
        ::close(fd);
        delete socket;
        return;
    }
    // What is read ahead of the request's newline is bounded by the request's bound.
    socket->setReadBufferSize(maxRequest);
    peers_.push_back({socket, false});
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
        forget(socket);
        socket->deleteLater();
    });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
    QTimer::singleShot(quietPeerMs, socket, [this, socket] {
        const Peer* p = find(socket);
        if (p && p->busy) return;  // its command runs; the answer follows
        forget(socket);
        socket->abort();
        socket->deleteLater();
    });
}

bool SingleInstance::closeOldestIdle() {
    const auto it = std::find_if(peers_.begin(), peers_.end(), [](const Peer& p) { return !p.busy; });
    if (it == peers_.end()) return false;
    QLocalSocket* socket = it->socket;
    peers_.erase(it);
    disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    socket->deleteLater();
    return true;
}

void SingleInstance::forget(QLocalSocket* socket) {
    peers_.remove_if([socket](const Peer& p) { return p.socket == socket; });
}

SingleInstance::Peer* SingleInstance::find(QLocalSocket* socket) {
    const auto it = std::find_if(peers_.begin(), peers_.end(), [socket](const Peer& p) { return p.socket == socket; });
    return it == peers_.end() ? nullptr : &*it;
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

void SingleInstance::reply(QLocalSocket* socket, const std::string& line) {
    // One answer a connection: whatever the peer sends after its request is not read.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    // Once answered it may make room for others like one that never asked.
    if (Peer* p = find(socket)) p->busy = false;
    socket->write(QByteArray::fromStdString(line + '\n'));
    socket->flush();
    socket->disconnectFromServer();
}

void SingleInstance::read(QLocalSocket* socket) {
    Peer* peer = find(socket);
    if (!peer || peer->busy) return;
    // A request is at most maxRequest bytes with its newline.
    const QByteArray head = socket->peek(maxRequest);
    const auto newline = head.indexOf('\n');
    if (newline < 0) {
        if (head.size() >= maxRequest)
            reply(socket, CommandProtocol::failure(
                              {CommandProtocol::Error::badRequest,
                               "A request is one line of at most " + std::to_string(maxRequest) + " bytes."}));
        return;
    }
    const QByteArray line = socket->read(newline + 1).chopped(1).trimmed();
    peer->busy = true;
    if (line == reopenRequest) {
        reply(socket, reopenAnswer);
        emit reopenRequested();
        return;
    }
    // The command may run the event loop (a window shown), and the peer may go meanwhile.
    const QPointer<QLocalSocket> alive(socket);
    const std::string answer = commands ? commands(line.toStdString())
                                        : CommandProtocol::failure({CommandProtocol::Error::unknownCommand,
                                                                    "This copy of Mavelorn takes no commands."});
    if (alive && find(socket)) reply(socket, answer);
}

void SingleInstance::watchFolder() {
    watchNotifier_.reset();
    if (watchFd_ >= 0) ::close(watchFd_);
    watchFd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watchFd_ < 0) return;  // then only a failing listener is noticed
    const std::uint32_t events =
        IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CREATE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
    if (::inotify_add_watch(watchFd_, folder_.c_str(), events) < 0) {
        ::close(watchFd_);
        watchFd_ = -1;
        return;
    }
    watchNotifier_ = std::make_unique<QSocketNotifier>(watchFd_, QSocketNotifier::Read);
    connect(watchNotifier_.get(), &QSocketNotifier::activated, this, &SingleInstance::folderChanged);
}

void SingleInstance::folderChanged() {
    bool folderGone = false;
    alignas(inotify_event) char buf[4096];
    for (;;) {
        const ssize_t n = ::read(watchFd_, buf, sizeof buf);
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
            if (e->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) folderGone = true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    }
    if (folderGone) {
        // The watch went with the folder: without one, the listener is made again below and
        // the folder is watched anew there.
        watchNotifier_.reset();
        ::close(watchFd_);
        watchFd_ = -1;
        stopListening();
    }
    mend();
}

void SingleInstance::mend() {
    if (lockFd_ < 0) return;
    struct stat st {};
    if (::lstat(folder_.c_str(), &st) != 0) {
        // Removed from under the running copy (a cleaner of shared folders): made again as it
        // was, the user's alone.
        if (::mkdir(folder_.c_str(), 0700) != 0 || ::lstat(folder_.c_str(), &st) != 0) return retryLater();
    }
    std::string why;
    if (!isPrivateFolder(st, &why)) {
        problem_ = folder_ + " " + why;
        return retryLater();
    }
    if (watchFd_ < 0) watchFolder();
    // The lock file removed or replaced: the lock goes back to its name, unless a new copy took
    // it there meanwhile.
    if (::lstat(lockPath().c_str(), &st) != 0 || st.st_ino != lockIno_) {
        const int fd = ::open(lockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &st) == 0) {
            ::close(lockFd_);
            lockFd_ = fd;
            lockIno_ = st.st_ino;
        } else if (fd >= 0) {
            ::close(fd);
        }
    }
    // The socket file removed or replaced: a new listener in its place.
    const bool ours = listenFd_ >= 0 && ::lstat(socketPath().c_str(), &st) == 0 && S_ISSOCK(st.st_mode) &&
                      st.st_ino == socketIno_ && st.st_dev == socketDev_;
    if (ours) return;
    stopListening();
    if (listen()) return;
    // Said once when it is lost, not at every try.
    if (!retryMs_)
        std::fprintf(stderr, "mavelorn: %s; later starts and commands cannot reach this copy until it can be made\n",
                     problem_.c_str());
    retryLater();
}

void SingleInstance::retryLater() {
    if (retry_.isActive()) return;
    retryMs_ = retryMs_ ? std::min(retryMs_ * 2, longestRetryMs) : firstRetryMs;
    retry_.start(retryMs_);
}

}  // namespace mavelorn
