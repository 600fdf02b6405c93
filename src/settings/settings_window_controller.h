// SPDX-License-Identifier: MIT
// The one settings window with the Layouts, Shortcuts, General and About tabs.
#pragma once

#include <QObject>
#include <QScrollArea>
#include <QTabWidget>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "editor/layouts_tab.h"
#include "settings/about_tab.h"
#include "settings/general_tab.h"
#include "settings/look_tab.h"
#include "shortcuts/shortcuts_tab.h"

namespace mavelorn {

// A tab's page: the tab's view, which asks for all the room its text needs, unless the screen
// has less to give; then the page scrolls instead.
class TabPage : public QScrollArea {
    Q_OBJECT
public:
    explicit TabPage(QWidget* view);
    void setSqueezed(bool squeezed);
    bool squeezed() const { return squeezed_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

private:
    bool squeezed_ = false;
};

// The window: as large as its tabs' text needs and no larger than the screen's usable area,
// resizable beyond that; Escape closes it and Return presses the focused button.
class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    // The size the window was drawn for, at the desktop's standard font.
    static constexpr QSize designSize{820, 540};

    SettingsWindow();
    // Sets the least size from what the tabs need at the current width, within the usable area.
    void fitContents();
    // The size to open at: the tabs' wish, at least the size the tabs were drawn for, on screen.
    QSize openingSize() const;
    // Opens the window at that size, centred on the usable area; once the window manager has put
    // its frame around it, the frame too is brought inside the area.
    void open();
    std::vector<TabPage*> pages;

public slots:
    // The shown tab's undo and redo, where it has them (the Layouts tab): for keys and commands
    // that reach the window from outside the tab, the tab bar for one.
    void undo();
    void redo();

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QRect usableArea() const;
    // Shrinks and moves the window so that it and its frame lie inside the usable area.
    void keepInside();
    QSize neededSize(int width) const;
    void toShownTab(const char* slot);
    bool fitting_ = false;
    bool placing_ = false;  // opened, and the window manager's frame not seen yet
    QSize squeezedIn_;      // the usable area that made the pages scroll
};

class SettingsWindowController : public QObject {
    Q_OBJECT
public:
    // A case's value is its tab's index.
    enum class Tab { layouts = 0, shortcuts = 1, general = 2, appearance = 3, about = 4 };

    // The five tabs; the window follows at the first show. isTaken tells whether another program
    // holds an action's combination. Made after the application object and dropped before it.
    explicit SettingsWindowController(std::function<bool(ActionID)> isTaken = {});

    // Builds the window if needed, refreshes the tabs, selects tab if given, brings the window forward.
    void show(std::optional<Tab> tab = std::nullopt);
    // Refreshes the Layouts tab, the shortcut recorders and the General tab, shown or not.
    void refreshAll();

    LayoutsTab& layouts() { return *layouts_; }
    ShortcutsTab& shortcuts() { return *shortcuts_; }
    GeneralTab& general() { return *general_; }
    LookTab& appearance() { return *look_; }
    AboutTab& about() { return *about_; }
    SettingsWindow* window() const { return window_.get(); }
    QTabWidget* tabs() const { return tabs_; }

    ~SettingsWindowController() override;

private:
    void buildWindow();

    std::unique_ptr<LayoutsTab> layouts_;
    std::unique_ptr<ShortcutsTab> shortcuts_;
    std::unique_ptr<GeneralTab> general_;
    std::unique_ptr<LookTab> look_;
    std::unique_ptr<AboutTab> about_;
    // Declared last so it goes first, taking the tab views with it.
    std::unique_ptr<SettingsWindow> window_;
    QTabWidget* tabs_ = nullptr;
};

}  // namespace mavelorn
