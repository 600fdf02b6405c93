// SPDX-License-Identifier: MIT
// Request and answer lines as compact JSON; keys a copy does not know are passed over, so a newer
// client may add some.
#include "app/command_protocol.h"

#include <array>
#include <set>
#include <utility>
#include <vector>

namespace mavelorn::CommandProtocol {

using nlohmann::json;

namespace {

constexpr std::array<std::pair<Verb, const char*>, 11> verbs = {{
    {Verb::action, "action"},
    {Verb::actions, "actions"},
    {Verb::snap, "snap"},
    {Verb::layout, "layout"},
    {Verb::layouts, "layouts"},
    {Verb::windows, "windows"},
    {Verb::pause, "pause"},
    {Verb::resume, "resume"},
    {Verb::settings, "settings"},
    {Verb::quit, "quit"},
    {Verb::status, "status"},
}};

constexpr std::array<std::pair<Error, const char*>, 11> errors = {{
    {Error::badRequest, "BadRequest"},
    {Error::unknownCommand, "UnknownCommand"},
    {Error::unknownAction, "UnknownAction"},
    {Error::unknownZone, "UnknownZone"},
    {Error::zoneDisabled, "ZoneDisabled"},
    {Error::unknownLayout, "UnknownLayout"},
    {Error::unknownWindow, "UnknownWindow"},
    {Error::notMovable, "NotMovable"},
    {Error::noWindow, "NoWindow"},
    {Error::paused, "Paused"},
    {Error::noWindowManager, "NoWindowManager"},
}};

// Text that came from a settings record or a peer may hold bytes that are not UTF-8; they are
// replaced rather than refused, so an answer can always be written.
std::string line(const json& document) { return document.dump(-1, ' ', false, json::error_handler_t::replace); }

Parsed bad(std::string message) { return {std::nullopt, {Error::badRequest, std::move(message)}}; }

// The name of a value in one of the tables above, and the value of a name.
template <typename E, std::size_t N>
std::string nameIn(const std::array<std::pair<E, const char*>, N>& table, E value) {
    for (const auto& [v, name] : table)
        if (v == value) return name;
    return "";
}

template <typename E, std::size_t N>
std::optional<E> valueIn(const std::array<std::pair<E, const char*>, N>& table, std::string_view name) {
    for (const auto& [v, n] : table)
        if (name == n) return v;
    return std::nullopt;
}

}  // namespace

std::string verbName(Verb verb) { return nameIn(verbs, verb); }
std::optional<Verb> verbNamed(std::string_view name) { return valueIn(verbs, name); }
std::string errorName(Error error) { return nameIn(errors, error); }
std::optional<Error> errorNamed(std::string_view name) { return valueIn(errors, name); }

Failure unknownAction(const std::string& name) {
    return {Error::unknownAction, "There is no action '" + shown(name) + "'; 'mavelorn actions' lists them."};
}

std::string shown(std::string_view name) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // A character starts at every byte but UTF-8's continuation bytes.
        if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) continue;
        if (++characters > maxShownName) return std::string(name.substr(0, i)) + "\u2026";
    }
    return std::string(name);
}

Failure unknownZone(std::int64_t zone) {
    return {Error::unknownZone, "There is no zone " + std::to_string(zone) + "; zones are numbered 1 to 9."};
}

std::string request(const Command& command) {
    json r = {{"command", verbName(command.verb)}};
    switch (command.verb) {
        case Verb::action:
            r["name"] = command.name;
            r["window"] = command.window;
            break;
        case Verb::snap:
            r["zone"] = command.zone;
            r["window"] = command.window;
            break;
        case Verb::layout:
            if (!command.name.empty()) r["name"] = command.name;
            break;
        default:
            break;
    }
    return line(r);
}

namespace {

// Whether an integer is within the range every reader holds exactly.
bool exact(const json& number) {
    if (number.is_number_unsigned()) return number.get<std::uint64_t>() <= maxExactInteger;
    const std::int64_t v = number.get<std::int64_t>();
    return v >= -static_cast<std::int64_t>(maxExactInteger) && v <= static_cast<std::int64_t>(maxExactInteger);
}

}  // namespace

Parsed parse(std::string_view text) {
    // A key given twice would mean whichever the reader keeps: {"command":"status","command":"quit"}
    // must not quit.
    std::vector<std::set<std::string>> keys;
    bool twice = false;
    const json::parser_callback_t noKeyTwice = [&](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) keys.emplace_back();
        if (event == json::parse_event_t::object_end && !keys.empty()) keys.pop_back();
        if (event == json::parse_event_t::key && !keys.empty() && !keys.back().insert(parsed.get<std::string>()).second)
            twice = true;
        return true;
    };
    const json r = json::parse(text, noKeyTwice, /*allow_exceptions=*/false);
    if (!r.is_object()) return bad("The request is not a JSON object.");
    if (twice) return bad("The request gives a key twice.");
    const auto command = r.find("command");
    if (command == r.end() || !command->is_string()) return bad("The request names no command.");
    const std::string verb = command->get<std::string>();
    const auto v = verbNamed(verb);
    if (!v)
        return {std::nullopt, {Error::unknownCommand, "This copy of Mavelorn knows no command '" + shown(verb) + "'."}};

    Command c;
    c.verb = *v;
    if (const auto name = r.find("name"); name != r.end()) {
        if (!name->is_string()) return bad("The name must be a string.");
        c.name = name->get<std::string>();
    }
    if (const auto zone = r.find("zone"); zone != r.end()) {
        if (!zone->is_number_integer()) return bad("The zone must be a whole number.");
        if (!exact(*zone)) return bad("The zone is out of range; zones are numbered 1 to 9.");
        c.zone = zone->get<std::int64_t>();
    }
    if (const auto window = r.find("window"); window != r.end()) {
        if (!window->is_number_unsigned()) return bad("The window must be a window id, 0 for the focused one.");
        if (!exact(*window)) return bad("The window id is out of range.");
        c.window = window->get<std::uint64_t>();
    }
    if (c.verb == Verb::action && c.name.empty()) return bad("The action needs a name.");
    if (c.verb == Verb::snap && !r.contains("zone")) return bad("Snap needs a zone.");
    return {c, {}};
}

std::string success(json result) {
    json answer = {{"ok", true}};
    if (result.is_object()) answer.update(result);
    return line(answer);
}

std::string failure(const Failure& f) {
    return line({{"ok", false}, {"error", errorName(f.error)}, {"message", f.message}});
}

}  // namespace mavelorn::CommandProtocol
