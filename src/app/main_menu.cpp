// SPDX-License-Identifier: MIT
// Close, quit and the editing commands as window shortcuts, sent to the active window and its focus.
#include "app/main_menu.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QWidget>
#include <string>

#include "model/action_id.h"

namespace mavelorn {

MainMenu::MainMenu(std::function<void()> quit) : quit_(std::move(quit)), edit_(tr("Edit")) {
    command(app_, tr("Close window"), QKeySequence(Qt::CTRL | Qt::Key_W), [] {
        if (QWidget* w = QApplication::activeWindow()) w->close();
    });
    command(app_, tr("Quit %1").arg(Config::appName), QKeySequence(Qt::CTRL | Qt::Key_Q), [this] {
        if (quit_) quit_();
    });

    command(edit_, tr("Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), [] { toFocus("undo"); });
    command(edit_, tr("Redo"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [] { toFocus("redo"); });
    edit_.addSeparator();
    command(edit_, tr("Cut"), QKeySequence(Qt::CTRL | Qt::Key_X), [] { toFocus("cut"); });
    command(edit_, tr("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), [] { toFocus("copy"); });
    command(edit_, tr("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V), [] { toFocus("paste"); });
    command(edit_, tr("Select all"), QKeySequence(Qt::CTRL | Qt::Key_A), [] { toFocus("selectAll"); });
}

MainMenu::~MainMenu() {
    if (auto* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

void MainMenu::install() {
    QCoreApplication::instance()->installEventFilter(this);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) eventFilter(w, nullptr);
}

QAction* MainMenu::command(QMenu& menu, const QString& title, const QKeySequence& keys, std::function<void()> run) {
    QAction* a = menu.addAction(title);
    a->setShortcut(keys);
    connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
    return a;
}

void MainMenu::toFocus(const char* slot) {
    // The focused widget, or the nearest one around it that has the slot: a button of the
    // Layouts tab has no undo, the tab does.
    const QByteArray signature = QByteArray(slot) + "()";
    for (QWidget* w = QApplication::focusWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (w->metaObject()->indexOfMethod(signature.constData()) >= 0) {
            QMetaObject::invokeMethod(w, slot);
            return;
        }
}

bool MainMenu::eventFilter(QObject* watched, QEvent* event) {
    if (event && event->type() != QEvent::Show) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !w->isWindow()) return false;
    const Qt::WindowType type = w->windowType();
    // Alerts run modally and answer through their buttons; menus and tips are not windows here.
    if ((type != Qt::Window && type != Qt::Dialog) || w->isModal()) return false;
    w->addActions(app_.actions());
    w->addActions(edit_.actions());
    return false;
}

}  // namespace mavelorn
