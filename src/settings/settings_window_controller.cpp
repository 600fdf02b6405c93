// SPDX-License-Identifier: MIT
// Building the settings window once, fitting it to its tabs' text, refreshing its tabs, and
// bringing it to the front.
#include "settings/settings_window_controller.h"

#include <QCoreApplication>

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "model/store.h"
#include "seams/services.h"
#include "shortcuts/key_names.h"

namespace mavelorn {

namespace {
// What a squeezed page still asks for: enough to show that it scrolls.
constexpr QSize squeezedMinimum{120, 120};
}  // namespace

TabPage::TabPage(QWidget* view) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The tab's own background shows through, as without a scrolling page.
    viewport()->setAutoFillBackground(false);
    setWidget(view);
    view->setAutoFillBackground(false);
}

void TabPage::setSqueezed(bool squeezed) {
    if (squeezed == squeezed_) return;
    squeezed_ = squeezed;
    updateGeometry();
}

QSize TabPage::sizeHint() const { return widget() ? widget()->sizeHint() : QScrollArea::sizeHint(); }

QSize TabPage::minimumSizeHint() const {
    if (squeezed_ || !widget()) return squeezedMinimum;
    return widget()->minimumSizeHint();
}

bool TabPage::hasHeightForWidth() const { return !squeezed_ && widget() && widget()->hasHeightForWidth(); }

int TabPage::heightForWidth(int width) const {
    return hasHeightForWidth() ? widget()->heightForWidth(width) : QScrollArea::heightForWidth(width);
}

SettingsWindow::SettingsWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint) {}

QRect SettingsWindow::usableArea() const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

QSize SettingsWindow::neededSize(int width) const {
    QLayout* l = layout();
    if (!l) return minimumSizeHint();
    QSize least = l->totalMinimumSize();
    // Wrapping notes need more lines in a narrower window.
    if (l->hasHeightForWidth())
        least.setHeight(std::max(least.height(), l->totalHeightForWidth(std::max(width, least.width()))));
    return least;
}

void SettingsWindow::fitContents() {
    if (fitting_ || !layout() || pages.empty()) return;
    fitting_ = true;
    const QRect area = usableArea();
    // Outside the usable area the window manager's frame needs its room too.
    const QSize frame = frameGeometry().size() - size();
    const QSize room = area.size() - frame;
    // Pages that scroll stay so until the usable area grows: switching them back and forth would
    // ask for a new layout each time, and so never rest.
    const bool squeezed = !pages.empty() && pages.front()->squeezed();
    if (squeezed && (area.width() > squeezedIn_.width() || area.height() > squeezedIn_.height())) {
        for (TabPage* p : pages) p->setSqueezed(false);
        layout()->activate();
    }
    QSize least = neededSize(width());
    if (!pages.front()->squeezed() && (least.width() > room.width() || least.height() > room.height())) {
        // More than the screen can show: the pages scroll rather than leave text cut off.
        for (TabPage* p : pages) p->setSqueezed(true);
        squeezedIn_ = area.size();
        layout()->activate();
        least = neededSize(width());
    }
    const QSize before = size();
    setMinimumSize(least.boundedTo(room));
    // A window that grew to fit its text stays on screen.
    if (size() != before) keepInside();
    fitting_ = false;
}

void SettingsWindow::keepInside() {
    if (!isVisible() || isMaximized() || isFullScreen()) return;
    const QRect area = usableArea();
    const QSize frame = frameGeometry().size() - size();
    const QSize room = area.size() - frame;
    if (width() > room.width() || height() > room.height()) resize(size().boundedTo(room));
    QRect g = frameGeometry();
    if (area.contains(g)) return;
    g.moveRight(std::min(g.right(), area.right()));
    g.moveBottom(std::min(g.bottom(), area.bottom()));
    g.moveLeft(std::max(g.left(), area.left()));
    g.moveTop(std::max(g.top(), area.top()));
    move(g.topLeft());
}

void SettingsWindow::open() {
    fitContents();
    resize(openingSize());
    const QRect area = usableArea();
    move(area.center() - QPoint(width() / 2, height() / 2));
    placing_ = true;
}

void SettingsWindow::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    if (!placing_) return;
    // The frame is known once the window manager has put it around the window: then the window
    // is fitted inside the area once, and moves after that are the user's own.
    if (frameGeometry().size() == size()) return;
    placing_ = false;
    fitContents();
    keepInside();
}

void SettingsWindow::mousePressEvent(QMouseEvent* e) {
    placing_ = false;  // the user is at work: the window stays where it is
    QWidget::mousePressEvent(e);
}

