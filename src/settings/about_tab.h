// SPDX-License-Identifier: MIT
// The About tab: name, version, what the program does, the web page, support mail, update check, privacy.
#pragma once

#include <QObject>
#include <QPointer>
#include <string>

#include "kit/controls_kit.h"

namespace mavelorn {

class AboutTab : public QObject {
    Q_OBJECT
public:
    AboutTab();
    ~AboutTab() override;

    void openSite();
    void emailSupport();
    void checkUpdates();

    TabView* view() const { return view_; }

    // The texts of the tab, also for the tests.
    static std::string description();
    static std::string privacyNote();
    static std::string supportAddress();

private:
    void build();

    QPointer<TabView> view_;
};

}  // namespace mavelorn
