// SPDX-License-Identifier: MIT
// The update check on the simulated desktop: due test, replies, alerts, what gets opened.
#include "system/updater.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>

#include "model/config.h"
#include "support/sim_fixture.h"

namespace mavelorn {
namespace {

using sim::SimUrlLoader;

class UpdaterTest : public test::SimTest {
protected:
    UpdaterTest() { Config::addresses().updateHost = "updates.example.org"; }  // the fixture puts the build's back
    // Runs the check, answers its request and lets the main queue handle the reply.
    void checkAndAnswer(bool manual, const UrlResponse& response) {
        Updater::check(manual);
        ASSERT_TRUE(desktop->urlLoader.respond(response));
        desktop->queue.runDue();
    }
    std::optional<double> storedLastCheck() {
        auto bytes = desktop->storage.value("mavelorn.settings.v1");
        if (!bytes) return std::nullopt;
        return nlohmann::json::parse(*bytes).at("lastUpdateCheck").get<double>();
    }
    static std::string document(const std::string& version, const std::string& more = "") {
        return R"({"version": ")" + version + '"' + more + "}";
    }

    const std::vector<std::string>& opened() { return desktop->apps.openedURLs; }
};

// --- isNewer -------------------------------------------------------------------------------

struct VersionCase {
    const char* name;
    const char* a;
    const char* b;
    bool newer;
};
void PrintTo(const VersionCase& c, std::ostream* os) { *os << '"' << c.a << "\" vs \"" << c.b << '"'; }

class IsNewer : public ::testing::TestWithParam<VersionCase> {};

TEST_P(IsNewer, ComparesDottedNumbers) { EXPECT_EQ(Updater::isNewer(GetParam().a, GetParam().b), GetParam().newer); }

INSTANTIATE_TEST_SUITE_P(
    Versions, IsNewer,
    ::testing::Values(
        VersionCase{"NumericNotTextual", "1.10", "1.9", true},
        VersionCase{"TextualOrderDoesNotCount", "1.9", "1.10", false},
        VersionCase{"ShorterEqualsPaddedWithZero", "1.0", "1.0.0", false},
        VersionCase{"LongerEqualsShorter", "1.0.0", "1.0", false},
        VersionCase{"ExtraPieceIsNewer", "1.0.1", "1.0", true},
        VersionCase{"DeepExtraPieceIsNewer", "1.0.0.0.1", "1.0", true},
        VersionCase{"SuffixMakesPieceZero", "1.0.1-beta", "1.0.0", false},
        VersionCase{"PrefixMakesPieceZero", "ver2.0", "1.0.0", false}, VersionCase{"TwoEmpty", "", "", false},
        VersionCase{"EmptyPiecesDropped", "1..2", "1.2", false},
        VersionCase{"EmptyPiecesDroppedNotZero", "1..2", "1.0.2", true},
        VersionCase{"LeadingPlusAllowed", "+2", "1", true}, VersionCase{"NegativePiece", "-1", "0", false},
        VersionCase{"BlankInPieceIsZero", " 2", "1", false}, VersionCase{"SignWithoutDigitsIsZero", "+.1", "0.0", true},
        VersionCase{"DoubleSignIsZero", "+-3", "0", false},
        VersionCase{"Beyond64BitsIsZero", "99999999999999999999", "1", false},
        VersionCase{"Largest64BitNumber", "9223372036854775807", "9223372036854775806", true},
        VersionCase{"EmptyAgainstZero", "", "0.0", false}, VersionCase{"MajorDecides", "2.0", "1.99.99", true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- due test ------------------------------------------------------------------------------

struct DueCase {
    const char* name;
    std::optional<double> secondsSinceLastCheck;  // absent: fresh settings (0)
    bool checks;
};
void PrintTo(const DueCase& c, std::ostream* os) {
    if (c.secondsSinceLastCheck)
        *os << *c.secondsSinceLastCheck << " s since the last check";
    else
        *os << "fresh settings";
}

class DueTest : public UpdaterTest, public ::testing::WithParamInterface<DueCase> {};

TEST_P(DueTest, ChecksOnlyWhenMoreThanADayPassed) {
    if (GetParam().secondsSinceLastCheck)
        settings().lastUpdateCheck = desktop->clock.now() - *GetParam().secondsSinceLastCheck;
    Updater::checkIfDue();
    if (!GetParam().checks) {
        EXPECT_TRUE(desktop->urlLoader.requests.empty());
        return;
    }
    ASSERT_EQ(desktop->urlLoader.requests.size(), 1u);
    EXPECT_EQ(desktop->urlLoader.requests[0].url, Config::updateFeedURL());
    EXPECT_EQ(desktop->urlLoader.requests[0].timeoutSeconds, 15);
    // An automatic check: a failure stays silent.
    desktop->urlLoader.respond(SimUrlLoader::transportError());
    desktop->queue.runDue();
    EXPECT_TRUE(desktop->dialogs.alerts.empty());
}

INSTANTIATE_TEST_SUITE_P(AroundOneDay, DueTest,
                         ::testing::Values(DueCase{"FreshSettings", std::nullopt, true},
                                           DueCase{"OneSecondLessThanADay", 86399, false},
                                           DueCase{"ExactlyOneDay", 86400, false},
                                           DueCase{"OneSecondMoreThanADay", 86401, true},
                                           DueCase{"ClockSetBack", -3600, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdaterTest, ABuildWithoutAnUpdateHostNeverChecksOnItsOwn) {
    for (const char* host : {"updates.mavelorn.invalid", "", "Example.INVALID."}) {
        Config::addresses().updateHost = host;
        EXPECT_FALSE(Config::checksForUpdates()) << '"' << host << '"';
        Updater::checkIfDue();
    }
    EXPECT_TRUE(desktop->urlLoader.requests.empty());
}

// --- replies -------------------------------------------------------------------------------

struct Shown {
    std::string title;
    std::string text;
    std::vector<std::string> buttons;
};

struct ReplyCase {
    const char* name;
    UrlResponse response;
    bool manual;
    std::optional<Shown> alert;  // absent: the check stays silent
    bool usable;                 // the document counts as read: lastUpdateCheck moves
};
void PrintTo(const ReplyCase& c, std::ostream* os) {
    *os << (c.manual ? "manual, " : "automatic, ");
    if (c.response.httpStatus) *os << "status " << *c.response.httpStatus << ", ";
    if (c.response.error) *os << "error \"" << *c.response.error << "\", ";
    *os << "body " << (c.response.data ? '"' + *c.response.data + '"' : std::string("none"));
}

const std::vector<std::string> downloadLater{"Download", "Later"};
const std::vector<std::string> ok{"OK"};

Shown available(const std::string& version, const std::string& notes) {
    return {"Mavelorn " + version + " is available", "You have version " + Config::version() + ". " + notes,
            downloadLater};
}
Shown upToDate() { return {"You are up to date", "Mavelorn " + Config::version() + " is the latest version.", ok}; }
Shown unavailable(int code) {
    return {"Could not check for updates",
            "The update information is not available right now (code " + std::to_string(code) +
                "). Please try again later.",
            ok};
}
Shown noConnection() {
    return {"Could not check for updates", "Please check your internet connection and try again.", ok};
}

UrlResponse noResponse() { return {}; }

class ReplyTest : public UpdaterTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(ReplyTest, EndsAsTheCaseSays) {
    const ReplyCase& c = GetParam();
    const double before = settings().lastUpdateCheck;
    checkAndAnswer(c.manual, c.response);

    if (c.alert) {
        ASSERT_EQ(desktop->dialogs.alerts.size(), 1u);
        const AlertSpec& a = desktop->dialogs.alerts[0];
        EXPECT_EQ(a.title, c.alert->title);
        EXPECT_EQ(a.text, c.alert->text);
        EXPECT_EQ(a.buttons, c.alert->buttons);
        EXPECT_FALSE(a.hasTextField);
        EXPECT_EQ(desktop->dialogs.activations, 1);
    } else {
        EXPECT_TRUE(desktop->dialogs.alerts.empty());
    }
    if (c.usable) {
        EXPECT_EQ(settings().lastUpdateCheck, desktop->clock.now());
        EXPECT_EQ(storedLastCheck(), desktop->clock.now());
    } else {
        EXPECT_EQ(settings().lastUpdateCheck, before);
        EXPECT_EQ(desktop->storage.writes, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Documents, ReplyTest,
    ::testing::Values(
        ReplyCase{"NewerManual",
                  SimUrlLoader::http(200, R"({"version":"1.4.2","notes":"Faster.","url":"https://example.org/dl"})"),
                  true, available("1.4.2", "Faster."), true},
        ReplyCase{"NewerAutomatic", SimUrlLoader::http(200, R"({"version":"1.4.2","notes":"Faster."})"), false,
                  available("1.4.2", "Faster."), true},
        ReplyCase{"SameManual", SimUrlLoader::http(200, R"({"version":"1.0.0"})"), true, upToDate(), true},
        ReplyCase{"SameAutomatic", SimUrlLoader::http(200, R"({"version":"1.0.0"})"), false, std::nullopt, true},
        ReplyCase{"OlderManual", SimUrlLoader::http(200, R"({"version":"0.9.9"})"), true, upToDate(), true},
        ReplyCase{"NotesMissing", SimUrlLoader::http(200, R"({"version":"2"})"), true, available("2", ""), true},
        ReplyCase{"NotesNotText", SimUrlLoader::http(200, R"({"version":"2","notes":["a"]})"), true, available("2", ""),
                  true},
        ReplyCase{"MarkupInNotesPassedAsIs", SimUrlLoader::http(200, R"({"version":"2","notes":"<b>bold</b>"})"), false,
                  available("2", "<b>bold</b>"), true},
        ReplyCase{"OtherKeysIgnored", SimUrlLoader::http(200, R"({"size":3,"version":"1.0.0","extra":{}})"), true,
                  upToDate(), true},
        ReplyCase{"UsableDocumentWhateverTheStatus", SimUrlLoader::http(500, R"({"version":"1.0.0"})"), true,
                  upToDate(), true},
        ReplyCase{"VersionAsNumberManual", SimUrlLoader::http(200, R"({"version":2})"), true, unavailable(200), false},
        ReplyCase{"VersionAsNumberAutomatic", SimUrlLoader::http(200, R"({"version":2})"), false, std::nullopt, false},
        ReplyCase{"VersionMissing", SimUrlLoader::http(200, R"({"notes":"x"})"), true, unavailable(200), false},
        ReplyCase{"NotAnObject", SimUrlLoader::http(200, R"(["1.4.2"])"), true, unavailable(200), false},
        ReplyCase{"JsonText", SimUrlLoader::http(200, R"("1.4.2")"), true, unavailable(200), false},
        ReplyCase{"ErrorPageManual", SimUrlLoader::http(404, "<html>Not Found</html>"), true, unavailable(404), false},
        ReplyCase{"ErrorPageAutomatic", SimUrlLoader::http(404, "<html>Not Found</html>"), false, std::nullopt, false},
        ReplyCase{"EmptyBody", SimUrlLoader::http(204, ""), true, unavailable(204), false},
        ReplyCase{"TruncatedDocument", SimUrlLoader::http(200, R"({"version":"2.0")"), true, unavailable(200), false},
        ReplyCase{"InvalidUtf8", SimUrlLoader::http(200, "{\"version\":\"2.0\xff\"}"), true, unavailable(200), false},
        ReplyCase{"NoHttpResponse", noResponse(), true, unavailable(0), false},
        ReplyCase{"TransportErrorManual", SimUrlLoader::transportError(), true, noConnection(), false},
        ReplyCase{"TransportErrorAutomatic", SimUrlLoader::transportError(), false, std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the download address ------------------------------------------------------------------

struct DownloadCase {
    const char* name;
    const char* urlMember;  // the "url" part of the document; nullptr for none
    bool opensDocumentAddress;
};
void PrintTo(const DownloadCase& c, std::ostream* os) { *os << (c.urlMember ? c.urlMember : "no url"); }

class DownloadTest : public UpdaterTest, public ::testing::WithParamInterface<DownloadCase> {};

TEST_P(DownloadTest, OpensOnlyWebAddressesOfTheDocument) {
    const DownloadCase& c = GetParam();
    std::string doc = R"({"version":"9.0")";
    if (c.urlMember) doc += std::string(R"(,"url":)") + c.urlMember;
    checkAndAnswer(false, SimUrlLoader::http(200, doc + "}"));
    ASSERT_EQ(desktop->dialogs.alerts.size(), 1u);
    ASSERT_EQ(opened().size(), 1u);
    const std::string expected =
        c.opensDocumentAddress ? nlohmann::json::parse(c.urlMember).get<std::string>() : Config::websiteURL();
    EXPECT_EQ(opened()[0], expected);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, DownloadTest,
    ::testing::Values(DownloadCase{"Https", R"("https://example.org/mavelorn/9.0")", true},
                      DownloadCase{"HttpAnyCase", R"("HTTP://Example.org:8080/get?v=9#top")", true},
                      DownloadCase{"Missing", nullptr, false}, DownloadCase{"NotText", "42", false},
                      DownloadCase{"File", R"("file:///home/user/run.sh")", false},
                      DownloadCase{"Script", R"x("javascript:alert(1)")x", false},
                      DownloadCase{"OtherScheme", R"("ftp://example.org/x")", false},
                      DownloadCase{"Relative", R"("/download")", false},
                      DownloadCase{"NoHost", R"("https:///path")", false},
                      DownloadCase{"NotAUrl", R"("https://example.org/a b")", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdaterTest, LaterOpensNothing) {
    desktop->dialogs.answers.push_back(AlertAnswer{1, ""});
    checkAndAnswer(true, SimUrlLoader::http(200, document("3.0")));
    ASSERT_EQ(desktop->dialogs.alerts.size(), 1u);
    EXPECT_TRUE(opened().empty());
}

TEST_F(UpdaterTest, ProgramComesToTheFrontBeforeTheAlert) {
    int activationsWhileUp = -1;
    desktop->dialogs.onAlert = [&](const AlertSpec&) { activationsWhileUp = desktop->dialogs.activations; };
    checkAndAnswer(true, SimUrlLoader::http(200, document("1.0.0")));
    EXPECT_EQ(activationsWhileUp, 1);
}

// --- the request and its turn on the main queue ---------------------------------------------

TEST_F(UpdaterTest, ReplyIsHandledOnItsOwnTurnOfTheMainQueue) {
    Updater::check(true);
    ASSERT_TRUE(desktop->urlLoader.respond(SimUrlLoader::http(200, document("1.0.0"))));
    EXPECT_TRUE(desktop->dialogs.alerts.empty());
    EXPECT_EQ(settings().lastUpdateCheck, 0);
    desktop->queue.runDue();
    EXPECT_EQ(desktop->dialogs.alerts.size(), 1u);
}

TEST_F(UpdaterTest, SavingTheCheckTimeAnnouncesNoChange) {
    int changes = 0;
    desktop->notifications.observe(settingsChangedNotification, [&] { ++changes; });
    checkAndAnswer(false, SimUrlLoader::http(200, document("1.0.0")));
    EXPECT_EQ(desktop->storage.keyWrites[store().key], 1);
    EXPECT_EQ(changes, 0);
}

TEST_F(UpdaterTest, ChecksInFlightEachEndTheirOwnWay) {
    desktop->urlLoader.latency = 0.5;
    desktop->urlLoader.scripted = {SimUrlLoader::http(200, document("1.0.0")),
                                   SimUrlLoader::http(200, document("1.0.0"))};
    Updater::checkIfDue();  // automatic, fresh settings
    desktop->advance(0.2);
    Updater::check(true);
    EXPECT_EQ(desktop->urlLoader.requests.size(), 2u);
    desktop->advance(0.4);  // the automatic reply: silent
    EXPECT_TRUE(desktop->dialogs.alerts.empty());
    EXPECT_GT(settings().lastUpdateCheck, 0);
    desktop->advance(0.4);  // the manual reply
    ASSERT_EQ(desktop->dialogs.alerts.size(), 1u);
    EXPECT_EQ(desktop->dialogs.alerts[0].title, "You are up to date");
}

TEST_F(UpdaterTest, AddressThatFormsNoUrlMakesNoRequest) {
    Updater::setFeedURLForTesting("https://exa mple.org/version.json");
    Updater::check(true);
    Updater::setFeedURLForTesting(std::nullopt);
    EXPECT_TRUE(desktop->urlLoader.requests.empty());
    desktop->queue.runDue();
    EXPECT_TRUE(desktop->dialogs.alerts.empty());

    Updater::check(true);
    ASSERT_EQ(desktop->urlLoader.requests.size(), 1u);
    EXPECT_EQ(desktop->urlLoader.requests[0].url, Config::updateFeedURL());
}

}  // namespace
}  // namespace mavelorn
