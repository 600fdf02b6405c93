// SPDX-License-Identifier: MIT
// The Layouts tab: choosing, saving and deleting layouts, the zone controls, typed numbers, the grid.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <functional>
#include <memory>

#include "editor/layouts_tab.h"
#include "model/presets.h"
#include "model/store.h"
#include "placement/layout_switch.h"
#include "support/sim_fixture.h"

namespace mavelorn {
namespace {

using test::SimTest;

const Layout& preset(const std::string& name) {
    for (const Layout& l : Presets::all())
        if (l.name == name) return l;
    throw std::runtime_error("no preset " + name);
}

class LayoutsTabTest : public SimTest {
protected:
    LayoutsTabTest() {
        desktop->notifications.observe(settingsChangedNotification, [this] { ++notices; });
        tab = std::make_unique<LayoutsTab>([this] {
            ++refreshes;
            tab->refresh();
        });
        tab->refresh();
        // Laid out at the size the tab was drawn for, so the canvas has its width.
        tab->view()->resize(TabView::designSize);
        tab->view()->show();
    }

    void choose(QComboBox* box, const QString& text) {
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
        emit box->activated(i);
    }
    QPushButton* button(const QString& text) {
        for (auto* b : tab->view()->findChildren<QPushButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }
    // Replaces a field's text the way a user does, keystroke by keystroke.
    void type(int field, const QString& text) {
        QLineEdit* f = tab->fields()[field];
        f->selectAll();
        if (text.isEmpty())
            QTest::keyClick(f, Qt::Key_Backspace);
        else
            QTest::keyClicks(f, text);
    }
    void leave(int field) { QTest::keyClick(tab->fields()[field], Qt::Key_Return); }
    void shiftDrag(QPointF from, QPointF to) {
        ZoneEditorView* e = tab->editor();
        QMouseEvent down(QEvent::MouseButtonPress, from, e->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(e, &down);
        QMouseEvent move(QEvent::MouseMove, to, e->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(e, &move);
        QMouseEvent up(QEvent::MouseButtonRelease, to, e->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(e, &up);
    }
    void answerSave(const std::string& name) { desktop->dialogs.answers.push_back(AlertAnswer{0, name}); }
    QString chosen() { return tab->popup()->currentText(); }
    QString field(int i) { return tab->fields()[i]->text(); }
    Zone zone(int i) { return settings().zones[i]; }

    int notices = 0;
    int refreshes = 0;
    std::unique_ptr<LayoutsTab> tab;
};

TEST_F(LayoutsTabTest, TheChooserListsCustomThePresetsAndSavedLayouts) {
    settings().userLayouts = {Layout{"Desk", Presets::pad({Presets::z(0, 0, 100, 100)})}};
    tab->refresh();
    QComboBox* p = tab->popup();
    ASSERT_EQ(p->count(), 1 + 1 + 9 + 1 + 1);
    EXPECT_EQ(p->itemText(0), "Custom (current)");
    EXPECT_EQ(p->itemData(0).toInt(), -1);
    EXPECT_EQ(p->itemData(1).toInt(), -2);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(p->itemText(2 + i).toStdString(), Presets::all()[i].name);
        EXPECT_EQ(p->itemData(2 + i).toInt(), i);
    }
    EXPECT_EQ(p->itemText(12), "Mine: Desk");
    EXPECT_EQ(p->itemData(12).toInt(), 1000);
    EXPECT_EQ(chosen(), "3 top + 2 bottom") << "a fresh record holds the first preset";
    EXPECT_FALSE(tab->deleteLayoutButton()->isEnabled());
}

TEST_F(LayoutsTabTest, ChoosingHalvesFillsUpToNineAndSelectsZoneOne) {
    tab->fields()[0]->setFocus();
    QTest::mouseClick(tab->segments()->button(3), Qt::LeftButton);
    choose(tab->popup(), "Halves");
    EXPECT_EQ(settings().zones, Presets::pad(preset("Halves").zones));
    EXPECT_FALSE(zone(2).enabled);
    EXPECT_EQ(chosen(), "Halves");
    EXPECT_EQ(tab->selected(), 0);
    EXPECT_EQ(tab->editor()->selected(), 0);
    EXPECT_EQ(tab->segments()->checkedId(), 0);
    EXPECT_FALSE(tab->deleteLayoutButton()->isEnabled());
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(field(2), "50");
}

TEST_F(LayoutsTabTest, AMoveInTheEditorTurnsToCustomAndBackRestoresTheMatch) {
    choose(tab->popup(), "Quarters");
    const double onePercent = tab->editor()->width() / 100.0;
    ASSERT_GT(onePercent, 2);
    shiftDrag({100, 80}, {100 + onePercent, 80});
    EXPECT_EQ(zone(0), (Zone{true, 1, 0, 50, 50}));
    EXPECT_EQ(chosen(), "Custom (current)");
    EXPECT_EQ(field(0), "1") << "the fields follow the drag";
    shiftDrag({100 + onePercent, 80}, {100, 80});
    EXPECT_EQ(chosen(), "Quarters");
    EXPECT_EQ(notices, 3);
}

TEST_F(LayoutsTabTest, SaveAsTrimsTheNameAndReplacesTheSameNameInPlace) {
    answerSave("  Work \n");
    button("Save as...")->click();
    ASSERT_EQ(desktop->dialogs.alerts.size(), 1u);
    const AlertSpec& a = desktop->dialogs.alerts[0];
    EXPECT_EQ(a.title, "Save layout");
    EXPECT_EQ(a.text, "Name for this layout:");
    EXPECT_EQ(a.buttons, (std::vector<std::string>{"Save", "Cancel"}));
    EXPECT_TRUE(a.hasTextField);
    EXPECT_EQ(a.fieldText, "");
    EXPECT_EQ(desktop->dialogs.activations, 1);
    ASSERT_EQ(settings().userLayouts.size(), 1u);
    EXPECT_EQ(settings().userLayouts[0].name, "Work");
    EXPECT_EQ(settings().userLayouts[0].zones.size(), 9u) << "disabled zones are saved too";
    EXPECT_EQ(chosen(), "Mine: Work") << "the saved layout is current, though a built-in one has the same zones";

    answerSave("Other");
    button("Save as...")->click();
    choose(tab->popup(), "Halves");
    answerSave("Work");
    button("Save as...")->click();
    ASSERT_EQ(settings().userLayouts.size(), 2u);
    EXPECT_EQ(settings().userLayouts[0].name, "Work");
    EXPECT_EQ(settings().userLayouts[0].zones, settings().zones);
    EXPECT_EQ(settings().userLayouts[1].name, "Other");

    answerSave("work");
    button("Save as...")->click();
    EXPECT_EQ(settings().userLayouts.size(), 3u);
    EXPECT_EQ(tab->popup()->findText("Mine: work"), tab->popup()->count() - 1);
}

TEST_F(LayoutsTabTest, CancelSavesNothing) {
    desktop->dialogs.answers.push_back(AlertAnswer{1, "Work"});
    button("Save as...")->click();
    EXPECT_EQ(desktop->dialogs.alerts.size(), 1u);
    EXPECT_TRUE(settings().userLayouts.empty());
    EXPECT_EQ(notices, 0);
}

// A name no layout may take is refused in the dialog, which asks again with the typed name in
// its field, until a good name or Cancel.
struct RefusedName {
    const char* name;
    const char* typed;
    const char* says;
};
void PrintTo(const RefusedName& c, std::ostream* os) { *os << c.name; }

const RefusedName refusedNames[] = {
    {"Blank", " \t ", "A layout needs a name. Name for this layout:"},
    {"ABuiltInsName", "Halves", "\u201cHalves\u201d is the name of a built-in layout. Choose another name:"},
    {"ABuiltInsNameWithBlanks", " Thirds ",
     "\u201cThirds\u201d is the name of a built-in layout. Choose another name:"},
};

class LayoutsNaming : public LayoutsTabTest, public ::testing::WithParamInterface<RefusedName> {};

TEST_P(LayoutsNaming, IsRefusedWithAMessageAndAskedAgain) {
    const RefusedName& c = GetParam();
    answerSave(c.typed);
    desktop->dialogs.answers.push_back(AlertAnswer{1, c.typed});  // then cancelled
    button("Save as...")->click();
    ASSERT_EQ(desktop->dialogs.alerts.size(), 2u);
    EXPECT_EQ(desktop->dialogs.alerts[1].text, c.says);
    EXPECT_EQ(desktop->dialogs.alerts[1].fieldText, c.typed);
    EXPECT_EQ(desktop->dialogs.alerts[1].buttons, (std::vector<std::string>{"Save", "Cancel"}));
    EXPECT_TRUE(settings().userLayouts.empty());
    EXPECT_EQ(notices, 0);

    // Asked again, a free name saves.
    desktop->dialogs.alerts.clear();
    answerSave(c.typed);
    answerSave("Desk");
    button("Save as...")->click();
    EXPECT_EQ(desktop->dialogs.alerts.size(), 2u);
    ASSERT_EQ(settings().userLayouts.size(), 1u);
    EXPECT_EQ(settings().userLayouts[0].name, "Desk");
}
INSTANTIATE_TEST_SUITE_P(Layouts, LayoutsNaming, ::testing::ValuesIn(refusedNames),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(LayoutsTabTest, ASavedLayoutsNameReplacesItOnlyOnceTheUserSaysSo) {
    settings().userLayouts = {Layout{"Work", Presets::pad({Presets::z(0, 0, 100, 100)})}};
    tab->refresh();
    answerSave("Work");
    desktop->dialogs.answers.push_back(AlertAnswer{1, "Work"});  // Cancel instead of Replace
    button("Save as...")->click();
    ASSERT_EQ(desktop->dialogs.alerts.size(), 2u);
    EXPECT_EQ(
        desktop->dialogs.alerts[1].text,
        "A saved layout is called \u201cWork\u201d. Replace gives it the zones shown now; or choose another name:");
    EXPECT_EQ(desktop->dialogs.alerts[1].buttons, (std::vector<std::string>{"Replace", "Cancel"}));
    EXPECT_EQ(settings().userLayouts[0].zones, Presets::pad({Presets::z(0, 0, 100, 100)}));

    // Another name typed in the second round is checked afresh: free, it is saved beside.
    answerSave("Work");
    answerSave("Play");
    button("Save as...")->click();
    ASSERT_EQ(settings().userLayouts.size(), 2u);
    EXPECT_EQ(settings().userLayouts[1].name, "Play");

    // With a saved layout shown, its name is offered; Replace gives it the zones.
    choose(tab->popup(), "Mine: Work");
    choose(tab->popup(), "Quarters");
    answerSave("Work");
    answerSave("Work");  // Replace
    desktop->dialogs.alerts.clear();
    button("Save as...")->click();
    EXPECT_EQ(desktop->dialogs.alerts[0].fieldText, "");
    EXPECT_EQ(settings().userLayouts[0].zones, preset("Quarters").zones);
    EXPECT_EQ(chosen(), "Mine: Work");
    desktop->dialogs.alerts.clear();
    desktop->dialogs.answers.push_back(AlertAnswer{1, ""});
    button("Save as...")->click();
    EXPECT_EQ(desktop->dialogs.alerts[0].fieldText, "Work") << "the saved layout shown is offered";
}

// A name the tray menu and "mavelorn layouts" would show as another is refused in the dialog,
// saying why, and asked again.
TEST_F(LayoutsTabTest, ANameThatWouldNotShowAsItselfIsRefusedWithWhy) {
    const struct {
        std::string name, why;
    } cases[] = {
        {"Two\nlines", "The name holds a control character or a line break. Choose another name:"},
        {"\u202eksed", "The name holds a mark or override of the writing direction. Choose another name:"},
        {"De\u200bsk", "The name holds a zero-width character. Choose another name:"},
        {std::string(101, 'n'), "The name is longer than 100 characters. Choose another name:"},
    };
    for (const auto& c : cases) {
        desktop->dialogs.alerts.clear();
        answerSave(c.name);
        desktop->dialogs.answers.push_back(AlertAnswer{1, c.name});  // then cancelled
        button("Save as...")->click();
        ASSERT_EQ(desktop->dialogs.alerts.size(), 2u) << c.name;
        EXPECT_EQ(desktop->dialogs.alerts[1].title, "Save layout");
        EXPECT_EQ(desktop->dialogs.alerts[1].text, c.why);
    }
    EXPECT_TRUE(settings().userLayouts.empty());
    EXPECT_EQ(notices, 0);
}

TEST_F(LayoutsTabTest, DeletingTheCurrentSavedLayoutKeepsTheZones) {
    shiftDrag({80, 80}, {90, 80});
    answerSave("Mine");
    button("Save as...")->click();
    EXPECT_EQ(chosen(), "Mine: Mine");
    EXPECT_TRUE(tab->deleteLayoutButton()->isEnabled());
    const auto zones = settings().zones;
    tab->deleteLayoutButton()->click();
    EXPECT_TRUE(settings().userLayouts.empty());
    EXPECT_EQ(settings().zones, zones);
    EXPECT_EQ(chosen(), "Custom (current)");
    EXPECT_FALSE(tab->deleteLayoutButton()->isEnabled());
}

TEST_F(LayoutsTabTest, ChoosingASavedLayoutAppliesIt) {
    settings().userLayouts = {Layout{"Wide", {Presets::z(10, 10, 80, 80)}}};
    tab->refresh();
    choose(tab->popup(), "Mine: Wide");
    EXPECT_EQ(settings().zones, Presets::pad({Presets::z(10, 10, 80, 80)}));
    EXPECT_EQ(chosen(), "Mine: Wide");
    EXPECT_TRUE(tab->deleteLayoutButton()->isEnabled());
}

struct TypeCase {
    const char* name;
    Zone start;
    int field;
    const char* text;
    Zone stored;  // the zone while the text stands in the field
    const char* shownAfterLeaving;
    const char* message;  // beside the fields; empty: none
};
void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }

const Zone z10{true, 10, 20, 30, 40};
// Each value is checked on its own: one that does not fit is refused with its range, and the
// zone stays as it was, every other value too.
const TypeCase typeCases[] = {
    {"DecimalComma", z10, 0, "12,5", {true, 12.5, 20, 30, 40}, "12.5", ""},
    {"DecimalPoint", z10, 1, " 7.25 ", {true, 10, 7.25, 30, 40}, "7.25", ""},
    {"NotRoundedWhileStored", z10, 2, "33.333", {true, 10, 20, 33.333, 40}, "33.33", ""},
    {"UpToTheRightBorder", z10, 0, "70", {true, 70, 20, 30, 40}, "70", ""},
    {"TheShownBoundCountsAsTheBound",
     {true, 10, 20, 100.0 / 3, 40},
     0,
     "66.67",
     {true, 100 - 100.0 / 3, 20, 100.0 / 3, 40},
     "66.67",
     ""},
    {"Letters", z10, 0, "abc", z10, "10", "X can be from 0 to 70, since W is 30."},
    {"TrailingLetters", z10, 0, "12px", z10, "10", "X can be from 0 to 70, since W is 30."},
    {"Empty", z10, 0, "", z10, "10", "X can be from 0 to 70, since W is 30."},
    {"AnExponent", z10, 0, "1e9", z10, "10", "X can be from 0 to 70, since W is 30."},
    {"Hexadecimal", z10, 0, "0x10", z10, "10", "X can be from 0 to 70, since W is 30."},
    {"PastTheRightBorderLeavesTheWidth", z10, 0, "150", z10, "10", "X can be from 0 to 70, since W is 30."},
    {"PastTheBottomBorder", z10, 1, "100", z10, "20", "Y can be from 0 to 60, since H is 40."},
    {"Negative", z10, 1, "-5", z10, "20", "Y can be from 0 to 60, since H is 40."},
    {"WiderThanTheRoomLeft",
     {true, 90, 20, 5, 40},
     2,
     "20",
     {true, 90, 20, 5, 40},
     "5",
     "W can be from 2 to 10, since X is 90."},
    {"HigherThanTheRoomLeft",
     {true, 10, 70, 30, 20},
     3,
     "45",
     {true, 10, 70, 30, 20},
     "20",
     "H can be from 2 to 30, since Y is 70."},
    {"NarrowerThanTheSmallestZone", z10, 2, "0", z10, "30", "W can be from 2 to 90, since X is 10."},
    {"LowerThanTheSmallestZone",
     {true, 10, 0, 30, 40},
     3,
     "0.5",
     {true, 10, 0, 30, 40},
     "40",
     "H can be from 2 to 100."},
};

class LayoutsTyping : public LayoutsTabTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(LayoutsTyping, Field) {
    const TypeCase& c = GetParam();
    settings().zones[0] = c.start;
    tab->refresh();
    const int writes = desktop->storage.writes;
    type(c.field, c.text);
    EXPECT_EQ(zone(0), c.stored);
    EXPECT_EQ(field(c.field), c.text) << "the field being typed in is left alone";
    EXPECT_EQ(tab->fieldMessage()->isVisibleTo(tab->view()), *c.message != 0);
    EXPECT_EQ(tab->fieldMessage()->text().toStdString(),
              *c.message ? c.message : tab->fieldMessage()->text().toStdString());
    if (!*c.message) {
        EXPECT_GT(desktop->storage.writes, writes) << "saved while typing";
    }
    EXPECT_EQ(notices, 0) << "no announcement while typing";
    leave(c.field);
    EXPECT_EQ(zone(0), c.stored);
    EXPECT_EQ(field(c.field), c.shownAfterLeaving);
    EXPECT_EQ(tab->fieldMessage()->isVisibleTo(tab->view()), *c.message != 0) << "the message stays";
    EXPECT_EQ(tab->history().canUndo(), !*c.message) << "a refused value is no step";
}
INSTANTIATE_TEST_SUITE_P(Layouts, LayoutsTyping, ::testing::ValuesIn(typeCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(LayoutsTabTest, WithAllNineInUseAddZoneIsDisabledUntilAZoneIsDeleted) {
    EXPECT_TRUE(tab->addZoneButton()->isEnabled());
    for (Zone& z : settings().zones) z.enabled = true;
    tab->refresh();
    EXPECT_FALSE(tab->addZoneButton()->isEnabled());

    QTest::mouseClick(tab->segments()->button(6), Qt::LeftButton);
    QTest::keyClick(tab->editor(), Qt::Key_Backspace);
    EXPECT_FALSE(zone(6).enabled);
    EXPECT_FALSE(tab->enabledBox()->isChecked());
    EXPECT_TRUE(tab->addZoneButton()->isEnabled());
    QTest::mouseClick(tab->segments()->button(0), Qt::LeftButton);
    tab->addZoneButton()->click();
    // Zones 8 and 9, switched on above, are the middle square of the padding: the new one steps aside.
    EXPECT_EQ(zone(6), (Zone{true, 30, 30, 50, 50}));
    EXPECT_EQ(tab->selected(), 6);
    EXPECT_EQ(tab->editor()->selected(), 6);
    EXPECT_FALSE(tab->addZoneButton()->isEnabled());
    EXPECT_TRUE(desktop->dialogs.alerts.empty());
}

TEST_F(LayoutsTabTest, EachAddedZoneLeavesTheOnesAddedBeforeItInSight) {
    settings().zones = Presets::pad({});
    tab->refresh();
    for (int i = 0; i < 9; ++i) tab->addZoneButton()->click();
    // Down and right from the middle square, then from the top left: no two on top of each other.
    const double at[] = {25, 30, 35, 40, 45, 50, 0, 5, 10};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(zone(i), (Zone{true, at[i], at[i], 50, 50})) << "zone " << i + 1;
    // A zone moved away frees its place for the next one.
    settings().zones[1].enabled = false;
    settings().zones[0].x = 0;
    tab->refresh();
    tab->addZoneButton()->click();
    EXPECT_EQ(zone(1), (Zone{true, 25, 25, 50, 50}));
}

TEST_F(LayoutsTabTest, ASegmentSelectsItsZoneEverywhere) {
    QTest::mouseClick(tab->segments()->button(3), Qt::LeftButton);
    EXPECT_EQ(tab->selected(), 3);
    EXPECT_EQ(tab->editor()->selected(), 3);
    EXPECT_TRUE(tab->enabledBox()->isChecked());
    EXPECT_EQ(field(0), "0");
    EXPECT_EQ(field(1), "50");
    EXPECT_EQ(field(2), "50");
    EXPECT_TRUE(tab->fields()[0]->isEnabled());
    EXPECT_EQ(tab->recorder()->actionID(), ActionID::zone4);
    EXPECT_EQ(tab->recorder()->text(), "Ctrl+Alt+4");

    QTest::mouseClick(tab->segments()->button(5), Qt::LeftButton);  // a filler zone
    EXPECT_FALSE(tab->enabledBox()->isChecked());
    EXPECT_EQ(field(0), "25");
    EXPECT_EQ(field(3), "50");
    for (QLineEdit* f : tab->fields()) EXPECT_FALSE(f->isEnabled());
}

TEST_F(LayoutsTabTest, TheEnabledBoxSwitchesTheSelectedZone) {
    QTest::mouseClick(tab->segments()->button(5), Qt::LeftButton);
    tab->enabledBox()->click();
    EXPECT_TRUE(zone(5).enabled);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(chosen(), "Custom (current)");
    for (QLineEdit* f : tab->fields()) EXPECT_TRUE(f->isEnabled());
}

TEST_F(LayoutsTabTest, ClearRemovesTheZonesHotKeyAndRefreshesTheWindow) {
    QTest::mouseClick(tab->segments()->button(1), Qt::LeftButton);
    button("Clear")->click();
    EXPECT_EQ(store().binding(ActionID::zone2), std::nullopt);
    EXPECT_EQ(store().binding(ActionID::zone1), ActionID(ActionID::zone1).factoryShortcut());
    EXPECT_EQ(tab->recorder()->text(), "None");
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(notices, 1);
}

TEST_F(LayoutsTabTest, TheGridChooserShowsTheStepOrKeepsItsChoice) {
    EXPECT_EQ(tab->gridPopup()->currentText(), "5%");
    settings().gridStep = 2.5;
    tab->refresh();
    EXPECT_EQ(tab->gridPopup()->currentText(), "2.5%");
    settings().gridStep = 3;
    tab->refresh();
    EXPECT_EQ(tab->gridPopup()->currentText(), "2.5%");
    choose(tab->gridPopup(), "Off");
    EXPECT_EQ(settings().gridStep, 0);
    EXPECT_EQ(notices, 0) << "the grid step is saved without announcement";
    Store::resetShared();
    EXPECT_EQ(settings().gridStep, 0);
}

// Every change in the tab is one step: Ctrl+Z takes it back whole, Ctrl+Shift+Z makes it again,
// and each is saved and announced.
struct UndoCase {
    const char* name;
    std::function<void(class LayoutsUndo&)> change;
    std::function<void(class LayoutsUndo&)> before = {};  // the scene, a step of its own
};
void PrintTo(const UndoCase& c, std::ostream* os) { *os << c.name; }

class LayoutsUndo : public LayoutsTabTest, public ::testing::WithParamInterface<UndoCase> {
public:
    using LayoutsTabTest::button;
    using LayoutsTabTest::choose;
    using LayoutsTabTest::leave;
    using LayoutsTabTest::shiftDrag;
    using LayoutsTabTest::type;
    LayoutsTab& theTab() { return *tab; }
    sim::SimDesktop& sim() { return *desktop; }
};

const UndoCase undoCases[] = {
    {"AZoneMovedOnTheCanvas",
     [](LayoutsUndo& t) {
         t.shiftDrag({100, 80}, {160, 120});
     }},
    {"AZoneResizedOnTheCanvas",
     [](LayoutsUndo& t) {
         // Zone 1's right edge, a third of the canvas across.
         const double x = t.theTab().editor()->width() / 3.0;
         t.shiftDrag({x, 80}, {x + 40, 80});
     }},
    {"AnArrowKey", [](LayoutsUndo& t) { QTest::keyClick(t.theTab().editor(), Qt::Key_Right); }},
    {"AFieldTyped",
     [](LayoutsUndo& t) {
         t.type(2, "20");
         t.leave(2);
     }},
    {"AZoneSwitchedOn",
     [](LayoutsUndo& t) {
         QTest::mouseClick(t.theTab().segments()->button(6), Qt::LeftButton);
         t.theTab().enabledBox()->click();
     }},
    {"AZoneDeleted", [](LayoutsUndo& t) { QTest::keyClick(t.theTab().editor(), Qt::Key_Delete); }},
    {"AZoneAdded", [](LayoutsUndo& t) { t.theTab().addZoneButton()->click(); }},
    {"ALayoutApplied", [](LayoutsUndo& t) { t.choose(t.theTab().popup(), "Thirds"); }},
    {"ALayoutSaved",
     [](LayoutsUndo& t) {
         t.sim().dialogs.answers.push_back(AlertAnswer{0, "Work"});
         t.button("Save as...")->click();
     }},
    {"ASavedLayoutDeleted", [](LayoutsUndo& t) { t.theTab().deleteLayoutButton()->click(); },
     [](LayoutsUndo& t) { t.choose(t.theTab().popup(), "Mine: Desk"); }},
    {"AZoneShortcutCleared", [](LayoutsUndo& t) { t.button("Clear")->click(); }},
    {"AZoneShortcutRecorded",
     [](LayoutsUndo& t) {
         t.theTab().recorder()->click();
         t.sim().ownKeys.press(59, Modifier::ctrl | Modifier::alt);  // F1
     }},
    {"TheGridChosen", [](LayoutsUndo& t) { t.choose(t.theTab().gridPopup(), "10%"); }},
};

TEST_P(LayoutsUndo, TakesTheChangeBackWholeAndMakesItAgain) {
    settings().userLayouts = {Layout{"Desk", Presets::pad({Presets::z(0, 0, 60, 100)})}};
    tab->refresh();
    if (GetParam().before) GetParam().before(*this);
    const bool stepBefore = tab->history().canUndo();
    const LayoutsState before = LayoutsState::of(store());
    GetParam().change(*this);
    const LayoutsState after = LayoutsState::of(store());
    ASSERT_NE(after, before) << "the change changed something";
    const int noticed = notices;

    QTest::keyClick(tab->editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(LayoutsState::of(store()), before);
    EXPECT_EQ(notices, noticed + 1);
    EXPECT_EQ(tab->history().canUndo(), stepBefore) << "one step";
    Store::resetShared();  // saved
    EXPECT_EQ(LayoutsState::of(store()), before);
    tab->refresh();

    QTest::keyClick(tab->enabledBox(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(LayoutsState::of(store()), after);
    EXPECT_FALSE(tab->history().canRedo());
    QTest::keyClick(tab->enabledBox(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(LayoutsState::of(store()), before);
}
INSTANTIATE_TEST_SUITE_P(Layouts, LayoutsUndo, ::testing::ValuesIn(undoCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(LayoutsTabTest, StepsAreUndoneInTurnAndANewChangeDropsWhatWasUndone) {
    const auto start = settings().zones;
    type(0, "5");
    leave(0);
    type(1, "7");
    leave(1);
    EXPECT_EQ(zone(0), (Zone{true, 5, 7, 100.0 / 3, 50}));
    tab->undo();
    EXPECT_EQ(zone(0), (Zone{true, 5, 0, 100.0 / 3, 50}));
    EXPECT_EQ(field(1), "0");
    tab->undo();
    EXPECT_EQ(settings().zones, start);
    tab->undo();  // nothing more
    EXPECT_EQ(settings().zones, start);
    tab->redo();
    EXPECT_EQ(zone(0).x, 5);
    choose(tab->popup(), "Halves");
    EXPECT_FALSE(tab->history().canRedo());
    tab->undo();
    EXPECT_EQ(zone(0), (Zone{true, 5, 0, 100.0 / 3, 50}));
}

TEST_F(LayoutsTabTest, CtrlZWhileTypingTakesTheTypedValueBackInTheField) {
    type(0, "40");
    EXPECT_EQ(zone(0).x, 40);
    QTest::keyClick(tab->fields()[0], Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(zone(0).x, 0);
    EXPECT_EQ(field(0), "0");
    EXPECT_FALSE(tab->history().canUndo());
    EXPECT_TRUE(tab->history().canRedo());
    QTest::keyClick(tab->fields()[0], Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(zone(0).x, 40);
}

// A change made elsewhere (the tray menu, a layout shortcut, the Shortcuts tab) is no step of the
// tab's, and undoing the tab's step leaves it as it is.
TEST_F(LayoutsTabTest, UndoLeavesWhatChangedElsewhere) {
    QTest::mouseClick(tab->segments()->button(1), Qt::LeftButton);
    button("Clear")->click();                                           // zone 2's shortcut
    store().setBinding(Shortcut{59, Modifier::ctrl}, ActionID::zone3);  // the Shortcuts tab
    settings().gap = 12;                                                // the General tab
    tab->refresh();
    tab->undo();
    EXPECT_EQ(store().binding(ActionID::zone2), ActionID(ActionID::zone2).factoryShortcut());
    EXPECT_EQ(store().binding(ActionID::zone3), (Shortcut{59, Modifier::ctrl}));
    EXPECT_EQ(settings().gap, 12);

    // Applied from the tray menu: nothing for the tab to undo.
    EXPECT_TRUE(LayoutSwitch::apply({false, "Quarters"}, std::nullopt));
    tab->refresh();
    EXPECT_FALSE(tab->history().canUndo());
}

class LayoutsHistoryTest : public test::SimTest {};

TEST_F(LayoutsHistoryTest, KeepsTheLastHundredSteps) {
    LayoutsHistory h;
    LayoutsState s;
    h.rebase(s);
    EXPECT_FALSE(h.record(s, {})) << "no change, no step";
    for (int i = 1; i <= 120; ++i) {
        s.gridStep = i;
        EXPECT_TRUE(h.record(s, {std::nullopt, i % 9}));
    }
    int undone = 0;
    while (h.undo(store())) ++undone;
    EXPECT_EQ(undone, 100);
    EXPECT_EQ(settings().gridStep, 20);
}

}  // namespace
}  // namespace mavelorn
