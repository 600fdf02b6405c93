// SPDX-License-Identifier: MIT
// The General tab: what refresh shows, and what each control writes.
#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <optional>
#include <string>

#include "model/store.h"
#include "placement/placement_memory.h"
#include "placement/window_engine.h"
#include "settings/general_tab.h"
#include "support/sim_fixture.h"

namespace mavelorn {
namespace {

using test::SimTest;

class GeneralTabTest : public SimTest {
protected:
    GeneralTabTest() {
        desktop->notifications.observe(settingsChangedNotification, [this] { ++notices; });
        tab = std::make_unique<GeneralTab>();
        tab->refresh();
    }
    ~GeneralTabTest() override { EXPECT_EQ(notices, 0) << "nothing on this tab announces a change"; }

    void chooseTrigger(const QString& title) {
        QComboBox* p = tab->triggerPopup();
        const int i = p->findText(title);
        ASSERT_GE(i, 0);
        p->setCurrentIndex(i);
        emit p->activated(i);
    }
    QPushButton* button(const QString& text) {
        for (auto* b : tab->view()->findChildren<QPushButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }
    QStringList rows() {
        QStringList out;
        auto* m = tab->table()->model();
        for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, 0).data().toString();
        return out;
    }
    void chooseApp(std::optional<std::string> id) {
        desktop->dialogs.chooserAnswers.push_back(ChosenApp{std::move(id), "Some app"});
    }

