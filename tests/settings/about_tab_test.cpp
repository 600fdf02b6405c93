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
    // The tab of a build that was given these addresses; the fixture puts the build's back.
    void build(Config::Addresses given) {
        Config::addresses() = std::move(given);
        tab = std::make_unique<AboutTab>();
    }
    QPushButton* button(const QString& text) {
        for (auto* b : tab->view()->findChildren<QPushButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }
    QStringList buttons() {
        QStringList out;
        for (auto* b : tab->view()->findChildren<QPushButton*>()) out << b->text();
        return out;
    }
    QStringList labels() {
        QStringList out;
        for (auto* l : tab->view()->findChildren<QLabel*>()) out << l->text();
        return out;
    }
    const Config::Addresses maker{"downloads.example.org", "https://www.example.org/mavelorn/", "help@example.org"};
    std::unique_ptr<AboutTab> tab;
};

TEST_F(AboutTabTest, NameVersionDescriptionAndPrivacy) {
    build(maker);
    const QStringList l = labels();
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l[0], "Mavelorn");
    EXPECT_EQ(l[1].toStdString(), "Version " + Config::version());
    EXPECT_TRUE(l[2].startsWith("Snap windows into layouts you design. "));
    EXPECT_EQ(l[3], "Privacy");
    EXPECT_EQ(l[4],
              "Mavelorn collects no analytics and sends no usage data. It contacts the network only to look "
              "for new versions (downloads.example.org). Your layouts and settings stay on this computer.");
}

TEST_F(AboutTabTest, ABuildWithoutAddressesOffersNoButtonAndContactsNoOne) {
    build(Config::builtAddresses());
    EXPECT_TRUE(buttons().isEmpty()) << "no page, mailbox or update host: nothing to press";
    EXPECT_EQ(labels()[4],
              "Mavelorn collects no analytics and sends no usage data. It never contacts the network. "
              "Your layouts and settings stay on this computer.");
    build({"", "https://www.example.org/", ""});
    EXPECT_EQ(buttons(), QStringList{"Website"});
}

TEST_F(AboutTabTest, WebsiteAndSupportMailGoToTheDesktop) {
    build(maker);
    EXPECT_EQ(buttons(), (QStringList{"Website", "Email support", "Check for updates"}));
    button("Website")->click();
    button("Email support")->click();
    ASSERT_EQ(desktop->apps.openedURLs.size(), 2u);
    EXPECT_EQ(desktop->apps.openedURLs[0], "https://www.example.org/mavelorn/");
    EXPECT_EQ(desktop->apps.openedURLs[1], "mailto:help@example.org?subject=Mavelorn%20" + Config::version());
}

TEST_F(AboutTabTest, CheckForUpdatesEndsInAnAlertAlsoWhenUpToDate) {
    build(maker);
    button("Check for updates")->click();
    ASSERT_EQ(desktop->urlLoader.requests.size(), 1u);
    EXPECT_EQ(desktop->urlLoader.requests[0].url, "https://downloads.example.org/mavelorn/version.json");
    desktop->urlLoader.respond(sim::SimUrlLoader::http(200, R"({"version": ")" + Config::version() + R"("})"));
    desktop->advance(0);
    ASSERT_EQ(desktop->dialogs.alerts.size(), 1u);
    EXPECT_EQ(desktop->dialogs.alerts[0].title, "You are up to date");
}

}  // namespace
}  // namespace mavelorn
