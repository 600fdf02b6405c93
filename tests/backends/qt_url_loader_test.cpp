// SPDX-License-Identifier: MIT
// The real URL loader against a loopback server: replies, statuses, failures, time-out, no cache.
#include "backends/qt/qt_url_loader.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "support/loopback_http_server.h"

namespace mavelorn::qt {
namespace {

using test::LoopbackHttpServer;

std::string lowerCase(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

class QtUrlLoaderTest : public ::testing::Test {
protected:
    // Starts a GET and waits (bounded) for its completion.
    std::optional<UrlResponse> load(const std::string& url, double timeout = 5) {
        std::optional<UrlResponse> result;
        bool onMainThread = false;
        loader->get(url, timeout, [&](const UrlResponse& r) {
            onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
            result = r;
        });
        EXPECT_FALSE(result) << "completed inside get()";
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 10000));
        EXPECT_TRUE(!result || onMainThread);
        return result;
    }

    LoopbackHttpServer server;
    std::unique_ptr<QtUrlLoader> loader = std::make_unique<QtUrlLoader>();
};

TEST_F(QtUrlLoaderTest, ReplyGivesStatusAndBody) {
    server.reply(200, R"({"version":"1.2"})");
    auto r = load(server.url());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->httpStatus, 200);
    EXPECT_EQ(r->data, R"({"version":"1.2"})");
    EXPECT_FALSE(r->error);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].substr(0, server.requests()[0].find("\r\n")), "GET /mavelorn/version.json HTTP/1.1");
}

TEST_F(QtUrlLoaderTest, ErrorStatusIsAReplyNotATransportError) {
    server.reply(404, "<html>Not Found</html>", "text/html");
    auto r = load(server.url());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->httpStatus, 404);
    EXPECT_EQ(r->data, "<html>Not Found</html>");
    EXPECT_FALSE(r->error);

    server.reply(500, "oops", "text/plain");
    r = load(server.url());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->httpStatus, 500);
    EXPECT_EQ(r->data, "oops");
    EXPECT_FALSE(r->error);
}

TEST_F(QtUrlLoaderTest, NothingListeningIsATransportError) {
    auto r = load("http://127.0.0.1:" + std::to_string(LoopbackHttpServer::closedPort()) + "/mavelorn/version.json");
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->error);
    EXPECT_FALSE(r->error->empty());
    EXPECT_FALSE(r->httpStatus);
    EXPECT_FALSE(r->data);
}

TEST_F(QtUrlLoaderTest, SilentServerTimesOut) {
    server.neverAnswer();
    auto r = load(server.url(), 0.3);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->error);
    EXPECT_FALSE(r->httpStatus);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(QtUrlLoaderTest, UnsupportedAddressFailsLater) {
    for (const char* url : {"ftp://127.0.0.1/x", "relative/path", "http://"}) {
        auto r = load(url);
        ASSERT_TRUE(r) << url;
        EXPECT_TRUE(r->error) << url;
    }
}

TEST_F(QtUrlLoaderTest, NeverServedFromCache) {
    server.reply(200, R"({"version":"1"})", "application/json", "Cache-Control: max-age=86400\r\nETag: \"v1\"\r\n");
    ASSERT_TRUE(load(server.url()));
    server.reply(200, R"({"version":"2"})", "application/json", "Cache-Control: max-age=86400\r\nETag: \"v2\"\r\n");
    auto r = load(server.url());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->data, R"({"version":"2"})");
    ASSERT_EQ(server.requests().size(), 2u);
    // Header names are case-insensitive; Qt 6.8 sends them in lower case.
    const std::string second = lowerCase(server.requests()[1]);
    EXPECT_EQ(second.find("if-none-match"), std::string::npos) << server.requests()[1];
    EXPECT_NE(second.find("\r\ncache-control: no-cache"), std::string::npos) << server.requests()[1];
}

TEST_F(QtUrlLoaderTest, RequestsInFlightDieWithTheLoader) {
    server.neverAnswer();
    bool completed = false;
    loader->get(server.url(), 5, [&](const UrlResponse&) { completed = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 1; }, 5000));
    loader.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.closedConnections() == 1; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_FALSE(completed);
}

}  // namespace
}  // namespace mavelorn::qt
