// SPDX-License-Identifier: MIT
// Request lines the protocol refuses, and names as answers repeat them.
#include "app/command_protocol.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace mavelorn::CommandProtocol {
namespace {

struct RequestCase {
    const char* name;
    std::string line;
    std::string says;  // part of the failure's message; empty: the request is read
};

void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

class Requests : public ::testing::TestWithParam<RequestCase> {};

TEST_P(Requests, AreReadOrRefusedWithWhy) {
    const RequestCase& c = GetParam();
    const Parsed parsed = parse(c.line);
    if (c.says.empty()) {
        EXPECT_TRUE(parsed.command) << parsed.failure.message;
        return;
    }
    ASSERT_FALSE(parsed.command) << c.line;
    EXPECT_EQ(parsed.failure.error, Error::badRequest);
    EXPECT_NE(parsed.failure.message.find(c.says), std::string::npos) << parsed.failure.message;
}

INSTANTIATE_TEST_SUITE_P(
    Protocol, Requests,
    ::testing::Values(
        // Past 2^53 a number read as a double is no longer the number written.
        RequestCase{"ZonePastTwoToThe63", R"({"command":"snap","zone":9223372036854775808})", "out of range"},
        RequestCase{"ZoneJustPastTwoToThe53", R"({"command":"snap","zone":9007199254740993})", "out of range"},
        RequestCase{"ZoneTwoToThe53", R"({"command":"snap","zone":9007199254740992})", ""},
        RequestCase{"NegativeZonePastTwoToThe53", R"({"command":"snap","zone":-9007199254740993})", "out of range"},
        RequestCase{"WindowPastTwoToThe53", R"({"command":"snap","zone":1,"window":18446744073709551615})",
                    "out of range"},
        RequestCase{"WindowTwoToThe53", R"({"command":"snap","zone":1,"window":9007199254740992})", ""},
        RequestCase{"CommandTwice", R"({"command":"status","command":"quit"})", "twice"},
        RequestCase{"ZoneTwice", R"({"command":"snap","zone":1,"zone":2})", "twice"},
        RequestCase{"KeyTwiceInAnObjectWithin", R"({"command":"status","future":{"a":1,"a":2}})", "twice"},
        RequestCase{"SameKeyInTwoObjects", R"({"command":"status","future":{"command":1}})", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Requests, AnUnknownCommandIsNamedShort) {
    const Parsed parsed = parse(R"({"command":")" + std::string(3000, 'x') + R"("})");
    ASSERT_FALSE(parsed.command);
    EXPECT_EQ(parsed.failure.error, Error::unknownCommand);
    EXPECT_NE(parsed.failure.message.find(std::string(maxShownName, 'x') + "\u2026'"), std::string::npos)
        << parsed.failure.message;
    EXPECT_LT(parsed.failure.message.size(), maxShownName + 100);
}

TEST(ShownNames, AreCutAfterTheirLimitOfCharactersNotBytes) {
    const std::string e = "\u00e9";  // two bytes
    const struct {
        std::string name, shown;
    } cases[] = {
        {"", ""},
        {"Halves", "Halves"},
        {std::string(maxShownName, 'x'), std::string(maxShownName, 'x')},
        {std::string(maxShownName + 1, 'x'), std::string(maxShownName, 'x') + "\u2026"},
        {std::string(60 << 20, 'x'), std::string(maxShownName, 'x') + "\u2026"},
    };
    for (const auto& c : cases) EXPECT_EQ(shown(c.name), c.shown) << c.name.size();
    std::string accents, cut;
    for (std::size_t i = 0; i <= maxShownName; ++i) accents += e;
    for (std::size_t i = 0; i < maxShownName; ++i) cut += e;
    EXPECT_EQ(shown(accents), cut + "\u2026");
    EXPECT_EQ(unknownAction(std::string(1000, 'a')).message.find(std::string(maxShownName + 1, 'a')),
              std::string::npos);
}

}  // namespace
}  // namespace mavelorn::CommandProtocol
