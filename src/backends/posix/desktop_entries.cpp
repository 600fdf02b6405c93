// SPDX-License-Identifier: MIT
// Reading .desktop files: the [Desktop Entry] group, localized names, precedence of folders.
#include "backends/posix/desktop_entries.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "backends/posix/atomic_file.h"

namespace mavelorn::posix {

namespace fs = std::filesystem;

namespace {

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::string dataHome() {
    const std::string x = env("XDG_DATA_HOME");
    if (!x.empty() && x[0] == '/') return x;
    std::string home = env("HOME");
    if (home.empty() || home[0] != '/') {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    return home + "/.local/share";
}

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::string unescape(const std::string& v) {
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] != '\\' || i + 1 == v.size()) {
            out += v[i];
            continue;
        }
        switch (v[++i]) {
            case 's':
                out += ' ';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case '\\':
                out += '\\';
                break;
            default:
                out += '\\';
                out += v[i];
                break;
        }
    }
    return out;
}

// Keys of Name to try, most specific first: lang_COUNTRY@MOD, lang_COUNTRY, lang@MOD, lang.
std::vector<std::string> localeSuffixes(const std::string& locale) {
    std::string l = locale;
    std::string modifier;
    if (auto at = l.find('@'); at != std::string::npos) modifier = l.substr(at + 1), l.erase(at);
    if (auto dot = l.find('.'); dot != std::string::npos) l.erase(dot);
    if (l.empty() || l == "C" || l == "POSIX") return {};
    std::string lang = l, country;
    if (auto us = l.find('_'); us != std::string::npos) lang = l.substr(0, us), country = l.substr(us + 1);
    std::vector<std::string> keys;
    if (!country.empty() && !modifier.empty()) keys.push_back(lang + "_" + country + "@" + modifier);
    if (!country.empty()) keys.push_back(lang + "_" + country);
    if (!modifier.empty()) keys.push_back(lang + "@" + modifier);
    keys.push_back(lang);
    return keys;
}

// The key-value pairs of the [Desktop Entry] group, which must be the file's first group.
std::optional<std::map<std::string, std::string>> readMainGroup(const std::string& path) {
    const auto bytes = readFile(path);
    if (!bytes) return std::nullopt;
    std::istringstream in(*bytes);
    std::map<std::string, std::string> values;
    std::string line;
    bool inGroup = false;
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            if (inGroup) break;
            if (line != "[Desktop Entry]") return std::nullopt;
            inGroup = true;
            continue;
        }
        if (!inGroup) continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = trim(line.substr(0, eq));
        if (!key.empty() && !values.count(key)) values[key] = trim(line.substr(eq + 1));
    }
    if (!inGroup) return std::nullopt;
    return values;
}

// ID and path of every .desktop file under a folder, by ID.
std::map<std::string, std::string> desktopFiles(const std::string& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.extension() != ".desktop" || !it->is_regular_file(ec)) continue;
        std::string id = fs::relative(p, folder, ec).replace_extension().string();
        if (ec || id.empty()) continue;
        std::replace(id.begin(), id.end(), '/', '-');
        files.emplace(id, p.string());
    }
    return files;
}

// The values of a list key: separated by ';', a last ';' optional, empty values dropped.
std::vector<std::string> listOf(const std::string& value) {
    std::vector<std::string> out;
    std::stringstream in(value);
    std::string item;
    while (std::getline(in, item, ';'))
        if (!item.empty()) out.push_back(item);
    return out;
}

std::optional<DesktopEntry> entryOf(const std::string& id, const std::string& path,
                                    const std::vector<std::string>& suffixes) {
    const auto values = readMainGroup(path);
    if (!values) return std::nullopt;
    auto get = [&](const std::string& key) -> std::string {
        auto it = values->find(key);
        return it == values->end() ? "" : it->second;
    };
    if (get("Type") != "Application" || get("Hidden") == "true") return std::nullopt;
    DesktopEntry e;
    e.id = id;
    e.path = path;
    for (const auto& s : suffixes) {
        if (auto it = values->find("Name[" + s + "]"); it != values->end() && !it->second.empty()) {
            e.name = unescape(it->second);
            break;
        }
    }
    if (e.name.empty()) e.name = unescape(get("Name"));
    if (e.name.empty()) return std::nullopt;
    const std::string wmClass = unescape(get("StartupWMClass"));
    e.appClass = wmClass.empty() ? fs::path(path).stem().string() : wmClass;
    e.icon = unescape(get("Icon"));
    e.noDisplay = get("NoDisplay") == "true";
    e.onlyShowIn = listOf(get("OnlyShowIn"));
    e.notShowIn = listOf(get("NotShowIn"));
    e.tryExec = unescape(get("TryExec"));
    return e;
}

bool runnable(const std::string& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec) && ::access(file.c_str(), X_OK) == 0;
}

bool installed(const std::string& program) {
    if (program.empty()) return true;
    if (program.find('/') != std::string::npos) return program[0] == '/' && runnable(program);
    std::stringstream path(env("PATH"));
    std::string dir;
    while (std::getline(path, dir, ':'))
        if (!dir.empty() && runnable(dir + "/" + program)) return true;
    return false;
}

}  // namespace

std::vector<std::string> applicationFolders() {
    std::vector<std::string> folders{dataHome() + "/applications"};
    std::string dirs = env("XDG_DATA_DIRS");
    if (dirs.empty()) dirs = "/usr/local/share:/usr/share";
    std::stringstream list(dirs);
    std::string dir;
    while (std::getline(list, dir, ':'))
        if (!dir.empty() && dir[0] == '/') folders.push_back(dir + "/applications");
    return folders;
}

std::vector<std::string> currentDesktops() {
    std::vector<std::string> out;
    std::stringstream in(env("XDG_CURRENT_DESKTOP"));
    std::string name;
    while (std::getline(in, name, ':'))
        if (!name.empty()) out.push_back(name);
    return out;
}

bool offered(const DesktopEntry& e, const std::vector<std::string>& desktops) {
    if (e.noDisplay) return false;
    auto names = [&](const std::vector<std::string>& list) {
        return std::any_of(desktops.begin(), desktops.end(),
                           [&](const std::string& d) { return std::find(list.begin(), list.end(), d) != list.end(); });
    };
    if (!e.onlyShowIn.empty() && !names(e.onlyShowIn)) return false;
    if (names(e.notShowIn)) return false;
    return installed(e.tryExec);
}

std::string messagesLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (std::string v = env(name); !v.empty()) return v;
    return "";
}

std::vector<DesktopEntry> installedApplications(const std::vector<std::string>& folders, const std::string& locale) {
    const auto suffixes = localeSuffixes(locale);
    std::set<std::string> seen;
    std::vector<DesktopEntry> entries;
    for (const auto& folder : folders) {
        for (const auto& [id, path] : desktopFiles(folder)) {
            if (!seen.insert(id).second) continue;
            if (auto e = entryOf(id, path, suffixes)) entries.push_back(std::move(*e));
        }
    }
    return entries;
}

}  // namespace mavelorn::posix
