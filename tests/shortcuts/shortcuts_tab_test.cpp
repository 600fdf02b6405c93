// SPDX-License-Identifier: MIT
// The Shortcuts tab: its rows, clearing one shortcut, restoring all, and refreshing the window's tabs.
#include <gtest/gtest.h>

#include <algorithm>

#include <QLabel>
#include <QScrollBar>
#include <cstdlib>
#include <memory>

#include "model/store.h"
#include "shortcuts/key_names.h"
#include "shortcuts/shortcuts_tab.h"
#include "support/sim_fixture.h"

namespace mavelorn {
namespace {

using test::SimTest;

class ShortcutsTabTest : public SimTest {
protected:
    ShortcutsTabTest() {
        desktop->notifications.observe(settingsChangedNotification, [this] { ++notices; });
        tab = std::make_unique<ShortcutsTab>(
            [this] {
                ++refreshes;
                tab->refresh();
            },
            [this](ActionID a) { return std::find(taken.begin(), taken.end(), a) != taken.end(); });
    }

    QPushButton* clearButton(int row) {
        for (auto* b : tab->documentView()->findChildren<QPushButton*>())
            if (b->text() == "Clear" && b->property("tag").toInt() == row) return b;
        return nullptr;
    }
    QPushButton* button(const QString& text) {
        for (auto* b : tab->view()->findChildren<QPushButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }
    std::string recorderTitle(ActionID a) { return tab->recorders()[a.position()]->text().toStdString(); }

    int notices = 0;
    int refreshes = 0;
    std::vector<ActionID> taken;  // what the registry found refused
    std::unique_ptr<ShortcutsTab> tab;
};

TEST_F(ShortcutsTabTest, OneRowPerActionInOrderInAScrollingList) {
    tab->view()->resize(TabView::designSize);
    tab->view()->show();
    const auto rows = static_cast<std::size_t>(ActionID::count);
    ASSERT_EQ(tab->recorders().size(), rows);
    QList<QLabel*> titles;
    for (auto* l : tab->documentView()->findChildren<QLabel*>())
        if (l->text() != "Taken by another program") titles.push_back(l);
    ASSERT_EQ(titles.size(), rows);
    int lastTop = -1;
    for (int i = 0; i < ActionID::count; ++i) {
        const ActionID a = ActionID::allCases()[i];
        EXPECT_EQ(titles[i]->text().toStdString(), a.title());
        EXPECT_EQ(tab->recorders()[i]->actionID(), a);
        ASSERT_NE(clearButton(i), nullptr);
        // A row reads title, shortcut, "Clear" from left to right, each row below the one before.
        const QRect title = titles[i]->geometry(), rec = tab->recorders()[i]->geometry(),
                    clear = clearButton(i)->geometry();
        EXPECT_LE(title.right(), rec.left()) << a.title();
        EXPECT_LE(rec.right(), clear.left()) << a.title();
        EXPECT_GE(rec.width(), 200) << a.title();
        EXPECT_GT(rec.top(), lastTop) << a.title();
        EXPECT_LT(std::abs(title.center().y() - rec.center().y()), 3) << a.title();
        lastTop = rec.bottom();
    }
    EXPECT_EQ(recorderTitle(ActionID::nextDisplay), "Ctrl+Alt+Super+Right");
    EXPECT_GT(tab->scrollView()->verticalScrollBar()->maximum(), 0) << "more rows than the tab shows";
}

TEST_F(ShortcutsTabTest, ClearRemovesOneShortcutAndRefreshesTheWindow) {
    clearButton(ActionID::maximize)->click();
    EXPECT_EQ(store().binding(ActionID::maximize), std::nullopt);
    EXPECT_EQ(recorderTitle(ActionID::maximize), "None");
    EXPECT_EQ(recorderTitle(ActionID::center), "Ctrl+Alt+C");
    EXPECT_EQ(settings().bindings.size(), static_cast<std::size_t>(ActionID::count - 1));
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(ShortcutsTabTest, ResetBringsBackEveryFactoryShortcut) {
    clearButton(ActionID::maximize)->click();
    clearButton(ActionID::zone3)->click();
    store().setBinding(Shortcut{63, Modifier::super}, ActionID::center);  // Super+F5
    settings().bindings["noSuchAction"] = Shortcut{31, Modifier::super};
    button("Reset all shortcuts to defaults")->click();
    EXPECT_EQ(settings().bindings, AppSettings::defaultBindings());
    for (ActionID a : ActionID::allCases()) EXPECT_EQ(recorderTitle(a), KeyNames::describe(a.factoryShortcut()));
    EXPECT_EQ(recorderTitle(ActionID::maximize), "Ctrl+Alt+Return");
    EXPECT_EQ(notices, 3);
    EXPECT_EQ(refreshes, 3);
}

TEST_F(ShortcutsTabTest, ClearingARecordingRowLeavesItRecording) {
    RecorderButton* rec = tab->recorders()[ActionID::center];
    rec->click();
    clearButton(ActionID::center)->click();
    EXPECT_TRUE(rec->recording());
    EXPECT_EQ(rec->text(), "Press keys...");
    desktop->ownKeys.press(1);  // Escape
    EXPECT_EQ(rec->text(), "None");
}

TEST_F(ShortcutsTabTest, RecordingInARowRefreshesTheWindow) {
    RecorderButton* rec = tab->recorders()[ActionID::zone1];
    rec->click();
    desktop->ownKeys.press(2, Modifier::super);  // Super+1
    EXPECT_EQ(store().binding(ActionID::zone1), (Shortcut{2, Modifier::super}));
    EXPECT_EQ(refreshes, 1);
}

TEST_F(ShortcutsTabTest, TagsOutsideTheListDoNothing) {
    tab->clearTapped(-1);
    tab->clearTapped(ActionID::count);
    EXPECT_EQ(settings().bindings, AppSettings::defaultBindings());
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(refreshes, 0);
}

// A combination another program holds is marked on its row while it stays refused.
TEST_F(ShortcutsTabTest, ARowWhoseCombinationIsTakenSaysSo) {
    auto marked = [&] {
        std::vector<int> rows;
        for (std::size_t i = 0; i < tab->takenMarks().size(); ++i)
            if (!tab->takenMarks()[i]->isHidden()) rows.push_back(static_cast<int>(i));
        return rows;
    };
    EXPECT_TRUE(marked().empty());
    taken = {ActionID::leftHalf, ActionID::zone3};
    tab->refresh();
    EXPECT_EQ(marked(), (std::vector<int>{2, 9}));
    EXPECT_EQ(tab->takenMarks()[9]->text(), "Taken by another program");
    taken.clear();
    tab->refresh();
    EXPECT_TRUE(marked().empty());
}

}  // namespace
}  // namespace mavelorn
