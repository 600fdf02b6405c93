// SPDX-License-Identifier: MIT
// Careful reads (regular files only, bounded) and atomic replacement: temporary file, fsync, rename,
// fsync of the folder.
#include "backends/posix/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <string_view>
#include <vector>

#include "base/l10n.h"

namespace mavelorn::posix {

namespace {

// What mkstemp makes of a name: six letters or digits after this.
constexpr std::string_view temporaryMark = ".tmp-";
constexpr std::size_t temporaryLetters = 6;

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A rename or a new name must reach the disk too.
void syncFolderOf(const std::string& path) {
    const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

bool writeAll(int fd, const std::string& bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Worded as the system words its errors, for messages that name the file.
std::string notAFile(mode_t mode) {
    if (S_ISDIR(mode)) return std::strerror(EISDIR);
    if (S_ISFIFO(mode)) return l10n::translate("mavelorn::AtomicFile", "Is a named pipe, not a file");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return l10n::translate("mavelorn::AtomicFile", "Is a device, not a file");
    if (S_ISSOCK(mode)) return l10n::translate("mavelorn::AtomicFile", "Is a socket, not a file");
    return l10n::translate("mavelorn::AtomicFile", "Is not a regular file");
}

FileContents unreadable(std::string why) {
    FileContents c;
    c.status = FileContents::Status::unreadable;
    c.error = std::move(why);
    return c;
}

FileContents tooLarge() {
    FileContents c;
    c.status = FileContents::Status::tooLarge;
    return c;
}

bool isTemporaryName(std::string_view name) {
    const std::size_t tail = temporaryMark.size() + temporaryLetters;
    if (name.size() <= tail) return false;
    if (name.substr(name.size() - tail, temporaryMark.size()) != temporaryMark) return false;
    for (char c : name.substr(name.size() - temporaryLetters))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// Removes the temporary files in folder whose names pass the test; files only, never links.
template <typename Test>
void removeTemporaries(const std::string& folder, Test test) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const int fd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        if (!isTemporaryName(e->d_name) || !test(std::string_view(e->d_name))) continue;
        struct stat st {};
        // Only files: a folder or a link of that name is not one of ours.
        if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(fd, e->d_name, 0);
    }
    ::closedir(dir);
}

std::string nameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The bytes of the regular file at path, in full, atomically under copy.
bool copyInto(const std::string& path, const std::string& copy) {
    const int in = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (in < 0) return errno == ENOENT;
    std::string bytes;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : 0;
            ::close(in);
            if (err) {
                errno = err;
                return false;
            }
            break;
        }
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    return writeFileAtomically(copy, bytes, 0600);
}

}  // namespace

FileContents readRegularFile(const std::string& path, std::size_t limit) {
    // Looked at before it is opened: opening a named pipe waits for a writer, and opening a
    // device can have effects of its own.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // A file where a folder of the path should be: nothing can stand at path either.
        if (errno == ENOENT || errno == ENOTDIR) return {};
        return unreadable(std::strerror(errno));
    }
    if (!S_ISREG(st.st_mode)) return unreadable(notAFile(st.st_mode));
    if (static_cast<std::size_t>(st.st_size) > limit) return tooLarge();

    // Non-blocking, in case it was swapped for a pipe since, or is a kernel file that waits.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return {};
        return unreadable(std::strerror(errno));
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const std::string why = S_ISREG(st.st_mode) ? std::strerror(errno) : notAFile(st.st_mode);
        ::close(fd);
        return unreadable(why);
    }
    FileContents out;
    out.status = FileContents::Status::read;
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            const std::string why = std::strerror(errno);
            ::close(fd);
            return unreadable(why);
        }
        if (n == 0) break;
        out.bytes.append(buf, static_cast<size_t>(n));
        // A file that grows while it is read ends at the limit like one that was large before.
        if (out.bytes.size() > limit) {
            ::close(fd);
            return tooLarge();
        }
    }
    ::close(fd);
    return out;
}

std::optional<std::string> readFile(const std::string& path) {
    FileContents c = readRegularFile(path);
    if (c.status != FileContents::Status::read) return std::nullopt;
    return std::move(c.bytes);
}

bool writeFileAtomically(const std::string& path, const std::string& bytes, mode_t mode) {
    std::string pattern = path + std::string(temporaryMark) + std::string(temporaryLetters, 'X');
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return false;
    const std::string tmp(name.data());
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        const int saved = errno;  // the cause, for the caller's message
        ::unlink(tmp.c_str());
        errno = saved;
        return false;
    }
    syncFolderOf(path);
    return true;
}

void removeInterruptedWrites(const std::string& folder) {
    removeTemporaries(folder, [](std::string_view) { return true; });
}

void removeInterruptedWritesOf(const std::string& path) {
    const std::string name = nameOf(path);
    const std::size_t tail = temporaryMark.size() + temporaryLetters;
    removeTemporaries(folderOf(path), [&](std::string_view n) { return n.substr(0, n.size() - tail) == name; });
}

std::optional<WritePlace> writePlace(const std::string& path, std::string* why) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return WritePlace{path};
    // Said as the link says it, for the message.
    std::string named;
    char buf[4096];
    if (const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf); n > 0) named.assign(buf, static_cast<size_t>(n));
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) {
        if (why)
            *why = errno == ENOENT ? l10n::arg(l10n::translate("mavelorn::AtomicFile",
                                                               "Is a symbolic link to %1, which does not exist"),
                                               {named})
                                   : std::strerror(errno);
        return std::nullopt;
    }
    const std::string target(resolved);
    std::free(resolved);
    if (::stat(target.c_str(), &st) != 0) {
        if (why) *why = std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        if (why)
            *why = l10n::arg(l10n::translate("mavelorn::AtomicFile", "Is a symbolic link to %1, which is not a file"),
                             {target});
        return std::nullopt;
    }
    // Another user's file is theirs to change, whoever made the link.
    if (st.st_uid != ::geteuid()) {
        if (why)
            *why = l10n::arg(
                l10n::translate("mavelorn::AtomicFile", "Is a symbolic link to %1, a file of another user"), {target});
        return std::nullopt;
    }
    return WritePlace{target, true, static_cast<mode_t>(st.st_mode & 07777)};
}

bool keepUnder(const std::string& path, const std::string& copy, bool mayMove) {
    if (::unlink(copy.c_str()) != 0 && errno != ENOENT) return false;
    if (::link(path.c_str(), copy.c_str()) != 0) {
        if (errno == ENOENT) return true;
        // File systems without hard links (and links refused for a file of another owner).
        if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK && errno != EXDEV) return false;
        if (!mayMove) return copyInto(path, copy);
        if (::rename(path.c_str(), copy.c_str()) != 0) return errno == ENOENT;
    }
    syncFolderOf(copy);
    return true;
}

bool makeFolders(const std::string& path, mode_t mode) {
    struct stat st {};
    // errno tells why, for a caller's message; a file in the way is not a folder.
    const auto isFolder = [&] {
        if (S_ISDIR(st.st_mode)) return true;
        errno = ENOTDIR;
        return false;
    };
    if (::stat(path.c_str(), &st) == 0) return isFolder();
    const std::string parent = folderOf(path);
    if (parent != path && parent != "." && parent != "/") makeFolders(parent, mode);
    if (::mkdir(path.c_str(), mode) == 0) return true;
    const int err = errno;
    if (err == EEXIST && ::stat(path.c_str(), &st) == 0) return isFolder();
    errno = err;
    return false;
}

std::string configHome() {
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && x[0] == '/') return x;
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    return std::string(home ? home : "") + "/.config";
}

}  // namespace mavelorn::posix
