// SPDX-License-Identifier: MIT
// The update check end to end over real HTTP: the Qt loader against a loopback server.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <ostream>

#include "backends/qt/qt_dialogs.h"
#include "backends/qt/qt_url_loader.h"
#include "model/config.h"
#include "support/loopback_http_server.h"
#include "support/qt_modal.h"
#include "support/sim_fixture.h"
#include "system/updater.h"

namespace mavelorn {
namespace {

using test::LoopbackHttpServer;

// Passes requests on with a short time-out, so a silent server does not hold the suite for
// 15 s, and remembers the time-out the updater asked for.
class ShortTimeouts : public UrlLoader {
public:
    explicit ShortTimeouts(UrlLoader& inner) : inner_(inner) {}
    void get(const std::string& url, double timeoutSeconds,
             std::function<void(const UrlResponse&)> completion) override {
        asked.push_back(timeoutSeconds);
        inner_.get(url, std::min(timeoutSeconds, 0.5), std::move(completion));
    }
    std::vector<double> asked;

private:
    UrlLoader& inner_;
};

enum class Server { answers, closedPort, silent };

struct HttpCase {
    const char* name;
    Server server;
    int status;
    std::string body;
    bool manual;
    std::optional<std::string> title;  // absent: silent
    std::string text;
    std::optional<std::string> opened;  // the address "Download" opens
    bool usable;
};
void PrintTo(const HttpCase& c, std::ostream* os) {
    *os << (c.manual ? "manual" : "automatic");
    if (c.server == Server::closedPort) *os << ", closed port";
    if (c.server == Server::silent) *os << ", server never answers";
    if (c.server == Server::answers) *os << ", " << c.status << " \"" << c.body << '"';
}

class UpdaterHttpTest : public test::SimTest {
protected:
    UpdaterHttpTest() {
        Config::addresses().updateHost = "updates.example.org";  // the fixture puts the build's back
        services().urlLoader = &loader;
        Updater::setFeedURLForTesting(server.url());
    }
    ~UpdaterHttpTest() override { Updater::setFeedURLForTesting(std::nullopt); }

    // Starts a check and waits (bounded) for its reply to reach the main queue, then handles it.
    void runCheck(bool manual) {
        const std::size_t before = desktop->queue.pending();
        Updater::check(manual);
        ASSERT_TRUE(QTest::qWaitFor([&] { return desktop->queue.pending() > before; }, 10000));
        desktop->queue.runDue();
    }