QSize SettingsWindow::openingSize() const {
    QSize wish = layout() ? layout()->totalSizeHint() : sizeHint();
    if (layout() && layout()->hasHeightForWidth())
        wish.setHeight(std::max(wish.height(), layout()->totalHeightForWidth(wish.width())));
    // What a tab would take beyond its hint to show a list whole (the Shortcuts tab's rows).
    int more = 0;
    for (const TabPage* p : pages)
        if (const auto* view = qobject_cast<const TabView*>(p->widget()))
            more = std::max(more, view->roomySize().height() - view->sizeHint().height());
    wish.rheight() += more;
    const QRect area = usableArea();
    const QSize frame = frameGeometry().size() - size();
    return wish.expandedTo(designSize).expandedTo(minimumSize()).boundedTo(area.size() - frame);
}

bool SettingsWindow::event(QEvent* e) {
    const bool handled = QWidget::event(e);
    // A text that changed (a longer count, another window manager's name) may need more room.
    if (e->type() == QEvent::LayoutRequest) fitContents();
    return handled;
}

void SettingsWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    fitContents();
}

void SettingsWindow::undo() { toShownTab("undo"); }

void SettingsWindow::redo() { toShownTab("redo"); }

void SettingsWindow::toShownTab(const char* slot) {
    const auto* tabs = findChild<QTabWidget*>();
    const auto* page = tabs ? qobject_cast<const TabPage*>(tabs->currentWidget()) : nullptr;
    QWidget* view = page ? page->widget() : nullptr;
    if (view && view->metaObject()->indexOfMethod(QByteArray(slot) + "()") >= 0) QMetaObject::invokeMethod(view, slot);
}

void SettingsWindow::keyPressEvent(QKeyEvent* e) {
    if (e->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Z)) return undo();
    if (e->keyCombination() == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z)) return redo();
    // Keys no control took: Escape closes the window; Return and Enter press the focused button,
    // which the toolkit leaves to dialogs alone.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && button->isEnabled()) {
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(e);
}

SettingsWindowController::SettingsWindowController(std::function<bool(ActionID)> isTaken) {
    auto refresh = [this] { refreshAll(); };
    layouts_ = std::make_unique<LayoutsTab>(refresh);
    shortcuts_ = std::make_unique<ShortcutsTab>(refresh, std::move(isTaken));
    general_ = std::make_unique<GeneralTab>();
    look_ = std::make_unique<LookTab>();
    about_ = std::make_unique<AboutTab>();
}

SettingsWindowController::~SettingsWindowController() { window_.reset(); }

void SettingsWindowController::buildWindow() {
    window_ = std::make_unique<SettingsWindow>();
    window_->setWindowTitle(
        QCoreApplication::translate("mavelorn::SettingsWindow", "%1 Settings").arg(QString(Config::appName)));
    auto* root = new QVBoxLayout(window_.get());
    root->setContentsMargins(10, 10, 10, 10);
    // The window's least size is set by fitContents, which counts the wrapped notes too.
    root->setSizeConstraint(QLayout::SetNoConstraint);
    tabs_ = new QTabWidget();
    root->addWidget(tabs_);
    const std::pair<QWidget*, const char*> pages[] = {
        {layouts_->view(), QT_TRANSLATE_NOOP("mavelorn::SettingsWindow", "Layouts")},
        {shortcuts_->view(), QT_TRANSLATE_NOOP("mavelorn::SettingsWindow", "Shortcuts")},
        {general_->view(), QT_TRANSLATE_NOOP("mavelorn::SettingsWindow", "General")},
        {look_->view(), QT_TRANSLATE_NOOP("mavelorn::SettingsWindow", "Appearance")},
        {about_->view(), QT_TRANSLATE_NOOP("mavelorn::SettingsWindow", "About")}};
    for (const auto& [view, name] : pages) {
        auto* page = new TabPage(view);
        page->setObjectName(name);  // in English, as the tests find it
        tabs_->addTab(page, QCoreApplication::translate("mavelorn::SettingsWindow", name));
        window_->pages.push_back(page);
    }
    tabs_->setCurrentIndex(0);
}

void SettingsWindowController::show(std::optional<Tab> tab) {
    const bool fresh = !window_;
    if (fresh) buildWindow();
    refreshAll();
    if (tab) tabs_->setCurrentIndex(static_cast<int>(*tab));
    if (fresh) window_->open();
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
    look_->refresh();
}

}  // namespace mavelorn
