// SPDX-License-Identifier: MIT
// Looking the program up as PATH and the install layout see it.
#include "backends/posix/installation.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <sstream>

#ifndef MAVELORN_DATADIR_FROM_BINDIR
#error "MAVELORN_DATADIR_FROM_BINDIR must name the data folder relative to the program's folder"
#endif

namespace mavelorn::posix {

namespace {

std::string realPath(const std::string& path) {
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : std::string();
}

}  // namespace

std::string ownExecutable() { return executableOf("self"); }

std::string executableOf(const std::string& process) {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(("/proc/" + process + "/exe").c_str(), buf, sizeof buf - 1);
    if (n <= 0) return "";
    std::string path(buf, static_cast<std::size_t>(n));
    // The kernel marks a file that is gone from its folder.
    const std::string deleted = " (deleted)";
    if (path.size() > deleted.size() && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
        path.resize(path.size() - deleted.size());
    return path;
}

bool pathFinds(const std::string& name, const std::string& program, const char* path) {
    struct stat self {};
    if (!path || name.empty() || name.find('/') != std::string::npos || ::stat(program.c_str(), &self) != 0)
        return false;
    std::istringstream folders(path);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // Empty and relative entries depend on the folder a session starts in: never relied on.
        if (folder.empty() || folder[0] != '/') continue;
        const std::string candidate = folder + "/" + name;
        struct stat st {};
        if (::stat(candidate.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(candidate.c_str(), X_OK) != 0)
            continue;
        // The first one found is what the name starts.
        return st.st_dev == self.st_dev && st.st_ino == self.st_ino;
    }
    return false;
}

std::string launchCommand(const std::string& name, const std::string& program, const char* path) {
    return pathFinds(name, program, path) ? name : program;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool readable(const std::string& path) { return ::access(path.c_str(), R_OK) == 0; }

std::optional<std::string> installedDataFolder(const std::string& program) {
    const std::string self = realPath(program);
    const auto slash = self.rfind('/');
    if (slash == std::string::npos) return std::nullopt;
    const std::string folder = realPath(self.substr(0, slash) + "/" + MAVELORN_DATADIR_FROM_BINDIR);
    struct stat st {};
    if (folder.empty() || ::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    return folder;
}

}  // namespace mavelorn::posix
