// SPDX-License-Identifier: MIT
// The commands a shell or a script sends to the running copy, and the lines they travel as.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace mavelorn::CommandProtocol {

enum class Verb { action, actions, snap, layout, layouts, pause, resume, settings, quit, status, windows };

struct Command {
    Verb verb = Verb::status;
    std::string name;          // action: the action's stored name; layout: the layout, empty to ask
    std::int64_t zone = 0;     // snap: 1 to 9
    std::uint64_t window = 0;  // action, snap: the platform's window id; 0 is the focused window
    bool json = false;         // status, layouts, actions, windows: the answer as one JSON document
    friend bool operator==(const Command&, const Command&) = default;
};

std::string verbName(Verb verb);
std::optional<Verb> verbNamed(std::string_view name);

// Why the running copy did not carry a command out. The names are those of the bus's errors.
enum class Error {
    badRequest,       // not a request of this protocol
    unknownCommand,   // a verb this copy does not know (another version sent it)
    unknownAction,    // no action of that name
    unknownZone,      // not 1 to 9
    zoneDisabled,     // switched off in the current layout
    unknownLayout,    // no built-in or saved layout of that name
    unknownWindow,    // no window with that id
    notMovable,       // a window that is never moved (minimised, full screen, a panel, ignored)
    noWindow,         // no window has the focus
    paused,           // the program is paused
    noWindowManager,  // nothing to move windows with
};
struct Failure {
    Error error = Error::badRequest;
    std::string message;  // one sentence for the user
    friend bool operator==(const Failure&, const Failure&) = default;
};
std::string errorName(Error error);
std::optional<Error> errorNamed(std::string_view name);
// The failures the command line can tell before asking the running copy, in the same words.
Failure unknownAction(const std::string& name);
Failure unknownZone(std::int64_t zone);
// A name a request gave, as an answer repeats it: cut after this many characters, with "…".
inline constexpr std::size_t maxShownName = 100;
std::string shown(std::string_view name);

// Requests and answers are one line each: a JSON object, in UTF-8, ended by a newline.
// A request is at most this long, newline included.
inline constexpr std::size_t maxRequest = 4096;
// Integers beyond this in size are refused as out of range: past it a double, as which many
// readers of JSON hold numbers, no longer holds every integer.
inline constexpr std::uint64_t maxExactInteger = std::uint64_t{1} << 53;

// The request line of a command, without its newline.
std::string request(const Command& command);
// A request line read back; the failure says what is wrong with it (also a key given twice).
struct Parsed {
    std::optional<Command> command;
    Failure failure;
};
Parsed parse(std::string_view line);

// Answer lines, without their newline: {"ok": true, ...result} or {"ok": false, "error", "message"}.
std::string success(nlohmann::json result = nlohmann::json::object());
std::string failure(const Failure& failure);

}  // namespace mavelorn::CommandProtocol
