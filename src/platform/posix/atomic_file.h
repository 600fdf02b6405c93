// SPDX-License-Identifier: MIT
// Whole-file writes that leave either the old or the new contents, never a mix.
#pragma once

#include <sys/types.h>
#include <optional>
#include <string>

namespace mavelorn::posix {

// Writes a temporary file in the same folder, flushes it to disk and renames it over path.
// On failure the old file stays as it was, the temporary file is removed and errno tells why.
bool writeFileAtomically(const std::string& path, const std::string& bytes, mode_t mode);
std::optional<std::string> readFile(const std::string& path);
// Creates the folder and its missing parents with the given mode; true when it exists afterwards.
bool makeFolders(const std::string& path, mode_t mode);
// $XDG_CONFIG_HOME when set and absolute, else ~/.config.
std::string configHome();

}  // namespace mavelorn::posix
