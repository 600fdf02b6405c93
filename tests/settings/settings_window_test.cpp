// SPDX-License-Identifier: MIT
// The settings window: built once with its four tabs, reopened on the last tab, refreshed shown or not.
#include <gtest/gtest.h>

#include <QTest>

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
    ~SettingsWindowTest() override { SettingsWindowController::resetShared(); }
    SettingsWindowController& controller() { return SettingsWindowController::shared(); }
};

TEST_F(SettingsWindowTest, TheTabsExistBeforeAnyWindow) {
    EXPECT_EQ(controller().window(), nullptr);
    EXPECT_EQ(controller().layouts().view()->size(), QSize(780, 480));
    EXPECT_EQ(controller().shortcuts().recorders().size(), static_cast<std::size_t>(ActionID::count));
}

TEST_F(SettingsWindowTest, TheFirstShowBuildsAFixedWindowOnLayouts) {
    controller().show();
    QWidget* w = controller().window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Mavelorn Settings");
    EXPECT_EQ(w->size(), QSize(820, 540));
    EXPECT_EQ(w->minimumSize(), w->maximumSize()) << "not resizable";
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    QTabWidget* tabs = controller().tabs();
    EXPECT_EQ(tabs->geometry(), QRect(10, 10, 800, 520));
    ASSERT_EQ(tabs->count(), 4);
    const char* names[] = {"Layouts", "Shortcuts", "General", "About"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tabs->tabText(i), names[i]);
        EXPECT_EQ(tabs->widget(i)->objectName(), names[i]);
    }
    EXPECT_TRUE(tabs->widget(0)->isAncestorOf(controller().layouts().view()));
    EXPECT_TRUE(tabs->widget(3)->isAncestorOf(controller().about().view()));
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
    EXPECT_EQ(controller().tabs()->currentIndex(), 3);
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
    desktop->eventMonitors.pressKey(KeyEvent{18, ModifierFlag::control | ModifierFlag::shift});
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

}  // namespace
}  // namespace mavelorn
