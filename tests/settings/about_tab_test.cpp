// SPDX-License-Identifier: MIT
// The About tab: its texts and what its three buttons do.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <memory>

#include "model/config.h"
#include "settings/about_tab.h"
#include "support/sim_fixture.h"
#include "system/updater.h"

namespace mavelorn {
namespace {

using test::SimTest;

class AboutTabTest : public SimTest {
protected:
    AboutTabTest() : tab(std::make_unique<AboutTab>()) {}
    QPushButton* button(const QString& text) {
        for (auto* b : tab->view()->findChildren<QPushButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }
    QStringList labels() {
        QStringList out;
        for (auto* l : tab->view()->findChildren<QLabel*>()) out << l->text();
        return out;
    }
    std::unique_ptr<AboutTab> tab;
};

TEST_F(AboutTabTest, NameVersionDescriptionAndPrivacy) {
    const QStringList l = labels();
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l[0], "Mavelorn");
    EXPECT_EQ(l[1].toStdString(), "Version " + Config::version());
    EXPECT_TRUE(l[2].startsWith("Snap windows into layouts you design. "));
    EXPECT_EQ(l[3], "Privacy");
    EXPECT_TRUE(l[4].startsWith("Mavelorn collects no analytics and sends no usage data. "));
    // Joined as QStrings: GCC 12 at -O2 sees a false overlap in std::string's operator+ here.
    EXPECT_TRUE(l[4].contains("(" + QString::fromStdString(Config::updateHost()) + ")"));
    EXPECT_TRUE(l[4].endsWith(" Your layouts and settings stay on this Mac."));
}

TEST_F(AboutTabTest, WebsiteAndSupportMailGoToTheDesktop) {
    button("Website")->click();
    button("Email support")->click();
    ASSERT_EQ(desktop->workspace.openedURLs.size(), 2u);
    EXPECT_EQ(desktop->workspace.openedURLs[0], Config::websiteURL());
    EXPECT_EQ(desktop->workspace.openedURLs[1],
              "mailto:" + Config::supportEmail() + "?subject=Mavelorn%20" + Config::version());
}

TEST_F(AboutTabTest, CheckForUpdatesEndsInAnAlertAlsoWhenUpToDate) {
    button("Check for updates")->click();
    ASSERT_EQ(desktop->urlLoader.requests.size(), 1u);
    EXPECT_EQ(desktop->urlLoader.requests[0].url, Config::updateFeedURL());
    desktop->urlLoader.respond(sim::SimUrlLoader::http(200, R"({"version": ")" + Config::version() + R"("})"));
    desktop->advance(0);
    ASSERT_EQ(desktop->dialogs.alerts.size(), 1u);
    EXPECT_EQ(desktop->dialogs.alerts[0].title, "You are up to date");
}

}  // namespace
}  // namespace mavelorn
