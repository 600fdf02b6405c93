// SPDX-License-Identifier: MIT
// Where the running program lives: its own file, whether PATH finds it by name, its data folder.
#pragma once

#include <optional>
#include <string>

namespace mavelorn::posix {

// The running executable's absolute path; empty when the system does not tell.
std::string ownExecutable();
// The folder of a file's path ("." for a bare name).
std::string folderOf(const std::string& path);
// Whether this user may read the file.
bool readable(const std::string& path);
// The same for a process ("self" or a process id). A file that was replaced while it ran (an
// upgrade) is named by its path, which now holds its successor.
std::string executableOf(const std::string& process);

// True when the first executable file called name in the folders of path (a PATH value) is
// program itself, links followed: the bare name then starts this same program.
bool pathFinds(const std::string& name, const std::string& program, const char* path);

// How a desktop entry should start program: by name when PATH finds it under that name (an
// installed copy, which may move on an upgrade), by its absolute path otherwise (a build tree).
std::string launchCommand(const std::string& name, const std::string& program, const char* path);

// The installed data folder of program (<prefix>/share for <prefix>/bin/mavelorn), when that
// folder exists; absent for a program that was not installed.
std::optional<std::string> installedDataFolder(const std::string& program);

}  // namespace mavelorn::posix
