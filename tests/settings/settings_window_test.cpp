// SPDX-License-Identifier: MIT
// The settings window: built once with its four tabs, reopened on the last tab, refreshed shown or not.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <memory>

#include "model/presets.h"
#include "model/store.h"
#include "settings/settings_window_controller.h"
#include "support/sim_fixture.h"

namespace mavelorn {
namespace {

using test::SimTest;
using Tab = SettingsWindowController::Tab;

class SettingsWindowTest : public SimTest {
protected:
    SettingsWindowController& controller() { return *controller_; }
    // Goes before the simulated desktop, as the program drops it before its seams.
    std::unique_ptr<SettingsWindowController> controller_ = std::make_unique<SettingsWindowController>();
};

// From the tab bar, Ctrl+Z undoes the Layouts tab's change while that tab shows, and nothing else.
TEST_F(SettingsWindowTest, UndoFromTheTabBarIsTheShownLayoutsTabsOwn) {
    controller().show();
    QTabBar* bar = controller().tabs()->tabBar();
    controller().layouts().enabledBox()->click();  // zone 1 off
    ASSERT_FALSE(settings().zones[0].enabled);
    controller().tabs()->setCurrentIndex(1);
    QTest::keyClick(bar, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(settings().zones[0].enabled) << "the Shortcuts tab shows";
    controller().tabs()->setCurrentIndex(0);
    QTest::keyClick(bar, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(settings().zones[0].enabled);
    QTest::keyClick(bar, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(settings().zones[0].enabled);
}

TEST_F(SettingsWindowTest, TheTabsExistBeforeAnyWindow) {
    EXPECT_EQ(controller().window(), nullptr);
    EXPECT_NE(controller().layouts().popup(), nullptr);
    EXPECT_EQ(controller().shortcuts().recorders().size(), static_cast<std::size_t>(ActionID::count));
}

TEST_F(SettingsWindowTest, TheFirstShowBuildsAResizableWindowOnLayoutsAsLargeAsItsTabsWish) {
    controller().show();
    QWidget* w = controller().window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Mavelorn Settings");
    // At least the size it was drawn for, and as tall as the Shortcuts tab's rows wish where the
    // screen has room: within the screen (800 by 800 here).
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize opened = w->size();
    EXPECT_GE(opened.width(), std::min(820, area.width()));
    EXPECT_GT(opened.height(), 540) << "grown for the rows";
    EXPECT_LE(opened.width(), area.width());
    EXPECT_LE(opened.height(), area.height());
    EXPECT_LE(w->minimumSize().width(), opened.width());
    EXPECT_LE(w->minimumSize().height(), opened.height());
    EXPECT_GT(w->maximumSize().width(), 820) << "resizable larger";
    EXPECT_GT(w->maximumSize().height(), 540);
    QTabWidget* tabs = controller().tabs();
    EXPECT_EQ(tabs->geometry(), QRect(QPoint(10, 10), opened - QSize(20, 20)));
    ASSERT_EQ(tabs->count(), 5);
    const char* names[] = {"Layouts", "Shortcuts", "General", "Appearance", "About"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(tabs->tabText(i), names[i]);
        EXPECT_EQ(tabs->widget(i)->objectName(), names[i]);
    }
    EXPECT_TRUE(tabs->widget(0)->isAncestorOf(controller().layouts().view()));
    EXPECT_TRUE(tabs->widget(3)->isAncestorOf(controller().appearance().view()));
    EXPECT_TRUE(tabs->widget(4)->isAncestorOf(controller().about().view()));
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(desktop->dialogs.activations, 1);
    EXPECT_EQ(controller().layouts().popup()->currentText(), "3 top + 2 bottom") << "refreshed on show";
}

TEST_F(SettingsWindowTest, ClosingHidesAndTheNextShowOpensTheSameWindowOnTheLastTab) {
    controller().show();
    QWidget* w = controller().window();
    controller().tabs()->setCurrentIndex(static_cast<int>(Tab::general));
    w->close();
    EXPECT_FALSE(w->isVisible());
    controller().show();
    EXPECT_EQ(controller().window(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(controller().tabs()->currentIndex(), 2);
    controller().show(Tab::about);
    EXPECT_EQ(controller().tabs()->currentIndex(), 4);
    EXPECT_EQ(desktop->dialogs.activations, 3);
}

TEST_F(SettingsWindowTest, RefreshWhileClosedShowsTheNewZonesAtTheNextShow) {
    controller().show();
    controller().window()->close();
    settings().zones = Presets::pad(Presets::all()[1].zones);  // as the tray menu applies "Halves"
    settings().gap = 12;
    controller().refreshAll();
    EXPECT_EQ(controller().layouts().popup()->currentText(), "Halves");
    EXPECT_EQ(controller().general().gapLabel()->text(), "12 px");
    controller().show();
    EXPECT_EQ(controller().layouts().popup()->currentText(), "Halves");
}

TEST_F(SettingsWindowTest, ARecordingRecorderIsNotRetitledByARefresh) {
    RecorderButton* rec = controller().shortcuts().recorders()[ActionID::center];
    rec->click();
    store().setBinding(std::nullopt, ActionID::center);
    store().setBinding(std::nullopt, ActionID::maximize);
    controller().refreshAll();
    EXPECT_EQ(rec->text(), "Press keys...");
    EXPECT_EQ(controller().shortcuts().recorders()[ActionID::maximize]->text(), "None");
}

TEST_F(SettingsWindowTest, RecordingAZoneShortcutShowsInTheLayoutsTabToo) {
    controller().show();
    RecorderButton* rec = controller().shortcuts().recorders()[ActionID::zone1];
    rec->click();
    desktop->ownKeys.press(2, Modifier::ctrl | Modifier::shift);  // the key 1
    EXPECT_EQ(rec->text(), "Ctrl+Shift+1");
    EXPECT_EQ(controller().layouts().recorder()->actionID(), ActionID::zone1);
    EXPECT_EQ(controller().layouts().recorder()->text(), "Ctrl+Shift+1");
}

TEST_F(SettingsWindowTest, ClearingAZoneHotKeyInTheLayoutsTabShowsInTheShortcutsTab) {
    LayoutsTab& layouts = controller().layouts();
    layouts.refresh();
    QTest::mouseClick(layouts.segments()->button(2), Qt::LeftButton);
    layouts.clearHotkey();
    EXPECT_EQ(controller().shortcuts().recorders()[ActionID::zone3]->text(), "None");
    EXPECT_EQ(layouts.recorder()->text(), "None");
}

// Every row of the Shortcuts tab shows whole, its "Taken by another program" too: the list scrolls
// up and down, never sideways, at the standard font and at a larger one.
TEST_F(SettingsWindowTest, TheShortcutRowsAreNeverCutSideways) {
    controller_ = std::make_unique<SettingsWindowController>([](ActionID a) { return a == ActionID::zoneRight; });
    const QFont before = QApplication::font();
    for (double scale : {1.0, 1.25}) {
        QFont f = before;
        f.setPointSizeF(before.pointSizeF() * scale);
        QApplication::setFont(f);
        controller_ = std::make_unique<SettingsWindowController>([](ActionID a) { return a == ActionID::zoneRight; });
        controller().show(Tab::shortcuts);
        QApplication::processEvents();
        QScrollArea* list = controller().shortcuts().scrollView();
        EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_GE(list->viewport()->width(), controller().shortcuts().documentView()->minimumSizeHint().width())
            << "at " << scale;
        QLabel* mark = controller().shortcuts().takenMarks()[ActionID::zoneRight];
        EXPECT_TRUE(mark->isVisibleTo(controller().window()));
        const QRect shown = QRect(mark->mapTo(list->viewport(), QPoint(0, 0)), mark->size());
        EXPECT_LE(shown.right(), list->viewport()->width()) << "at " << scale;
        EXPECT_GE(mark->width(), mark->sizeHint().width()) << "at " << scale;
        for (RecorderButton* r : controller().shortcuts().recorders())
            EXPECT_GE(r->width(), r->sizeHint().width()) << r->text().toStdString() << " at " << scale;
        controller_.reset();
    }
    QApplication::setFont(before);
}

TEST_F(SettingsWindowTest, OnAScreenTooSmallForItsTextThePagesScrollAndTheWindowComesToRest) {
    const QFont before = QApplication::font();
    QFont large = before;
    large.setPointSizeF(before.pointSizeF() * 2);
    QApplication::setFont(large);
    controller().show();
    SettingsWindow* w = controller().window();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();  // 800 by 600 here
    QApplication::processEvents();
    EXPECT_LE(w->width(), area.width());
    EXPECT_LE(w->height(), area.height());
    for (TabPage* page : w->pages) EXPECT_TRUE(page->squeezed()) << page->objectName().toStdString();
    // Once laid out, it asks for no further layout: fitting does not undo itself.
    struct Requests : QObject {
        int n = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            n += e->type() == QEvent::LayoutRequest;
            return false;
        }
    } requests;
    w->installEventFilter(&requests);
    QApplication::processEvents();  // what the first layout still posted
    requests.n = 0;
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    w->removeEventFilter(&requests);
    controller_.reset();
    QApplication::setFont(before);
    EXPECT_EQ(requests.n, 0);
}

// The window by keyboard alone: Tab reaches every control, Return presses the focused button,
// Escape closes the window.
class SettingsKeyboard : public SettingsWindowTest {
protected:
    QWidget* open(Tab tab) {
        controller().show(tab);
        QWidget* w = controller().window();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w, 2000));
        return w;
    }
    // The widgets Tab visits from the tab bar on, once round.
    std::vector<QWidget*> tabRound(QWidget* w) {
        controller().tabs()->tabBar()->setFocus(Qt::TabFocusReason);
        std::vector<QWidget*> seen;
        for (int i = 0; i < 80; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* f = QApplication::focusWidget();
            if (!f || f == controller().tabs()->tabBar() || !w->isAncestorOf(f)) break;
            seen.push_back(f);
        }
        return seen;
    }
    static bool visits(const std::vector<QWidget*>& round, QWidget* target) {
        return std::find(round.begin(), round.end(), target) != round.end();
    }
};

TEST_F(SettingsKeyboard, TabReachesTheIgnoredAppsListAndTheZoneCanvas) {
    QWidget* w = open(Tab::general);
    const auto general = tabRound(w);
    EXPECT_TRUE(visits(general, controller().general().table()));
    EXPECT_TRUE(visits(general, controller().general().gapSlider()));
    EXPECT_TRUE(visits(general, controller().general().forgetButton()) ||
                !controller().general().forgetButton()->isEnabled());
    controller().tabs()->setCurrentIndex(static_cast<int>(Tab::layouts));
    const auto layouts = tabRound(w);
    EXPECT_TRUE(visits(layouts, controller().layouts().editor()));
    EXPECT_TRUE(visits(layouts, controller().layouts().fields()[3]));
    EXPECT_TRUE(visits(layouts, controller().layouts().recorder()));
}

TEST_F(SettingsKeyboard, ReturnPressesTheFocusedButtonAndEscapeCloses) {
    QWidget* w = open(Tab::general);
    QPushButton* add = nullptr;
    for (auto* b : controller().general().view()->findChildren<QPushButton*>())
        if (b->text() == "Add app...") add = b;
    ASSERT_NE(add, nullptr);
    add->setFocus(Qt::TabFocusReason);
    QTest::keyClick(add, Qt::Key_Return);
    EXPECT_EQ(desktop->dialogs.chooserTitles, std::vector<std::string>{"Ignore"});

    controller().tabs()->setCurrentIndex(static_cast<int>(Tab::layouts));
    QLineEdit* x = controller().layouts().fields()[0];
    x->setFocus(Qt::TabFocusReason);
    QTest::keyClick(x, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(SettingsKeyboard, ReturnOnAFocusedRecorderStartsRecording) {
    open(Tab::shortcuts);
    RecorderButton* rec = controller().shortcuts().recorders()[ActionID::center];
    rec->setFocus(Qt::TabFocusReason);
    QTest::keyClick(rec, Qt::Key_Return);
    EXPECT_TRUE(rec->recording());
    EXPECT_EQ(rec->text(), "Press keys...");
}

}  // namespace
}  // namespace mavelorn