    int notices = 0;
    std::unique_ptr<GeneralTab> tab;
};

TEST_F(GeneralTabTest, RefreshShowsTheSettings) {
    settings().gap = 8;
    settings().margin = 59.9;
    settings().dragTrigger = Modifier::super;
    settings().edgeSnap = true;
    settings().rememberApps = false;
    tab->refresh();
    EXPECT_EQ(tab->gapSlider()->doubleValue(), 8);
    EXPECT_EQ(tab->gapLabel()->text(), "8 px");
    EXPECT_EQ(tab->marginLabel()->text(), "59 px") << "truncated toward zero";
    EXPECT_EQ(tab->triggerPopup()->currentText(), "Super");
    EXPECT_TRUE(tab->edgeBox()->isChecked());
    EXPECT_FALSE(tab->rememberBox()->isChecked());
    EXPECT_TRUE(tab->dragBox()->isChecked());
    EXPECT_EQ(desktop->storage.writes, 0) << "showing values writes nothing";
}

TEST_F(GeneralTabTest, ASliderAtTwelveAndAHalfStoresThirteenAndTheOtherSliderToo) {
    tab->marginSlider()->setDoubleValue(4.4);
    tab->gapSlider()->setDoubleValue(12.5);
    EXPECT_EQ(settings().gap, 13);
    EXPECT_EQ(settings().margin, 4);
    EXPECT_EQ(tab->gapLabel()->text(), "13 px");
    EXPECT_EQ(tab->marginLabel()->text(), "4 px");
    Store::resetShared();
    EXPECT_EQ(settings().gap, 13);
}

TEST_F(GeneralTabTest, DragOffDisablesTheTriggerAndEdgeBoxButKeepsTheirValues) {
    chooseTrigger("Ctrl");
    tab->edgeBox()->click();
    tab->dragBox()->click();
    EXPECT_FALSE(settings().dragEnabled);
    EXPECT_FALSE(tab->triggerPopup()->isEnabled());
    EXPECT_FALSE(tab->edgeBox()->isEnabled());
    EXPECT_EQ(tab->triggerPopup()->currentText(), "Ctrl");
    EXPECT_TRUE(tab->edgeBox()->isChecked());
    tab->dragBox()->click();
    EXPECT_TRUE(settings().dragEnabled);
    EXPECT_TRUE(tab->triggerPopup()->isEnabled());
    EXPECT_TRUE(tab->edgeBox()->isEnabled());
    EXPECT_EQ(settings().dragTrigger, Modifier::ctrl);
    EXPECT_TRUE(settings().edgeSnap);
}

TEST_F(GeneralTabTest, ARecordNamingAnUnknownTriggerShowsShiftAndWritesNothing) {
    chooseTrigger("Nothing (always)");
    const int writes = desktop->storage.writes;
    storeRecord(R"({"dragTrigger": "meta"})");
    tab->refresh();
    EXPECT_EQ(tab->triggerPopup()->currentText(), "Shift");
    EXPECT_EQ(desktop->storage.writes, writes);
    EXPECT_EQ(desktop->storage.value(store().key), R"({"dragTrigger": "meta"})");
}

TEST_F(GeneralTabTest, TheTriggerChoicesAreTheLinuxModifierKeys) {
    QStringList items;
    for (int i = 0; i < tab->triggerPopup()->count(); ++i) items << tab->triggerPopup()->itemText(i);
    EXPECT_EQ(items, (QStringList{"Shift", "Ctrl", "Alt", "Super", "Nothing (always)"}));
    chooseTrigger("Alt");
    EXPECT_EQ(settings().dragTrigger, Modifier::alt);
    chooseTrigger("Super");
    EXPECT_EQ(settings().dragTrigger, Modifier::super);
}

TEST_F(GeneralTabTest, WhereTheDesktopHidesTheKeysHeldInAMoveTheTabSaysToChooseNothing) {
    const QString note = "This desktop hides the keys held during a move: choose \u201cNothing (always)\u201d.";
    auto shown = [&] {
        for (auto* l : tab->view()->findChildren<QLabel*>())
            if (l->text() == note) return true;
        return false;
    };
    EXPECT_FALSE(shown());
    desktop->drags.showsModifiers = false;
    tab = std::make_unique<GeneralTab>();
    EXPECT_TRUE(shown());
}

TEST_F(GeneralTabTest, TheForgetButtonCountsAndEmptiesTheRememberedApps) {
    EXPECT_EQ(tab->forgetButton()->text(), "Forget remembered apps (0)");
    EXPECT_FALSE(tab->forgetButton()->isEnabled());
    settings().appZones = {{"org.sample.a", 1}, {"org.sample.b", 4}};
    tab->refresh();
    EXPECT_EQ(tab->forgetButton()->text(), "Forget remembered apps (2)");
    ASSERT_TRUE(tab->forgetButton()->isEnabled());
    tab->forgetButton()->click();
    EXPECT_TRUE(settings().appZones.empty());
    EXPECT_EQ(tab->forgetButton()->text(), "Forget remembered apps (0)");
    EXPECT_FALSE(tab->forgetButton()->isEnabled());
}

TEST_F(GeneralTabTest, ResizingTogetherIsOnUntilTurnedOffAndStaysOffInTheSecondRecord) {
    EXPECT_TRUE(tab->togetherBox()->isChecked());
    tab->dragBox()->click();
    EXPECT_TRUE(tab->togetherBox()->isEnabled()) << "it works without the drag's zones";
    tab->togetherBox()->click();
    EXPECT_FALSE(store().layouts.resizeTogether);
    Store::resetShared();
    EXPECT_FALSE(store().layouts.resizeTogether);
    tab->refresh();
    EXPECT_FALSE(tab->togetherBox()->isChecked());
}

TEST_F(GeneralTabTest, RememberOffKeepsTheEntries) {
    settings().appZones = {{"org.sample.a", 1}};
    tab->rememberBox()->click();
    EXPECT_FALSE(settings().rememberApps);
    EXPECT_EQ(settings().appZones.size(), 1u);
}

TEST_F(GeneralTabTest, AddedAppsAreListedOnceByNameOrWindowClass) {
    desktop->dialogs.installedApps = {{"org.sample.editor", "Editor"}};
    chooseApp("org.sample.editor");
    button("Add app...")->click();
    chooseApp("org.sample.editor");
    button("Add app...")->click();
    chooseApp("com.example.gone");
    button("Add app...")->click();
    EXPECT_EQ(desktop->dialogs.chooserTitles, (std::vector<std::string>{"Ignore", "Ignore", "Ignore"}));
    EXPECT_EQ(settings().ignoredApps, (std::vector<std::string>{"org.sample.editor", "com.example.gone"}));
    EXPECT_EQ(rows(), (QStringList{"Editor  (org.sample.editor)", "com.example.gone"}));
}

TEST_F(GeneralTabTest, CancelOrAnEntryWithoutWindowClassAddsNothing) {
    button("Add app...")->click();  // no answer: cancelled
    chooseApp(std::nullopt);
    button("Add app...")->click();
    chooseApp("");
    button("Add app...")->click();
    EXPECT_TRUE(settings().ignoredApps.empty());
    EXPECT_EQ(desktop->storage.writes, 0);
}

TEST_F(GeneralTabTest, RemoveTakesTheSelectedRowAndNothingWithoutOne) {
    settings().ignoredApps = {"a.one", "b.two", "c.three"};
    tab->refresh();
    button("Remove")->click();
    EXPECT_EQ(settings().ignoredApps.size(), 3u);
    tab->table()->selectionModel()->select(tab->table()->model()->index(1, 0), QItemSelectionModel::ClearAndSelect);
    button("Remove")->click();
    EXPECT_EQ(settings().ignoredApps, (std::vector<std::string>{"a.one", "c.three"}));
    EXPECT_EQ(rows(), (QStringList{"a.one", "c.three"}));
    button("Remove")->click();  // the reload cleared the selection
    EXPECT_EQ(settings().ignoredApps.size(), 2u);
}

TEST_F(GeneralTabTest, TheWorkspaceBoxTurnsALayoutPerWorkspaceOnAndOff) {
    addPrimaryScreen();
    world().switchWorkspace(2);
    ASSERT_TRUE(tab->workspaceBox()->isEnabled());
    tab->workspaceBox()->click();
    EXPECT_TRUE(store().layouts.layoutPerWorkspace);
    EXPECT_EQ(store().layouts.shownWorkspace, 2) << "the layouts in use are this workspace's";
    tab->workspaceBox()->click();
    EXPECT_FALSE(store().layouts.layoutPerWorkspace);

    services().workspaces = nullptr;  // a desktop that tells no workspace
    tab->refresh();
    EXPECT_FALSE(tab->workspaceBox()->isEnabled());
}

TEST_F(GeneralTabTest, TheLoginBoxFollowsTheAutostartEntry) {
    EXPECT_EQ(tab->loginBox()->text(), "Launch Mavelorn at login");
    EXPECT_FALSE(tab->loginBox()->isChecked());
    tab->loginBox()->click();
    EXPECT_EQ(desktop->autostart.enableCalls, 1);
    EXPECT_TRUE(tab->loginBox()->isChecked());
    tab->loginBox()->click();
    EXPECT_EQ(desktop->autostart.disableCalls, 1);
    EXPECT_FALSE(tab->loginBox()->isChecked());

    desktop->autostart.state = AutostartStatus::on;  // the entry was written elsewhere
    tab->refresh();
    EXPECT_TRUE(tab->loginBox()->isChecked());
    EXPECT_TRUE(desktop->dialogs.alerts.empty());
    EXPECT_EQ(desktop->storage.writes, 0) << "starting at login is not a setting";
}

TEST_F(GeneralTabTest, ALoginFailureIsShownAndTheBoxFallsBack) {
    desktop->autostart.enableError = "The autostart folder cannot be written.";
    tab->loginBox()->click();
    ASSERT_EQ(desktop->dialogs.alerts.size(), 1u);
    EXPECT_EQ(desktop->dialogs.alerts[0].title, "Could not change starting at login");
    EXPECT_EQ(desktop->dialogs.alerts[0].text, "The autostart folder cannot be written.");
    EXPECT_EQ(desktop->dialogs.alerts[0].buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(desktop->dialogs.activations, 1);
    EXPECT_FALSE(tab->loginBox()->isChecked());
}

TEST_F(GeneralTabTest, TheWindowManagerSectionNamesItAndChangesOnlyAtTheNextRefresh) {
    const QStringList sections = [&] {
        QStringList out;
        for (auto* l : tab->view()->findChildren<QLabel*>())
            if (l->font().bold()) out << l->text();
        return out;
    }();
    EXPECT_EQ(sections, (QStringList{"Spacing", "Workspaces", "Drag to snap", "Window manager", "Ignored apps",
                                     "Remember app positions"}));
    EXPECT_EQ(tab->view()->findChildren<QPushButton*>().size(), 3) << "Add app..., Remove and Forget: nothing to grant";

    desktop->session.runs = false;
    tab->refresh();
    EXPECT_EQ(tab->accLabel()->text(),
              "No window manager is running. Mavelorn will start moving windows as soon as a window manager runs.");
    desktop->session.runs = true;
    desktop->session.name = "Openbox";
    EXPECT_TRUE(tab->accLabel()->text().startsWith("No window manager"));
    tab->refresh();
    EXPECT_EQ(tab->accLabel()->text(), "Openbox is running. Mavelorn can move and resize windows.");
}

TEST_F(GeneralTabTest, InAWaylandSessionTheStatusSaysOnlyX11WindowsArePlaced) {
    desktop->session.name = "KWin";
    desktop->session.onlyX11Windows = true;
    tab->refresh();
    EXPECT_EQ(tab->accLabel()->text(),
              "KWin is running. Mavelorn can move and resize windows. In this Wayland session "
              "Mavelorn can place only X11 (XWayland) windows.");
}

TEST_F(GeneralTabTest, TheShiftNoteStandsWhereTheWindowManagerSticksShiftMovesToEdges) {
    struct Case {
        std::optional<std::string> windowManager;
        DragTrigger trigger;
        bool dragEnabled;
        bool shown;
    };
    const Case cases[] = {
        {"Metacity", Modifier::shift, true, true},    {"Metacity (Marco)", Modifier::shift, true, true},
        {"Mutter", Modifier::shift, true, true},      {"Mutter (Muffin)", Modifier::shift, true, true},
        {"GNOME Shell", Modifier::shift, true, true}, {"Mutter", Modifier::ctrl, true, false},
        {"Mutter", std::nullopt, true, false},        {"Mutter", Modifier::shift, false, false},
        {"Openbox", Modifier::shift, true, false},    {"KWin", Modifier::shift, true, false},
        {std::nullopt, Modifier::shift, true, false},
    };
    for (const Case& c : cases) {
        desktop->session.runs = c.windowManager.has_value();
        desktop->session.name = c.windowManager;
        settings().dragTrigger = c.trigger;
        settings().dragEnabled = c.dragEnabled;
        tab->refresh();
        EXPECT_EQ(!tab->shiftNote()->isHidden(), c.shown)
            << c.windowManager.value_or("none") << ", trigger " << (c.trigger ? int(*c.trigger) : 0) << ", drag "
            << c.dragEnabled;
    }
    // Choosing another trigger takes the note away at once, and choosing Shift brings it back.
    desktop->session.runs = true;
    desktop->session.name = "Mutter";
    settings().dragEnabled = true;
    settings().dragTrigger = Modifier::shift;
    tab->refresh();
    chooseTrigger("Ctrl");
    EXPECT_TRUE(tab->shiftNote()->isHidden());
    chooseTrigger("Shift");
    EXPECT_FALSE(tab->shiftNote()->isHidden());
    EXPECT_EQ(tab->shiftNote()->text(),
              "This window manager makes a window stick to edges while Shift is held during a move: start the drag, "
              "then hold Shift, or choose Ctrl.");
}

TEST_F(GeneralTabTest, TheForgetButtonFollowsAppsRememberedWhileTheWindowIsOpen) {
    addPrimaryScreen();
    addApp(10, "org.sample.editor");
    openFocusedWindow(10, Rect{100, 125, 800, 600});
    PlacementMemory memory;
    WindowEngine(memory).snapFocused(settings().zones[0], 0);
    EXPECT_EQ(tab->forgetButton()->text(), "Forget remembered apps (1)");
    EXPECT_TRUE(tab->forgetButton()->isEnabled());
}

}  // namespace
}  // namespace mavelorn
