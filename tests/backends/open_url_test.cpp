// SPDX-License-Identifier: MIT
// The desktop opener refuses texts that are no web or mail address instead of handing them on.
#include "backends/qt/open_url.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace mavelorn::qt {
namespace {

TEST(OpenURLOnDesktop, RefusesTextsThatAreNoAbsoluteURL) {
    for (const char* text : {"", "not a url", "relative/path", "http://exa mple.org/", "%zz"})
        EXPECT_FALSE(openURLOnDesktop(text)) << '"' << text << '"';
}

// Stands in for the desktop's handlers, recording what reaches them.
class Handlers : public QObject {
    Q_OBJECT
public:
    explicit Handlers(const QStringList& schemes) : schemes_(schemes) {
        for (const QString& s : schemes_) QDesktopServices::setUrlHandler(s, this, "open");
    }
    ~Handlers() override {
        for (const QString& s : schemes_) QDesktopServices::unsetUrlHandler(s);
    }
    QStringList opened;

public slots:
    void open(const QUrl& url) { opened << url.toString(); }

private:
    QStringList schemes_;
};

TEST(OpenURLOnDesktop, HandsOnlyWebAndMailAddressesToTheDesktop) {
    Handlers handlers({"http", "https", "mailto", "x-apple.systempreferences", "file", "javascript", "smb"});
    for (const char* text : {"x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility",
                             "file:///etc/passwd", "javascript:alert(1)", "smb://host/share"})
        EXPECT_FALSE(openURLOnDesktop(text)) << '"' << text << '"';
    EXPECT_TRUE(openURLOnDesktop("https://example.org/mavelorn/"));
    EXPECT_TRUE(openURLOnDesktop("HTTP://example.org/"));
    EXPECT_TRUE(openURLOnDesktop("mailto:support@example.org"));
    EXPECT_EQ(handlers.opened,
              (QStringList{"https://example.org/mavelorn/", "http://example.org/", "mailto:support@example.org"}));
}

}  // namespace
}  // namespace mavelorn::qt

#include "open_url_test.moc"
