// SPDX-License-Identifier: MIT
// The command line through QCommandLineParser; nothing here needs a display or an application.
#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QRegularExpression>

#include "base/l10n.h"
#include "model/action_id.h"

namespace mavelorn::CommandLine {

namespace {

using CommandProtocol::Command;
using CommandProtocol::Verb;

Request only(Request::Kind kind) {
    Request r;
    r.kind = kind;
    return r;
}

Request misuse(std::string message, bool showUsage = true) {
    Request r;
    r.kind = Request::Kind::misuse;
    r.message = std::move(message);
    r.showUsage = showUsage;
    return r;
}

// A window id as `mavelorn windows`, xwininfo and xdotool print it: decimal, or hexadecimal after 0x.
std::optional<std::uint64_t> windowID(const QString& text) {
    bool ok = false;
    std::uint64_t id = 0;
    if (text.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive))
        id = text.mid(2).toULongLong(&ok, 16);
    else if (!text.isEmpty() && text.front().isDigit())
        id = text.toULongLong(&ok, 10);
    // X ids are 32 bits, GNOME Shell's own ids larger; 0 names no window, and the request
    // carries no integer beyond 2^53.
    if (!ok || id == 0 || id > CommandProtocol::maxExactInteger) return std::nullopt;
    return id;
}

// How many arguments each command takes after its name, at least and at most.
struct Shape {
    Verb verb;
    int least, most;
    const char* form;  // as the usage writes it
};
constexpr Shape shapes[] = {
    {Verb::action, 1, 1, "action NAME [--window ID]"},
    {Verb::actions, 0, 0, "actions [--json]"},
    {Verb::snap, 1, 1, "snap N [--window ID]"},
    {Verb::layout, 0, 1, "layout [NAME]"},
    {Verb::layouts, 0, 0, "layouts [--json]"},
    {Verb::pause, 0, 0, "pause"},
    {Verb::resume, 0, 0, "resume"},
    {Verb::settings, 0, 0, "settings"},
    {Verb::quit, 0, 0, "quit"},
    {Verb::status, 0, 0, "status [--json]"},
    {Verb::windows, 0, 0, "windows [--json]"},
};

const Shape& shapeOf(Verb v) {
    for (const Shape& s : shapes)
        if (s.verb == v) return s;
    return shapes[0];
}

}  // namespace

std::string usage() {
    // One text, so that a language can lay out its columns as it needs.
    return l10n::translate("mavelorn::CommandLine",
                           "Usage: mavelorn [OPTION]\n"
                           "       mavelorn COMMAND [ARGUMENT] [--window ID] [--json]\n"
                           "Snaps windows into the zones of a layout, by shortcuts, from the tray icon's menu and by\n"
                           "dragging. Started again while it runs, it opens the running copy's settings window.\n"
                           "\n"
                           "Commands, carried out by the running copy (they never start one):\n"
                           "  action NAME      run an action by its name\n"
                           "  actions          list the actions with their titles and shortcuts\n"
                           "  snap N           put the window into zone N (1 to 9) of the current layout\n"
                           "  layout [NAME]    print the current layout's name, or make layout NAME current\n"
                           "  layouts          list the built-in and saved layouts\n"
                           "  pause            stop acting on shortcuts, menu items and drags\n"
                           "  resume           act on them again\n"
                           "  settings         open the settings window\n"
                           "  status           whether it is paused, the layout, the window manager and the\n"
                           "                   shortcuts another program holds\n"
                           "  windows          list the windows, front to back, with the ids --window takes\n"
                           "  quit             end the running copy\n"
                           "\n"
                           "Options:\n"
                           "  --window ID      with action and snap: act on this window instead of the focused one:\n"
                           "                   an id as 'mavelorn windows' lists it, or an X window id (the client\n"
                           "                   or its frame), decimal or hexadecimal after 0x\n"
                           "  --json           with status, layouts, actions and windows: print one JSON document\n"
                           "  -h, --help       show this help and exit\n"
                           "  -v, --version    show the version and exit\n"
                           "\n"
                           "Exit status: 0 done; 1 Mavelorn is not running or did not answer; 2 bad usage, or an\n"
                           "unknown action, zone, layout or window; 3 the running copy could not do it now (paused,\n"
                           "no window manager, no window to act on).\n");
}

