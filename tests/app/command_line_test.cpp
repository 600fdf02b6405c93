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

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineCases,
                         ::testing::Values(Case{"none", {}, Kind::run}, Case{"longHelp", {"--help"}, Kind::help},
                                           Case{"shortHelp", {"-h"}, Kind::help},
                                           Case{"longVersion", {"--version"}, Kind::version},
                                           Case{"shortVersion", {"-v"}, Kind::version},
                                           Case{"helpWinsOverVersion", {"--version", "--help"}, Kind::help},
                                           Case{"unknownLong", {"--frobnicate"}, Kind::misuse, "frobnicate"},
                                           Case{"unknownShort", {"-x"}, Kind::misuse, "'x'"},
                                           Case{"unknownCommand", {"dance"}, Kind::misuse, "'dance'"},
                                           Case{"optionWithValue", {"--help=yes"}, Kind::misuse}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, VersionLineNamesTheProgramAndItsVersion) {
    EXPECT_EQ(CommandLine::versionLine(), "mavelorn " + Config::version() + "\n");
}

}  // namespace
}  // namespace mavelorn