    LoopbackHttpServer server;
    qt::QtUrlLoader qtLoader;
    ShortTimeouts loader{qtLoader};
};

class HttpReplies : public UpdaterHttpTest, public ::testing::WithParamInterface<HttpCase> {};

TEST_P(HttpReplies, EndsAsTheCaseSays) {
    const HttpCase& c = GetParam();
    switch (c.server) {
        case Server::answers:
            server.reply(c.status, c.body);
            break;
        case Server::silent:
            server.neverAnswer();
            break;
        case Server::closedPort:
            Updater::setFeedURLForTesting("http://127.0.0.1:" + std::to_string(LoopbackHttpServer::closedPort()) +
                                          "/mavelorn/version.json");
            break;
    }
    runCheck(c.manual);

    ASSERT_EQ(loader.asked, std::vector<double>{15});
    if (c.server != Server::closedPort) {
        ASSERT_EQ(server.requests().size(), 1u);
        EXPECT_EQ(server.requests()[0].substr(0, server.requests()[0].find("\r\n")),
                  "GET /mavelorn/version.json HTTP/1.1");
    }
    if (c.title) {
        ASSERT_EQ(desktop->dialogs.alerts.size(), 1u);
        EXPECT_EQ(desktop->dialogs.alerts[0].title, *c.title);
        EXPECT_EQ(desktop->dialogs.alerts[0].text, c.text);
    } else {
        EXPECT_TRUE(desktop->dialogs.alerts.empty());
    }
    // The simulated user picks the first button: "Download" where there is one.
    if (c.opened)
        EXPECT_EQ(desktop->apps.openedURLs, std::vector<std::string>{*c.opened});
    else
        EXPECT_TRUE(desktop->apps.openedURLs.empty());
    EXPECT_EQ(settings().lastUpdateCheck, c.usable ? desktop->clock.now() : 0);
}

const std::string you = "You have version " + Config::version() + ". ";
const std::string productPage = "https://updates.example.org/mavelorn/";
const std::string cannot = "Could not check for updates";
std::string code(int n) {
    return "The update information is not available right now (code " + std::to_string(n) +
           "). Please try again later.";
}
const std::string connection = "Please check your internet connection and try again.";

INSTANTIATE_TEST_SUITE_P(
    Replies, HttpReplies,
    ::testing::Values(
        HttpCase{"Newer", Server::answers, 200,
                 R"({"version":"1.2.0","notes":"Snaps faster.","url":"https://example.org/mavelorn/1.2.0"})", false,
                 "Mavelorn 1.2.0 is available", you + "Snaps faster.", "https://example.org/mavelorn/1.2.0", true},
        HttpCase{"SameManual", Server::answers, 200, R"({"version":")" + Config::version() + R"("})", true,
                 "You are up to date", "Mavelorn " + Config::version() + " is the latest version.", std::nullopt, true},
        HttpCase{"SameAutomatic", Server::answers, 200, R"({"version":")" + Config::version() + R"("})", false,
                 std::nullopt, "", std::nullopt, true},
        HttpCase{"NotesAndUrlMissing", Server::answers, 200, R"({"version":"7"})", true, "Mavelorn 7 is available", you,
                 productPage, true},
        HttpCase{"VersionAsNumberManual", Server::answers, 200, R"({"version":2})", true, cannot, code(200),
                 std::nullopt, false},
        HttpCase{"VersionAsNumberAutomatic", Server::answers, 200, R"({"version":2})", false, std::nullopt, "",
                 std::nullopt, false},
        HttpCase{"NotFoundPage", Server::answers, 404, "<html><body>Not Found</body></html>", true, cannot, code(404),
                 std::nullopt, false},
        HttpCase{"ClosedPortManual", Server::closedPort, 0, "", true, cannot, connection, std::nullopt, false},
        HttpCase{"ClosedPortAutomatic", Server::closedPort, 0, "", false, std::nullopt, "", std::nullopt, false},
        HttpCase{"NeverAnswersManual", Server::silent, 0, "", true, cannot, connection, std::nullopt, false},
        HttpCase{"NeverAnswersAutomatic", Server::silent, 0, "", false, std::nullopt, "", std::nullopt, false},
        HttpCase{"MarkupInNotesStaysText", Server::answers, 200,
                 R"({"version":"2.0","notes":"<b>Bold</b> <a href=\"file:///x\">link</a>"})", false,
                 "Mavelorn 2.0 is available", you + R"(<b>Bold</b> <a href="file:///x">link</a>)", productPage, true},
        HttpCase{"NonWebDownloadAddress", Server::answers, 200,
                 R"({"version":"2.0","notes":"x","url":"file:///usr/bin/xterm"})", false, "Mavelorn 2.0 is available",
                 you + "x", productPage, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdaterHttpTest, MarkupInNotesReachesTheRealAlertAsPlainText) {
    qt::QtDialogs dialogs(std::vector<std::string>{});
    services().dialogs = &dialogs;
    const std::string notes = R"(<b>Bold</b> <img src="https://example.org/track.png">)";
    server.reply(
        200,
        R"({"version":"2.0","notes":"<b>Bold</b> <img src=\"https://example.org/track.png\">","url":"https://example.org/dl"})");
    std::vector<std::pair<std::string, Qt::TextFormat>> labels;
    test::whenModal([&](QWidget* box) {
        for (auto* label : box->findChildren<QLabel*>())
            if (!label->text().isEmpty()) labels.emplace_back(label->text().toStdString(), label->textFormat());
        for (auto* button : box->findChildren<QPushButton*>())
            if (button->text() == "Later") button->click();
    });
    runCheck(false);
    services().dialogs = &desktop->dialogs;
    const std::vector<std::pair<std::string, Qt::TextFormat>> expected{{"Mavelorn 2.0 is available", Qt::PlainText},
                                                                       {you + notes, Qt::PlainText}};
    EXPECT_EQ(labels, expected);
    EXPECT_TRUE(desktop->apps.openedURLs.empty());
}

}  // namespace
}  // namespace mavelorn
