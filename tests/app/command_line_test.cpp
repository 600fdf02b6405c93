// SPDX-License-Identifier: MIT
// The command line: what each argument list asks for.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/action_id.h"

namespace mavelorn {
namespace {

using Kind = CommandLine::Request::Kind;

struct Case {
    const char* name;
    std::vector<const char*> args;
    Kind kind;
    const char* messageHas = "";
};

class CommandLineCases : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineCases, AsksForWhatTheArgumentsSay) {
    QStringList arguments{QStringLiteral("mavelorn")};
    for (const char* a : GetParam().args) arguments << QString::fromUtf8(a);
    const CommandLine::Request r = CommandLine::parse(arguments);
    EXPECT_EQ(r.kind, GetParam().kind);
    EXPECT_NE(r.message.find(GetParam().messageHas), std::string::npos) << r.message;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineCases,
    ::testing::Values(
        Case{"none", {}, Kind::run}, Case{"longHelp", {"--help"}, Kind::help}, Case{"shortHelp", {"-h"}, Kind::help},
        Case{"longVersion", {"--version"}, Kind::version}, Case{"shortVersion", {"-v"}, Kind::version},
        Case{"helpWinsOverVersion", {"--version", "--help"}, Kind::help},
        Case{"unknownLong", {"--frobnicate"}, Kind::misuse, "frobnicate"},
        Case{"unknownShort", {"-x"}, Kind::misuse, "'x'"}, Case{"unknownCommand", {"dance"}, Kind::misuse, "'dance'"},
        Case{"optionWithValue", {"--help=yes"}, Kind::misuse},
        Case{"commandInOtherCase", {"Snap", "1"}, Kind::misuse, "'Snap'"},
        Case{"snapWithoutZone", {"snap"}, Kind::misuse, "mavelorn snap N"},
        Case{"snapTwoZones", {"snap", "1", "2"}, Kind::misuse, "mavelorn snap N"},
        Case{"zoneNotANumber", {"snap", "1.5"}, Kind::misuse, "not a zone number"},
        Case{"zoneNegative", {"snap", "-1"}, Kind::misuse}, Case{"zoneTen", {"snap", "10"}, Kind::misuse, "no zone 10"},
        Case{"zoneHuge", {"snap", "99999999999999999999"}, Kind::misuse},
        Case{"actionUnknown", {"action", "zone10"}, Kind::misuse, "'zone10'"},
        Case{"actionWithoutName", {"action"}, Kind::misuse, "action NAME"},
        Case{"layoutTwoNames", {"layout", "a", "b"}, Kind::misuse},
        Case{"layoutEmptyName", {"layout", ""}, Kind::misuse},
        Case{"statusWithArgument", {"status", "now"}, Kind::misuse},
        Case{"windowNotHex", {"snap", "1", "--window", "0xzz"}, Kind::misuse, "'0xzz' is not a window id"},
        Case{"windowNegative", {"snap", "1", "--window", "-4"}, Kind::misuse},
        Case{"windowPastTwoToThe53", {"snap", "1", "--window", "0x20000000000001"}, Kind::misuse},
        Case{"windowsWithArgument", {"windows", "all"}, Kind::misuse},
        Case{"windowWithoutValue", {"snap", "1", "--window"}, Kind::misuse},
        Case{"windowWithLayout", {"layout", "--window", "5"}, Kind::misuse, "--window"},
        Case{"jsonWithSnap", {"snap", "1", "--json"}, Kind::misuse, "--json"},
        Case{"optionsWithoutCommand", {"--json"}, Kind::misuse}),
    [](const auto& info) { return std::string(info.param.name); });

using CommandProtocol::Command;
using CommandProtocol::Verb;

struct CommandCase {
    const char* name;
    std::vector<const char*> args;
    Command command;
};

Command command(Verb verb, std::string name = {}, std::int64_t zone = 0, std::uint64_t window = 0, bool json = false) {
    return Command{verb, std::move(name), zone, window, json};
}

class CommandCases : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandCases, AreSentAsWritten) {
    QStringList arguments{QStringLiteral("mavelorn")};
    for (const char* a : GetParam().args) arguments << QString::fromUtf8(a);
    const CommandLine::Request r = CommandLine::parse(arguments);
    ASSERT_EQ(r.kind, Kind::command) << r.message;
    EXPECT_EQ(r.command, GetParam().command);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandCases,
    ::testing::Values(
        CommandCase{"snap", {"snap", "3"}, command(Verb::snap, "", 3)},
        CommandCase{"snapHexWindow", {"snap", "9", "--window", "0x1a00003"}, command(Verb::snap, "", 9, 0x1a00003)},
        CommandCase{"snapWindowFirst", {"--window=4711", "snap", "1"}, command(Verb::snap, "", 1, 4711)},
        CommandCase{"snapUpperHex", {"snap", "2", "--window", "0XFF"}, command(Verb::snap, "", 2, 255)},
        CommandCase{"action", {"action", "arrangeAll"}, command(Verb::action, "arrangeAll")},
        CommandCase{"actionDecimalWindow",
                    {"action", "leftHalf", "--window", "62914563"},
                    command(Verb::action, "leftHalf", 0, 62914563)},
        CommandCase{"currentLayout", {"layout"}, command(Verb::layout)},
        CommandCase{"layoutWithBlanks", {"layout", "Grid 3 x 2"}, command(Verb::layout, "Grid 3 x 2")},
        CommandCase{"layoutNamedLikeAnOption", {"layout", "--", "--mine"}, command(Verb::layout, "--mine")},
        CommandCase{"layouts", {"layouts"}, command(Verb::layouts)},
        CommandCase{"layoutsJson", {"layouts", "--json"}, command(Verb::layouts, "", 0, 0, true)},
        CommandCase{"actionsJson", {"actions", "--json"}, command(Verb::actions, "", 0, 0, true)},
        CommandCase{"statusJson", {"status", "--json"}, command(Verb::status, "", 0, 0, true)},
        // A GNOME Shell window's id lies above every X id.
        CommandCase{"snapWindowPastThirtyTwoBits",
                    {"snap", "1", "--window", "6281012092"},
                    command(Verb::snap, "", 1, 6281012092)},
        CommandCase{"windows", {"windows"}, command(Verb::windows)},
        CommandCase{"windowsJson", {"windows", "--json"}, command(Verb::windows, "", 0, 0, true)},
        CommandCase{"pause", {"pause"}, command(Verb::pause)}, CommandCase{"resume", {"resume"}, command(Verb::resume)},
        CommandCase{"settings", {"settings"}, command(Verb::settings)},
        CommandCase{"quit", {"quit"}, command(Verb::quit)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, TheHelpListsEveryCommand) {
    const std::string help = CommandLine::usage();
    for (const char* c : {"action NAME", "actions", "snap N", "layout [NAME]", "layouts", "pause", "resume", "settings",
                          "status", "windows", "quit", "--window ID", "--json"})
        EXPECT_NE(help.find(c), std::string::npos) << c;
}

TEST(CommandLine, VersionLineNamesTheProgramAndItsVersion) {
    EXPECT_EQ(CommandLine::versionLine(), "mavelorn " + Config::version() + "\n");
}

}  // namespace
}  // namespace mavelorn
