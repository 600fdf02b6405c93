// SPDX-License-Identifier: MIT
// Building the About tab; its buttons hand addresses to the desktop or start an update check.
#include "settings/about_tab.h"

#include "model/config.h"
#include "platform/services.h"
#include "system/updater.h"

namespace mavelorn {

AboutTab::AboutTab() : view_(new FlippedView(QRect(0, 0, 780, 480))) { build(); }

// The view may sit in the settings window by now; deleting it takes it out of there too.
AboutTab::~AboutTab() { delete view_.data(); }

std::string AboutTab::description() {
    return std::string("Snap windows into layouts you design. Made by the ") + Config::appName + " team.";
}

std::string AboutTab::privacyNote() {
    const std::string app = Config::appName;
    return app + " collects no analytics and sends no usage data. It contacts the network only to look for new " +
           "versions (" + Config::updateHost() + "). Your layouts and settings stay on this Mac.";
}

std::string AboutTab::supportAddress() {
    return "mailto:" + Config::supportEmail() + "?subject=" + Config::appName + "%20" + Config::version();
}

void AboutTab::build() {
    auto button = [this](const QString& text, const QRect& frame, void (AboutTab::*action)()) {
        addTo(view_, makeButton(text, frame, this, [this, action] { (this->*action)(); }));
    };
    addTo(view_, makeLabel(Config::appName, QRect(16, 14, 400, 34), true, 26));
    addTo(view_,
          makeLabel(QString::fromStdString("Version " + Config::version()), QRect(16, 52, 300, 18), false, 13, true));
    addTo(view_, makeWrap(QString::fromStdString(description()), QRect(16, 82, 600, 22), 13, false));
    button("Website", QRect(16, 120, 110, 28), &AboutTab::openSite);
    button("Email support", QRect(134, 120, 120, 28), &AboutTab::emailSupport);
    button("Check for updates", QRect(262, 120, 150, 28), &AboutTab::checkUpdates);
    addTo(view_, makeLabel("Privacy", QRect(16, 176, 200, 20), true, 14));
    addTo(view_, makeWrap(QString::fromStdString(privacyNote()), QRect(16, 202, 740, 60), 12, false));
}

void AboutTab::openSite() {
    const std::string url = Config::websiteURL();
    if (!formsURL(url)) return;
    if (Workspace* ws = services().workspace) ws->openURL(url);
}

void AboutTab::emailSupport() {
    const std::string url = supportAddress();
    if (!formsURL(url)) return;
    if (Workspace* ws = services().workspace) ws->openURL(url);
}

void AboutTab::checkUpdates() { Updater::check(true); }

}  // namespace mavelorn
