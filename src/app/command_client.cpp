// SPDX-License-Identifier: MIT
// Answers turned into lines for people, or passed on as JSON; a command never starts the program.
#include "app/command_client.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "app/single_instance.h"
#include "base/l10n.h"

namespace mavelorn::CommandClient {

using CommandProtocol::Error;
using CommandProtocol::Verb;
using nlohmann::json;

namespace {

// The Layouts tab's word for current zones that are no named layout's.
constexpr const char* customLayout = "Custom (current)";

std::string padded(const std::string& s, std::size_t width) {
    return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

std::string listLines(const json& list) {
    std::string out;
    for (const json& l : list) out += l.at("name").get<std::string>() + "\n";
    return out;
}

// Name, title and shortcut in columns.
std::string actionLines(const json& list, const std::string& indent = "") {
    std::size_t nameWidth = 0, titleWidth = 0;
    for (const json& a : list) {
        nameWidth = std::max(nameWidth, a.at("name").get<std::string>().size());
        titleWidth = std::max(titleWidth, a.at("title").get<std::string>().size());
    }
    std::string out;
    for (const json& a : list) {
        std::string line = indent + padded(a.at("name").get<std::string>(), nameWidth + 2);
        const std::string shortcut = a.at("shortcut").get<std::string>();
        line += shortcut.empty() ? a.at("title").get<std::string>()
                                 : padded(a.at("title").get<std::string>(), titleWidth + 2) + shortcut;
        out += line + "\n";
    }
    return out;
}

// One line a window: its id as --window takes it (an X id in hexadecimal, as xprop and xdotool
// print it; the larger ids of GNOME Shell in decimal), its class, its title.
std::string windowLines(const json& list) {
    std::vector<std::pair<std::string, std::string>> rows;
    std::size_t idWidth = 0, classWidth = 0;
    for (const json& w : list) {
        const std::uint64_t id = w.at("id").get<std::uint64_t>();
        char text[32];
        if (id <= 0xffffffffu)
            std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(id));
        else
            std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(id));
        rows.emplace_back(text, w.at("class").get<std::string>());
        idWidth = std::max(idWidth, rows.back().first.size());
        classWidth = std::max(classWidth, rows.back().second.size());
    }
    std::string out;
    for (std::size_t i = 0; i < rows.size(); ++i)
        out += padded(rows[i].first, idWidth + 2) + padded(rows[i].second, classWidth + 2) +
               list[i].at("title").get<std::string>() + "\n";
    return out;
}

std::string statusLines(const json& s) {
    // The labels in the user's language; the names stay as the commands take them.
    std::string out = l10n::arg(l10n::translate("mavelorn::CommandClient", "Mavelorn %1 is running."),
                                {s.at("version").get<std::string>()}) +
                      "\n";
    out += l10n::arg(l10n::translate("mavelorn::CommandClient", "Paused: %1"),
                     {s.at("paused").get<bool>() ? l10n::translate("mavelorn::CommandClient", "yes")
                                                 : l10n::translate("mavelorn::CommandClient", "no")}) +
           "\n";
    const std::string layout = s.at("layout").get<std::string>();
    out += l10n::arg(l10n::translate("mavelorn::CommandClient", "Layout: %1"),
                     {layout.empty() ? std::string(customLayout) : layout}) +
           "\n";
    const json& wm = s.at("windowManager");
    out +=
        l10n::arg(l10n::translate("mavelorn::CommandClient", "Window manager: %1"),
                  {wm.is_string() ? wm.get<std::string>() : l10n::translate("mavelorn::CommandClient", "none found")}) +
        "\n";
    const json& taken = s.at("takenShortcuts");
    if (taken.empty())
        return out + l10n::translate("mavelorn::CommandClient", "Shortcuts another program holds: none") + "\n";
    return out + l10n::translate("mavelorn::CommandClient", "Shortcuts another program holds:") + "\n" +
           actionLines(taken, "  ");
}

// What a successful answer prints.
std::string shown(const CommandProtocol::Command& c, const json& answer) {
    if (c.json) return answer.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
    switch (c.verb) {
        case Verb::layout:
            if (!c.name.empty()) return "";
            {
                const std::string name = answer.at("layout").get<std::string>();
                return (name.empty() ? std::string(customLayout) : name) + "\n";
            }
        case Verb::layouts:
            return listLines(answer.at("layouts"));
        case Verb::actions:
            return actionLines(answer.at("actions"));
        case Verb::status:
            return statusLines(answer);
        case Verb::windows:
            return windowLines(answer.at("windows"));
        default:
            return "";
    }
}

}  // namespace

int statusOf(const std::string& errorName) {
    switch (CommandProtocol::errorNamed(errorName).value_or(Error::badRequest)) {
        case Error::unknownAction:
        case Error::unknownZone:
        case Error::zoneDisabled:
        case Error::unknownLayout:
        case Error::unknownWindow:
            return CommandLine::misuseStatus;
        default:
            return 3;
    }
}

Printed run(const CommandProtocol::Command& command, const std::string& socketPath, double timeoutSeconds) {
    const auto reply = SingleInstance::ask(socketPath, CommandProtocol::request(command), timeoutSeconds);
    using Kind = SingleInstance::Reply::Kind;
    if (reply.kind == Kind::noCopy)
        return {"", "mavelorn: " + l10n::translate("mavelorn::CommandClient", "Mavelorn is not running.") + "\n",
                notRunningStatus};
    if (reply.kind == Kind::noAnswer)
        return {"",
                "mavelorn: " +
                    l10n::translate("mavelorn::CommandClient", "the running copy of Mavelorn did not answer.") + "\n",
                notRunningStatus};
    const Printed unreadable{
        "",
        "mavelorn: " +
            l10n::translate("mavelorn::CommandClient",
                            "the running copy of Mavelorn gave an answer this version cannot read.") +
            "\n",
        notRunningStatus};
    json answer = json::parse(reply.line, nullptr, /*allow_exceptions=*/false);
    if (!answer.is_object()) return unreadable;
    // Parts of an answer of another version may be missing or of another kind.
    try {
        if (!answer.at("ok").get<bool>()) {
            const std::string error = answer.at("error").get<std::string>();
            return {"", "mavelorn: " + answer.at("message").get<std::string>() + "\n", statusOf(error)};
        }
        answer.erase("ok");
        return {shown(command, answer), "", 0};
    } catch (const json::exception&) {
        return unreadable;
    }
}

}  // namespace mavelorn::CommandClient
