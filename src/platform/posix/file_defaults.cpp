// SPDX-License-Identifier: MIT
// Values stored as <folder>/<key>.json, written atomically with mode 0600.
#include "platform/posix/file_defaults.h"

#include "platform/posix/atomic_file.h"

namespace mavelorn::posix {

FileDefaults::FileDefaults(std::string folder) : folder_(std::move(folder)) {}

std::string FileDefaults::defaultFolder() { return configHome() + "/mavelorn"; }

std::string FileDefaults::pathFor(const std::string& key) const { return folder_ + "/" + key + ".json"; }

std::optional<std::string> FileDefaults::data(const std::string& key) { return readFile(pathFor(key)); }

bool FileDefaults::setData(const std::string& key, const std::string& bytes) {
    if (!makeFolders(folder_, 0700)) return false;
    return writeFileAtomically(pathFor(key), bytes, 0600);
}

bool FileDefaults::keepUnreadable(const std::string& key, const std::string& bytes) {
    if (!makeFolders(folder_, 0700)) return false;
    return writeFileAtomically(pathFor(key) + ".unreadable", bytes, 0600);
}

}  // namespace mavelorn::posix
