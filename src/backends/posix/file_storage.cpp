// SPDX-License-Identifier: MIT
// Values stored as <folder>/<key>.json: read only from a regular file of bounded size, written
// atomically with mode 0600 (through a link to a file of the user, beside its target), an
// unreadable one kept beside as <key>.json.unreadable.
#include "backends/posix/file_storage.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "backends/posix/atomic_file.h"

namespace mavelorn::posix {

namespace {

WriteResult failure(const std::string& path) { return {false, path + ": " + std::strerror(errno)}; }

}  // namespace

FileStorage::FileStorage(std::string folder) : folder_(std::move(folder)) {}

std::string FileStorage::defaultFolder() { return configHome() + "/mavelorn"; }

std::string FileStorage::pathFor(const std::string& key) const { return folder_ + "/" + key + ".json"; }

StoredData FileStorage::data(const std::string& key) {
    const std::string path = pathFor(key);
    FileContents c = readRegularFile(path);
    switch (c.status) {
        case FileContents::Status::read:
            return {StoredData::Kind::readable, std::move(c.bytes), {}};
        case FileContents::Status::missing:
            return {};
        case FileContents::Status::tooLarge:
            return {StoredData::Kind::tooLarge,
                    {},
                    path + ": Is larger than " + std::to_string(fileSizeLimit >> 20) +
                        " MiB, more than a record of settings holds"};
        case FileContents::Status::unreadable:
            break;
    }
    return {StoredData::Kind::unreadable, {}, path + ": " + c.error};
}

WriteResult FileStorage::setData(const std::string& key, const std::string& bytes) {
    if (!makeFolders(folder_, 0700)) return failure(folder_);
    const std::string path = pathFor(key);
    std::string why;
    // A record linked into another folder (a repository of dotfiles) is written there, and the
    // link stays; a link the program must not write through is left as it is.
    const auto place = writePlace(path, &why);
    if (!place) return {false, path + ": " + why};
    if (!writeFileAtomically(place->path, bytes, place->linked ? place->mode : 0600)) return failure(place->path);
    return {};
}

WriteResult FileStorage::keepUnreadable(const std::string& key) {
    const std::string path = pathFor(key);
    std::string why;
    const auto place = writePlace(path, &why);
    if (!place) return {false, path + ": " + why};
    // The copy of a linked record is made here, beside the link; the file it leads to stays where it is.
    if (!keepUnder(place->path, unreadablePathFor(key), !place->linked)) return failure(unreadablePathFor(key));
    return {};
}

void FileStorage::removeInterruptedWrites() {
    posix::removeInterruptedWrites(folder_);
    // Writes through a link leave their temporary files beside the link's target.
    DIR* dir = ::opendir(folder_.c_str());
    if (!dir) return;
    std::vector<std::string> links;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        struct stat st {};
        if (name.ends_with(".json") && ::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(st.st_mode))
            links.push_back(folder_ + "/" + name);
    }
    ::closedir(dir);
    for (const std::string& link : links)
        if (const auto place = writePlace(link, nullptr); place && place->linked)
            posix::removeInterruptedWritesOf(place->path);
}

}  // namespace mavelorn::posix
