// SPDX-License-Identifier: MIT
// The command line through QCommandLineParser; nothing here needs a display or an application.
#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include "model/action_id.h"

namespace mavelorn::CommandLine {

std::string usage() {
    return "Usage: mavelorn [OPTION]\n"
           "Snaps windows into the zones of a layout, by hot keys, from the tray icon's menu and by\n"
           "dragging. Started again while it runs, it opens the running copy's settings window.\n"
           "\n"
           "Options:\n"
           "  -h, --help     show this help and exit\n"
           "  -v, --version  show the version and exit\n";
}

std::string versionLine() { return std::string("mavelorn ") + Config::version() + "\n"; }

Request parse(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    if (!parser.parse(arguments)) return {Request::Kind::misuse, parser.errorText().toStdString()};
    if (parser.isSet(help)) return {Request::Kind::help, {}};
    if (parser.isSet(version)) return {Request::Kind::version, {}};
    const QStringList rest = parser.positionalArguments();
    if (!rest.isEmpty()) return {Request::Kind::misuse, "Unknown command '" + rest.first().toStdString() + "'."};
    return {};
}

}  // namespace mavelorn::CommandLine
