// SPDX-License-Identifier: MIT
// Building the About tab; its buttons hand addresses to the desktop or start an update check.
#include "settings/about_tab.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "model/config.h"
#include "seams/services.h"
#include "system/updater.h"

namespace mavelorn {

AboutTab::AboutTab() : view_(new TabView) { build(); }

// The view may sit in the settings window by now; deleting it takes it out of there too.
AboutTab::~AboutTab() { delete view_.data(); }

std::string AboutTab::description() {
    return tr("Snap windows into layouts you design. Made by the %1 team.").arg(Config::appName).toStdString();
}

std::string AboutTab::privacyNote() {
    const QString network = Config::checksForUpdates()
                                ? tr("It contacts the network only to look for new versions (%1).")
                                      .arg(QString::fromStdString(Config::updateHost()))
                                : tr("It never contacts the network.");
    //: %1 is the program's name, %2 the sentence on the network.
    return tr("%1 collects no analytics and sends no usage data. %2 Your layouts and settings stay on this computer.")
        .arg(Config::appName, network)
        .toStdString();
}

std::string AboutTab::supportAddress() {
    return "mailto:" + Config::supportEmail() + "?subject=" + Config::appName + "%20" + Config::version();
}

void AboutTab::build() {
    auto* root = new QVBoxLayout(view_);
    root->setContentsMargins(16, 14, 20, 12);
    root->setSpacing(rowSpacing(view_) / 2);
    root->addWidget(makeLabel(Config::appName, true, 26));
    root->addWidget(makeLabel(tr("Version %1").arg(QString::fromStdString(Config::version())), false, 13, true));
    root->addSpacing(rowSpacing(view_));
    root->addWidget(makeWrap(QString::fromStdString(description()), standardSize, false));

    // A button only for what this build was given: no page, mailbox or update host, no button.
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    auto button = [this, buttons](const QString& text, void (AboutTab::*action)()) {
        buttons->addWidget(makeButton(text, this, [this, action] { (this->*action)(); }));
    };
    if (!Config::websiteURL().empty()) button(tr("Website"), &AboutTab::openSite);
    if (!Config::supportEmail().empty()) button(tr("Email support"), &AboutTab::emailSupport);
    if (Config::checksForUpdates()) button(tr("Check for updates"), &AboutTab::checkUpdates);
    if (buttons->count()) {
        buttons->addStretch(1);
        root->addSpacing(rowSpacing(view_));
        root->addLayout(buttons);
    } else {
        delete buttons;
    }

    root->addSpacing(sectionSpacing(view_) * 2);
    root->addWidget(makeLabel(tr("Privacy"), true, 14));
    root->addWidget(makeWrap(QString::fromStdString(privacyNote()), standardSize, false));
    root->addStretch(1);
}

void AboutTab::openSite() {
    const std::string url = Config::websiteURL();
    if (!formsURL(url)) return;
    if (Apps* apps = services().apps) apps->openURL(url);
}

void AboutTab::emailSupport() {
    const std::string url = supportAddress();
    if (!formsURL(url)) return;
    if (Apps* apps = services().apps) apps->openURL(url);
}

void AboutTab::checkUpdates() { Updater::check(true); }

}  // namespace mavelorn
