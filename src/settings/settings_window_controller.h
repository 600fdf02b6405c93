// SPDX-License-Identifier: MIT
// The one settings window with the Layouts, Shortcuts, General and About tabs.
#pragma once

#include <QObject>
#include <QTabWidget>
#include <QWidget>
#include <memory>
#include <optional>

#include "editor/layouts_tab.h"
#include "settings/about_tab.h"
#include "settings/general_tab.h"
#include "shortcuts/shortcuts_tab.h"

namespace mavelorn {

class SettingsWindowController : public QObject {
    Q_OBJECT
public:
    // A case's value is its tab's index.
    enum class Tab { layouts = 0, shortcuts = 1, general = 2, about = 3 };

    // Created on first use with its four tabs; the window follows at the first show.
    static SettingsWindowController& shared();
    // Drops the shared controller and its window; for tests.
    static void resetShared();

    // Builds the window if needed, refreshes the tabs, selects tab if given, brings the window forward.
    void show(std::optional<Tab> tab = std::nullopt);
    // Refreshes the Layouts tab, the shortcut recorders and the General tab, shown or not.
    void refreshAll();

    LayoutsTab& layouts() { return *layouts_; }
    ShortcutsTab& shortcuts() { return *shortcuts_; }
    GeneralTab& general() { return *general_; }
    AboutTab& about() { return *about_; }
    QWidget* window() const { return window_.get(); }
    QTabWidget* tabs() const { return tabs_; }

    ~SettingsWindowController() override;

private:
    SettingsWindowController();
    void buildWindow();

    std::unique_ptr<LayoutsTab> layouts_;
    std::unique_ptr<ShortcutsTab> shortcuts_;
    std::unique_ptr<GeneralTab> general_;
    std::unique_ptr<AboutTab> about_;
    // Declared last so it goes first, taking the tab views with it.
    std::unique_ptr<QWidget> window_;
    QTabWidget* tabs_ = nullptr;
};

}  // namespace mavelorn
