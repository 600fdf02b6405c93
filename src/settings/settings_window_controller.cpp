// SPDX-License-Identifier: MIT
// Building the settings window once, refreshing its tabs, and bringing it to the front.
#include "settings/settings_window_controller.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "model/store.h"
#include "platform/services.h"
#include "shortcuts/key_names.h"

namespace mavelorn {

namespace {
// Kept until the process ends: deleting widgets after the application object is gone would crash,
// so the program never deletes it; tests drop it with resetShared().
SettingsWindowController*& instance() {
    static SettingsWindowController* c = nullptr;
    return c;
}
}  // namespace

SettingsWindowController& SettingsWindowController::shared() {
    auto& c = instance();
    if (!c) c = new SettingsWindowController();
    return *c;
}

void SettingsWindowController::resetShared() {
    delete instance();
    instance() = nullptr;
}

SettingsWindowController::SettingsWindowController() {
    auto refresh = [this] { refreshAll(); };
    layouts_ = std::make_unique<LayoutsTab>(refresh);
    shortcuts_ = std::make_unique<ShortcutsTab>(refresh);
    general_ = std::make_unique<GeneralTab>();
    about_ = std::make_unique<AboutTab>();
}

SettingsWindowController::~SettingsWindowController() { window_.reset(); }

void SettingsWindowController::buildWindow() {
    window_ = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                     Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    window_->setWindowTitle(QString(Config::appName) + " Settings");
    window_->setFixedSize(820, 540);  // not resizable
    tabs_ = new QTabWidget(window_.get());
    tabs_->setGeometry(10, 10, 800, 520);
    const std::pair<QWidget*, const char*> pages[] = {{layouts_->view(), "Layouts"},
                                                      {shortcuts_->view(), "Shortcuts"},
                                                      {general_->view(), "General"},
                                                      {about_->view(), "About"}};
    for (const auto& [view, name] : pages) {
        // The tab's page holds the tab's fixed 780 by 480 view at its top, centred across.
        auto* page = new QWidget();
        page->setObjectName(name);
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view, 0, Qt::AlignHCenter | Qt::AlignTop);
        tabs_->addTab(page, name);
    }
    tabs_->setCurrentIndex(0);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window_->move(area.center() - QPoint(410, 270));
    }
}

void SettingsWindowController::show(std::optional<Tab> tab) {
    if (!window_) buildWindow();
    refreshAll();
    if (tab) tabs_->setCurrentIndex(static_cast<int>(*tab));
    if (Dialogs* d = services().dialogs) d->activateApp();
    window_->showNormal();
    window_->raise();
    window_->activateWindow();
}

void SettingsWindowController::refreshAll() {
    layouts_->refresh();
    for (RecorderButton* r : shortcuts_->recorders())
        if (!r->recording())
            r->setText(QString::fromStdString(KeyNames::describe(Store::shared().binding(r->actionID()))));
    general_->refresh();
}

}  // namespace mavelorn
