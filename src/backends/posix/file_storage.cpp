// SPDX-License-Identifier: MIT
// Values stored as <folder>/<key>.json: read only from a regular file of bounded size, written
// atomically with mode 0600, an unreadable one kept beside as <key>.json.unreadable.
#include "backends/posix/file_storage.h"

#include <cerrno>
#include <cstring>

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
            return {StoredData::Kind::tooLarge, {}, {}};
        case FileContents::Status::unreadable:
            break;
    }
    return {StoredData::Kind::unreadable, {}, path + ": " + c.error};
}

WriteResult FileStorage::setData(const std::string& key, const std::string& bytes) {
    if (!makeFolders(folder_, 0700)) return failure(folder_);
    if (!writeFileAtomically(pathFor(key), bytes, 0600)) return failure(pathFor(key));
    return {};
}

WriteResult FileStorage::keepUnreadable(const std::string& key) {
    if (!keepUnder(pathFor(key), unreadablePathFor(key))) return failure(unreadablePathFor(key));
    return {};
}

void FileStorage::removeInterruptedWrites() { posix::removeInterruptedWrites(folder_); }

}  // namespace mavelorn::posix
