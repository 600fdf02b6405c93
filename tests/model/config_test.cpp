// SPDX-License-Identifier: MIT
// The build's web addresses and the checks that decide what counts as an address.
#include "model/config.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace mavelorn {
namespace {

// What a build was given and the addresses the program then uses.
struct BuildCase {
    const char* name;
    Config::Addresses given;
    bool checksForUpdates;
    std::string website;
    std::string supportEmail;
};
void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.name; }

class BuildAddresses : public ::testing::TestWithParam<BuildCase> {
protected:
    ~BuildAddresses() override { Config::addresses() = Config::builtAddresses(); }
};

TEST_P(BuildAddresses, OnlyAddressesGivenOutsideDotInvalidCount) {
    const BuildCase& c = GetParam();
    Config::addresses() = c.given;
    EXPECT_EQ(Config::checksForUpdates(), c.checksForUpdates);
    EXPECT_EQ(Config::websiteURL(), c.website);
    EXPECT_EQ(Config::supportEmail(), c.supportEmail);
    if (c.checksForUpdates) {
        EXPECT_EQ(Config::updateFeedURL(), "https://" + c.given.updateHost + "/mavelorn/version.json");
        EXPECT_TRUE(isWebURL(Config::updateFeedURL()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Builds, BuildAddresses,
    ::testing::Values(
        BuildCase{"TheDefault", Config::builtAddresses(), false, "", ""},
        BuildCase{
            "UpdateHostOnly", {"downloads.example.org", "", ""}, true, "https://downloads.example.org/mavelorn/", ""},
        BuildCase{"HostWithPort", {"example.org:8443", "", ""}, true, "https://example.org:8443/mavelorn/", ""},
        BuildCase{"AllThree",
                  {"downloads.example.org", "https://www.example.org/mavelorn", "help@example.org"},
                  true,
                  "https://www.example.org/mavelorn",
                  "help@example.org"},
        BuildCase{"WebsiteAndMailWithoutUpdates",
                  {"", "https://www.example.org/", "help@example.org"},
                  false,
                  "https://www.example.org/",
                  "help@example.org"},
        BuildCase{"EverythingUnderDotInvalid",
                  {"updates.mavelorn.invalid", "https://mavelorn.invalid/", "support@mavelorn.INVALID"},
                  false,
                  "",
                  ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct AddressCase {
    const char* name;
    const char* text;
    bool formsURL;
    bool isWeb;
};
void PrintTo(const AddressCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class AddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(AddressTest, FormsUrlAndIsWeb) {
    EXPECT_EQ(formsURL(GetParam().text), GetParam().formsURL);
    EXPECT_EQ(isWebURL(GetParam().text), GetParam().isWeb);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AddressTest,
    ::testing::Values(
        AddressCase{"Https", "https://example.org/mavelorn/", true, true},
        AddressCase{"HttpWithPortQueryFragment", "http://example.org:8080/a?b=c&d#e", true, true},
        AddressCase{"SchemeInCapitals", "HTTPS://EXAMPLE.ORG", true, true},
        AddressCase{"UserInfo", "https://user@example.org/", true, true},
        AddressCase{"Ipv6Host", "http://[::1]:8080/", true, true},
        AddressCase{"Escapes", "https://example.org/a%20b", true, true}, AddressCase{"Empty", "", false, false},
        AddressCase{"Blank", "https://example.org/a b", false, false},
        AddressCase{"BrokenEscape", "https://example.org/a%2", false, false},
        AddressCase{"NonHexEscape", "https://example.org/%zz", false, false},
        AddressCase{"TwoFragments", "https://example.org/#a#b", false, false},
        AddressCase{"NonAscii", "https://example.org/\xc3\xa9", false, false},
        AddressCase{"ControlCharacter", "https://example.org/\n", false, false},
        AddressCase{"Quote", "https://example.org/\"", false, false},
        AddressCase{"BadScheme", "1http://example.org", false, false},
        AddressCase{"EmptyScheme", "://example.org", false, false},
        AddressCase{"File", "file:///etc/passwd", true, false},
        AddressCase{"Mailto", "mailto:someone@example.org?subject=Mavelorn%201.0.0", true, false},
        AddressCase{"Script", "javascript:alert(1)", true, false},
        AddressCase{"CustomScheme", "x-settings://open", true, false},
        AddressCase{"HttpWithoutSlashes", "http:example.org", true, false},
        AddressCase{"NoHost", "https:///path", true, false}, AddressCase{"OnlyPort", "https://:443/", true, false},
        AddressCase{"Relative", "/download", true, false}, AddressCase{"RelativeWord", "download", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mavelorn