std::string versionLine() { return std::string("mavelorn ") + Config::version() + "\n"; }

Request parse(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption window(QStringLiteral("window"), QString(), QStringLiteral("ID"));
    const QCommandLineOption json(QStringLiteral("json"));
    parser.addOptions({help, version, window, json});
    if (!parser.parse(arguments)) return misuse(parser.errorText().toStdString());
    if (parser.isSet(help)) return only(Request::Kind::help);
    if (parser.isSet(version)) return only(Request::Kind::version);
    const QStringList rest = parser.positionalArguments();
    if (rest.isEmpty()) {
        if (parser.isSet(window) || parser.isSet(json))
            return misuse(l10n::translate("mavelorn::CommandLine", "Options --window and --json go with a command."));
        return {};
    }

    const auto verb = CommandProtocol::verbNamed(rest.first().toStdString());
    if (!verb)
        return misuse(
            l10n::arg(l10n::translate("mavelorn::CommandLine", "Unknown command '%1'."), {rest.first().toStdString()}));
    const Shape& shape = shapeOf(*verb);
    const auto given = static_cast<int>(rest.size()) - 1;
    if (given < shape.least || given > shape.most)
        return misuse(l10n::arg(l10n::translate("mavelorn::CommandLine", "Usage: mavelorn %1"), {shape.form}), false);
    const bool takesWindow = *verb == Verb::action || *verb == Verb::snap;
    const bool takesJson =
        *verb == Verb::status || *verb == Verb::layouts || *verb == Verb::actions || *verb == Verb::windows;
    if (parser.isSet(window) && !takesWindow)
        return misuse(l10n::translate("mavelorn::CommandLine", "Option --window goes with 'action' and 'snap' only."));
    if (parser.isSet(json) && !takesJson)
        return misuse(l10n::translate("mavelorn::CommandLine",
                                      "Option --json goes with 'status', 'layouts', 'actions' and 'windows' only."));

    Command c;
    c.verb = *verb;
    c.json = parser.isSet(json);
    if (parser.isSet(window)) {
        const QString text = parser.value(window);
        const auto id = windowID(text);
        if (!id)
            return misuse(l10n::arg(l10n::translate("mavelorn::CommandLine",
                                                    "'%1' is not a window id (decimal, or hexadecimal after 0x)."),
                                    {text.toStdString()}),
                          false);
        c.window = *id;
    }
    const std::string argument = given > 0 ? rest.at(1).toStdString() : "";
    switch (*verb) {
        case Verb::action:
            // Known here already, so a misspelt name is told without a running copy.
            if (!ActionID::fromRawValue(argument))
                return misuse(CommandProtocol::unknownAction(argument).message, false);
            c.name = argument;
            break;
        case Verb::snap: {
            static const QRegularExpression number(QStringLiteral("^[0-9]{1,9}$"));
            if (!number.match(rest.at(1)).hasMatch())
                return misuse(l10n::arg(l10n::translate("mavelorn::CommandLine",
                                                        "'%1' is not a zone number; zones are numbered 1 to 9."),
                                        {argument}),
                              false);
            c.zone = rest.at(1).toLongLong();
            if (c.zone < 1 || c.zone > 9) return misuse(CommandProtocol::unknownZone(c.zone).message, false);
            break;
        }
        case Verb::layout:
            c.name = argument;
            if (given > 0 && c.name.empty())
                return misuse(l10n::translate("mavelorn::CommandLine", "A layout's name is not empty."), false);
            break;
        default:
            break;
    }
    Request r;
    r.kind = Request::Kind::command;
    r.command = c;
    return r;
}

}  // namespace mavelorn::CommandLine
