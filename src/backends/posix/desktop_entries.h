// SPDX-License-Identifier: MIT
// The catalog of installed applications: the .desktop entries of the XDG data folders.
#pragma once

#include <string>
#include <vector>

namespace mavelorn::posix {

struct DesktopEntry {
    std::string id;          // desktop-file ID: path under applications/ with '/' as '-', less ".desktop"
    std::string appClass;    // StartupWMClass, which names the windows' WM_CLASS; else the file name less .desktop
    std::string name;        // Name in the user's language
    std::string icon;        // theme icon name or absolute path; may be empty
    bool noDisplay = false;  // installed, but not to be offered in lists of applications
    std::vector<std::string> onlyShowIn, notShowIn;  // desktops that list it only, or never
    std::string tryExec;                             // a program that must be installed for it to be listed
    std::string path;
    friend bool operator==(const DesktopEntry&, const DesktopEntry&) = default;
};

// applications/ of $XDG_DATA_HOME (default ~/.local/share), then of each $XDG_DATA_DIRS folder
// (default /usr/local/share:/usr/share): highest precedence first.
std::vector<std::string> applicationFolders();

// The language of messages: $LC_ALL, else $LC_MESSAGES, else $LANG.
std::string messagesLocale();

// The desktops the session runs: $XDG_CURRENT_DESKTOP split at its colons.
std::vector<std::string> currentDesktops();

// Whether lists of applications offer the entry on those desktops: not NoDisplay, listed on one of
// them where OnlyShowIn names any, on none of them that NotShowIn names, and with its TryExec
// program installed (an absolute path, or a name found in $PATH, that can be run).
bool offered(const DesktopEntry& e, const std::vector<std::string>& desktops);

// Every application entry of the folders, in folder order and by ID within a folder. For one ID
// the file of the first folder decides: a Hidden entry or one of another Type hides the later ones.
// Entries without a Name are skipped.
std::vector<DesktopEntry> installedApplications(const std::vector<std::string>& folders, const std::string& locale);

}  // namespace mavelorn::posix
