// SPDX-License-Identifier: MIT
// Writing, reading and removing the autostart entry; a system-wide entry is hidden, not removed.
#include "backends/posix/xdg_autostart.h"

#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "backends/posix/atomic_file.h"
#include "base/l10n.h"

namespace mavelorn::posix {

namespace {

const char* kFileName = "mavelorn.desktop";

std::string reason() { return std::strerror(errno); }

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// A name that a desktop entry holds as it stands: a command that PATH looks up, an icon's name.
bool isPlainName(const std::string& s) {
    if (s.empty() || s[0] == '-') return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-' && c != '+') return false;
    return true;
}

// Whether an entry's text starts the program: not Hidden, not switched off.
bool entryEnabled(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    bool inMain = false;
    bool enabled = true;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            inMain = line == "[Desktop Entry]";
            continue;
        }
        if (!inMain) continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = trim(line.substr(0, eq));
        const std::string value = trim(line.substr(eq + 1));
        if (key == "Hidden" && value == "true") enabled = false;
        if (key == "X-GNOME-Autostart-enabled" && value == "false") enabled = false;
    }
    return enabled;
}

}  // namespace

XdgAutostart::XdgAutostart(std::string program, std::optional<std::string> configHome,
                           std::optional<std::vector<std::string>> configDirs, std::string icon)
    : program_(std::move(program)),
      icon_(std::move(icon)),
      configHome_(std::move(configHome)),
      configDirs_(std::move(configDirs)) {}

std::string XdgAutostart::home() const { return configHome_ ? *configHome_ : configHome(); }

std::vector<std::string> XdgAutostart::dirs() const {
    if (configDirs_) return *configDirs_;
    std::vector<std::string> out;
    const char* env = std::getenv("XDG_CONFIG_DIRS");
    std::istringstream in(env && *env ? env : "/etc/xdg");
    std::string d;
    while (std::getline(in, d, ':'))
        if (!d.empty() && d[0] == '/') out.push_back(d);
    return out;
}

std::string XdgAutostart::entryPath() const { return home() + "/autostart/" + kFileName; }

bool XdgAutostart::systemEntryEnabled() const {
    // The first folder that has the entry decides, as it hides the later ones.
    for (const std::string& d : dirs())
        if (auto text = readFile(d + "/autostart/" + kFileName)) return entryEnabled(*text);
    return false;
}

std::optional<std::string> XdgAutostart::execValue(const std::string& program) {
    std::string out = "\"";
    for (char c : program) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
        switch (c) {
            // Inside quotes these four take a backslash; the value's own escaping then
            // doubles every backslash once more.
            case '"':
                out += "\\\\\"";
                break;
            case '`':
                out += "\\\\`";
                break;
            case '$':
                out += "\\\\$";
                break;
            case '\\':
                out += "\\\\\\\\";
                break;
            case '%':
                out += "%%";
                break;  // not a field code
            default:
                out += c;
        }
    }
    return out + "\"";
}

AutostartStatus XdgAutostart::status() {
    if (auto text = readFile(entryPath())) return entryEnabled(*text) ? AutostartStatus::on : AutostartStatus::off;
    return systemEntryEnabled() ? AutostartStatus::on : AutostartStatus::off;
}

namespace {

// The reason read before anything else can change errno.
std::string cannotCreate(const std::string& folder) {
    const std::string why = reason();
    return l10n::arg(l10n::translate("mavelorn::XdgAutostart", "Could not create the folder %1: %2."), {folder, why});
}

std::string cannotWrite(const std::string& entry) {
    const std::string why = reason();
    return l10n::arg(l10n::translate("mavelorn::XdgAutostart", "Could not write the autostart entry %1: %2."),
                     {entry, why});
}

std::string cannotRemove(const std::string& entry) {
    const std::string why = reason();
    return l10n::arg(l10n::translate("mavelorn::XdgAutostart", "Could not remove the autostart entry %1: %2."),
                     {entry, why});
}

}  // namespace

std::optional<std::string> XdgAutostart::enable() {
    std::optional<std::string> exec;
    if (isPlainName(program_))
        exec = program_;
    else if (!program_.empty() && program_[0] == '/')
        exec = execValue(program_);
    if (!exec)
        return l10n::arg(
            l10n::translate("mavelorn::XdgAutostart", "Mavelorn cannot start at login from where it is now (%1)."),
            {program_});
    const std::string folder = home() + "/autostart";
    if (!makeFolders(folder, 0700)) return cannotCreate(folder);
    const std::string entry =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Mavelorn\n"
        "Comment=Snap windows into zones\n"
        "Exec=" +
        *exec + "\n" + (isPlainName(icon_) ? "Icon=" + icon_ + "\n" : std::string()) +
        "Terminal=false\n"
        "X-GNOME-Autostart-enabled=true\n";
    if (!writeFileAtomically(entryPath(), entry, 0644)) return cannotWrite(entryPath());
    return std::nullopt;
}

std::optional<std::string> XdgAutostart::disable() {
    if (::unlink(entryPath().c_str()) != 0 && errno != ENOENT) return cannotRemove(entryPath());
    if (!systemEntryEnabled()) return std::nullopt;
    // An entry of the system's folders starts the program unless a hidden one of the user's
    // own folder stands in front of it.
    const std::string folder = home() + "/autostart";
    if (!makeFolders(folder, 0700)) return cannotCreate(folder);
    if (!writeFileAtomically(entryPath(), "[Desktop Entry]\nType=Application\nName=Mavelorn\nHidden=true\n", 0644))
        return cannotWrite(entryPath());
    return std::nullopt;
}

}  // namespace mavelorn::posix
