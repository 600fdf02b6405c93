// SPDX-License-Identifier: MIT
// Small whole files read with care and replaced atomically: either the old or the new contents, never a mix.
#pragma once

#include <sys/types.h>
#include <cstddef>
#include <optional>
#include <string>

namespace mavelorn::posix {

// Large enough for any file of settings a person keeps, small enough to read at once.
inline constexpr std::size_t fileSizeLimit = 4 * 1024 * 1024;

struct FileContents {
    enum class Status {
        read,        // bytes holds the whole file
        missing,     // nothing stands at the path
        tooLarge,    // a regular file beyond the limit, not read
        unreadable,  // something stands there that cannot be read; error says what
    };
    Status status = Status::missing;
    std::string bytes;
    std::string error;
};

// Reads a regular file (also through symbolic links) of at most limit bytes. A folder, a named pipe,
// a device or a socket at path is unreadable and is never opened, so reading cannot block or run
// without end.
FileContents readRegularFile(const std::string& path, std::size_t limit = fileSizeLimit);
// The contents of a regular file within the limit; absent for anything else.
std::optional<std::string> readFile(const std::string& path);

// Writes a temporary file in the same folder, flushes it to disk and renames it over path.
// On failure the old file stays as it was, the temporary file is removed and errno tells why.
bool writeFileAtomically(const std::string& path, const std::string& bytes, mode_t mode);
// Removes the temporary files of writes into folder that were cut short (the process killed before
// its rename). Only for a folder no one else writes into at the same time.
void removeInterruptedWrites(const std::string& folder);
// The same for the writes of one file only, in a folder that other files share.
void removeInterruptedWritesOf(const std::string& path);

// Where a write of path goes so that it lands where the user meant: path itself, unless path is a
// symbolic link; then the regular file of this user it leads to (through every link), so that the
// link stays. For a link to anything else absent, with why saying what it leads to.
struct WritePlace {
    std::string path;
    bool linked = false;  // path is a link's target
    mode_t mode = 0;      // linked: the target's permissions, which the write keeps
};
std::optional<WritePlace> writePlace(const std::string& path, std::string* why);

// Gives the file at path a second name, copy, replacing whatever had that name; the file stays at
// path. Where the file system has no hard links, it moves to copy instead, or, unless it may move,
// its bytes are copied. Nothing at path: nothing to keep, true. On failure errno tells why.
bool keepUnder(const std::string& path, const std::string& copy, bool mayMove = true);

// Creates the folder and its missing parents with the given mode; true when it exists afterwards.
bool makeFolders(const std::string& path, mode_t mode);
// $XDG_CONFIG_HOME when set and absolute, else ~/.config.
std::string configHome();

}  // namespace mavelorn::posix
