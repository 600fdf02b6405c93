// SPDX-License-Identifier: MIT
// The program's window and editing commands, given to each of its windows as keyboard shortcuts.
#pragma once

#include <QMenu>
#include <QObject>
#include <functional>

class QAction;
class QEvent;

namespace mavelorn {

class MainMenu : public QObject {
    Q_OBJECT
public:
    // quit runs for "Quit Mavelorn"; the other commands go to the active window and its focus.
    explicit MainMenu(std::function<void()> quit);
    ~MainMenu() override;

    // From now on every window the program shows carries the commands' shortcuts.
    void install();

    // The first item's submenu (close, quit) and the "Edit" submenu.
    QMenu& appMenu() { return app_; }
    QMenu& editMenu() { return edit_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* command(QMenu& menu, const QString& title, const QKeySequence& keys, std::function<void()> run);
    // Runs an editing slot ("undo", "copy", ...) of the focused widget, or of the nearest widget
    // around it in its window that has one.
    static void toFocus(const char* slot);

    std::function<void()> quit_;
    QMenu app_;
    QMenu edit_;
};

}  // namespace mavelorn
