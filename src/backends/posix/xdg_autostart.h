// SPDX-License-Identifier: MIT
// The program's autostart entry as the XDG autostart file $XDG_CONFIG_HOME/autostart/mavelorn.desktop.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "seams/autostart.h"

namespace mavelorn::posix {

class XdgAutostart : public Autostart {
public:
    // program: what the entry starts, an absolute path or a command name that PATH finds.
    // configHome and configDirs default to the XDG folders ($XDG_CONFIG_HOME or ~/.config;
    // $XDG_CONFIG_DIRS or /etc/xdg). icon: the icon theme's name of the entry's icon, if any.
    explicit XdgAutostart(std::string program, std::optional<std::string> configHome = std::nullopt,
                          std::optional<std::vector<std::string>> configDirs = std::nullopt, std::string icon = {});

    AutostartStatus status() override;
    std::optional<std::string> enable() override;
    std::optional<std::string> disable() override;

    std::string entryPath() const;

    // The Exec value that starts program with no arguments, quoted as desktop entries
    // require; absent for a path that cannot be written into one (control characters).
    static std::optional<std::string> execValue(const std::string& program);

private:
    std::string home() const;
    std::vector<std::string> dirs() const;
    // True when an entry exists in the system folders and is not hidden.
    bool systemEntryEnabled() const;

    std::string program_;
    std::string icon_;
    std::optional<std::string> configHome_;
    std::optional<std::vector<std::string>> configDirs_;
};

}  // namespace mavelorn::posix
