// SPDX-License-Identifier: MIT
// The real dialogs on the offscreen platform: plain text, button order and keys, the text field,
// the application chooser and application names.
#include "backends/qt/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <utility>

#include "support/qt_modal.h"

namespace mavelorn::qt {
namespace {

namespace fs = std::filesystem;
using test::whenModal;

const std::vector<std::string> noApplications;

AlertSpec alert(std::string title, std::string text, std::vector<std::string> buttons, bool field = false,
                std::string fieldText = "") {
    AlertSpec a;
    a.title = std::move(title);
    a.text = std::move(text);
    a.buttons = std::move(buttons);
    a.hasTextField = field;
    a.fieldText = std::move(fieldText);
    return a;
}

// The box's buttons from left to right.
std::vector<QPushButton*> buttonsOf(QWidget* box) {
    auto buttons = box->findChild<QDialogButtonBox*>()->findChildren<QPushButton*>();
    std::vector<QPushButton*> v(buttons.begin(), buttons.end());
    std::sort(v.begin(), v.end(),
              [](auto* a, auto* b) { return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x(); });
    return v;
}
std::vector<std::string> titlesOf(const std::vector<QPushButton*>& buttons) {
    std::vector<std::string> t;
    for (auto* b : buttons) t.push_back(b->text().toStdString());
    return t;
}

TEST(QtDialogs, AlertShowsMarkupAsPlainTextWithButtonsInOrder) {
    QtDialogs dialogs(noApplications);
    const AlertSpec spec = alert("<b>Mavelorn</b> 2.0 is available",
                                 "You have version 1.0.0. <a href='x'>Click</a><br><img src=x>", {"Download", "Later"});
    std::vector<std::string> titles, labels;
    QPushButton* defaultButton = nullptr;
    std::vector<QPushButton*> buttons;
    whenModal([&](QWidget* box) {
        for (auto* label : box->findChildren<QLabel*>()) {
            if (label->text().isEmpty()) continue;
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
            labels.push_back(label->text().toStdString());
        }
        buttons = buttonsOf(box);
        titles = titlesOf(buttons);
        for (auto* b : buttons)
            if (b->isDefault()) defaultButton = b;
        buttons.back()->click();
    });
    const AlertAnswer answer = dialogs.runAlert(spec);
    EXPECT_NE(std::find(labels.begin(), labels.end(), spec.title), labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), spec.text), labels.end());
    EXPECT_EQ(titles, spec.buttons);
    ASSERT_FALSE(buttons.empty());
    EXPECT_EQ(defaultButton, buttons.front());
    EXPECT_EQ(answer.button, 1);
}

TEST(QtDialogs, AlertWithoutButtonsHasOneOk) {
    QtDialogs dialogs(noApplications);
    std::vector<std::string> titles;
    whenModal([&](QWidget* box) {
        titles = titlesOf(buttonsOf(box));
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(dialogs.runAlert(alert("Title", "Text", {})).button, 0);
    EXPECT_EQ(titles, std::vector<std::string>{"OK"});
}

enum class Gesture { clickFirst, clickMiddle, clickLast, enter, escape, closeWindow };

struct AnswerCase {
    const char* name;
    Gesture gesture;
    int button;
};
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class AlertAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AlertAnswers, GestureChoosesButton) {
    QtDialogs dialogs(noApplications);
    whenModal([](QWidget* box) {
        auto buttons = buttonsOf(box);
        switch (GetParam().gesture) {
            case Gesture::clickFirst:
                buttons[0]->click();
                break;
            case Gesture::clickMiddle:
                buttons[1]->click();
                break;
            case Gesture::clickLast:
                buttons[2]->click();
                break;
            case Gesture::enter:
                QTest::keyClick(box, Qt::Key_Return);
                break;
            case Gesture::escape:
                QTest::keyClick(box, Qt::Key_Escape);
                break;
            case Gesture::closeWindow:
                box->close();
                break;
        }
    });
    EXPECT_EQ(dialogs.runAlert(alert("Save changes?", "", {"Save", "Discard", "Cancel"})).button, GetParam().button);
}

INSTANTIATE_TEST_SUITE_P(Gestures, AlertAnswers,
                         ::testing::Values(AnswerCase{"ClickFirst", Gesture::clickFirst, 0},
                                           AnswerCase{"ClickMiddle", Gesture::clickMiddle, 1},
                                           AnswerCase{"ClickLast", Gesture::clickLast, 2},
                                           AnswerCase{"EnterIsTheFirst", Gesture::enter, 0},
                                           AnswerCase{"EscapeIsTheLast", Gesture::escape, 2},
                                           AnswerCase{"ClosingIsTheLast", Gesture::closeWindow, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QtDialogs, TextFieldBetweenTextsAndButtons) {
    QtDialogs dialogs(noApplications);
    const AlertSpec spec = alert("Save layout", "Name for this layout:", {"Save", "Cancel"}, true, "My layout");
    std::string shownField;
    bool placed = false;
    whenModal([&](QWidget* box) {
        auto* field = box->findChild<QLineEdit*>(QStringLiteral("alertField"));
        ASSERT_TRUE(field);
        shownField = field->text().toStdString();
        QLabel* informative = nullptr;
        for (auto* l : box->findChildren<QLabel*>())
            if (l->text() == "Name for this layout:") informative = l;
        ASSERT_TRUE(informative);
        const int fieldY = field->mapTo(box, QPoint()).y();
        placed = fieldY > informative->mapTo(box, QPoint()).y() &&
                 fieldY < box->findChild<QDialogButtonBox*>()->mapTo(box, QPoint()).y();
        EXPECT_EQ(box->focusWidget(), field);
        QTest::keyClicks(field, "Wide");  // replaces the selected text
        QTest::keyClick(field, Qt::Key_Return);
    });
    const AlertAnswer answer = dialogs.runAlert(spec);
    EXPECT_EQ(shownField, "My layout");
    EXPECT_TRUE(placed);
    EXPECT_EQ(answer.button, 0);
    EXPECT_EQ(answer.fieldText, "Wide");
}

// As the settings tabs: the message, the text, the field and the buttons start at one left edge.
TEST(QtDialogs, TheTextTheFieldAndTheButtonsStandInOneColumn) {
    QtDialogs dialogs(noApplications);
    std::vector<int> lefts;
    whenModal([&](QWidget* box) {
        for (auto* l : box->findChildren<QLabel*>())
            if (!l->text().isEmpty()) lefts.push_back(l->mapTo(box, QPoint()).x());
        lefts.push_back(box->findChild<QLineEdit*>()->mapTo(box, QPoint()).x());
        EXPECT_GE(buttonsOf(box).back()->mapTo(box, QPoint()).x(), lefts.back());
        QTest::keyClick(box, Qt::Key_Escape);
    });
    dialogs.runAlert(alert("Save layout", "A layout needs a name. Name for this layout:", {"Save", "Cancel"}, true));
    ASSERT_EQ(lefts.size(), 3u);
    EXPECT_EQ(lefts[0], lefts[1]);
    EXPECT_EQ(lefts[1], lefts[2]);
}

TEST(QtDialogs, ChoicesComeBackAsTheUserLeftThem) {
    QtDialogs dialogs(noApplications);
    AlertSpec spec = alert("Welcome", "Some shortcuts are taken.", {"Continue", "Open settings"});
    spec.choices = {{"Use the free shortcuts", true}, {"Hold Ctrl to drag", false}};
    whenModal([](QWidget* box) {
        auto boxes = box->findChildren<QCheckBox*>();
        ASSERT_EQ(boxes.size(), 2);
        EXPECT_TRUE(boxes[0]->isChecked());
        EXPECT_FALSE(boxes[1]->isChecked());
        boxes[0]->click();
        boxes[1]->click();
        buttonsOf(box).back()->click();
    });
    const AlertAnswer answer = dialogs.runAlert(spec);
    EXPECT_EQ(answer.button, 1);
    EXPECT_EQ(answer.choices, (std::vector<bool>{false, true}));
}

TEST(QtDialogs, FieldTextComesBackAlsoOnCancel) {
    QtDialogs dialogs(noApplications);
    whenModal([](QWidget* box) {
        QTest::keyClicks(box->findChild<QLineEdit*>(QStringLiteral("alertField")), "X");
        QTest::keyClick(box, Qt::Key_Escape);
    });
    const AlertAnswer answer = dialogs.runAlert(alert("Name", "", {"Save", "Cancel"}, true));
    EXPECT_EQ(answer.button, 1);
    EXPECT_EQ(answer.fieldText, "X");
}

TEST(QtDialogs, AnAlertThatIsNotModalLeavesTheOtherWindowsUsableWhileItWaits) {
    QtDialogs dialogs(noApplications);
    QWidget other;
    other.show();
    AlertSpec spec = alert("Welcome to Mavelorn", "Try it.", {"Continue", "Open settings"});
    spec.modal = false;
    bool otherBlocked = true;
    bool sawBox = false;
    // Acts when the box's window is shown: no modal dialog appears for whenModal to find.
    struct OnShow : QObject {
        std::function<void(QDialog*)> act;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (auto* box = qobject_cast<QDialog*>(o);
                box && box->objectName() == "alert" && e->type() == QEvent::Show && act) {
                QTimer::singleShot(0, box, [box, act = std::exchange(act, nullptr)] { act(box); });
            }
            return false;
        }
    } onShow;
    onShow.act = [&](QDialog* box) {
        sawBox = true;
        otherBlocked = QApplication::activeModalWidget() != nullptr || !other.isEnabled();
        buttonsOf(box).back()->click();
    };
    qApp->installEventFilter(&onShow);
    // A bound, so that a box that never shows fails the test instead of hanging it.
    QTimer bound;  // ends with the test, so it never reaches a later test's boxes
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QDialog*>(w)) box->reject();
    });
    bound.start(5000);
    const AlertAnswer answer = dialogs.runAlert(spec);
    qApp->removeEventFilter(&onShow);
    EXPECT_TRUE(sawBox);
    EXPECT_FALSE(otherBlocked);
    EXPECT_EQ(answer.button, 1);
}

class ChooserTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/mavelorn-chooser-XXXXXX";
        ASSERT_TRUE(::mkdtemp(tmpl));
        root = tmpl;
        write("zed.desktop", "Name=Zed Paint\nStartupWMClass=ZedPaint\n");
        write("editor.desktop", "Name=editor\n");
        write("term.desktop", "Name=Terminal\nStartupWMClass=XTerm\n");
        write("helper.desktop", "Name=Helper\nNoDisplay=true\nStartupWMClass=Helper\n");
        write("kdeonly.desktop", "Name=Kde Only\nOnlyShowIn=KDE;\n");
        write("broken.desktop", "Name=Broken Icon\nIcon=" + root + "/no-such-icon.png\n");
        write("uninstalled.desktop", "Name=Uninstalled\nTryExec=no-such-program-here\n");
    }
    void TearDown() override { fs::remove_all(root); }
    void write(const std::string& file, const std::string& keys) {
        fs::create_directories(root + "/applications");
        std::ofstream(root + "/applications/" + file) << "[Desktop Entry]\nType=Application\n" << keys;
    }
    static std::vector<std::string> visibleRows(QListWidget* list) {
        std::vector<std::string> rows;
        for (int i = 0; i < list->count(); ++i)
            if (!list->item(i)->isHidden()) rows.push_back(list->item(i)->text().toStdString());
        return rows;
    }
    static QListWidgetItem* row(QListWidget* list, const char* text) {
        auto found = list->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.front();
    }
    static QPushButton* button(QWidget* dialog, const char* text) {
        for (auto* b : dialog->findChildren<QPushButton*>())
            if (b->text().remove('&') == text) return b;
        return nullptr;
    }

    std::string root;
};

TEST_F(ChooserTest, ListsOfferedApplicationsByNameAndGivesTheChosenOne) {
    QtDialogs dialogs({root + "/applications"});
    std::vector<std::string> rows;
    bool enabledBeforeSelection = true;
    whenModal([&](QWidget* dialog) {
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("applications"));
        ASSERT_TRUE(list);
        rows = visibleRows(list);
        QPushButton* confirm = button(dialog, "Ignore");
        ASSERT_TRUE(confirm);
        enabledBeforeSelection = confirm->isEnabled();
        list->setCurrentItem(row(list, "Terminal"));
        confirm->click();
    });
    const auto chosen = dialogs.chooseApplication("Ignore");
    // Helper (NoDisplay), Kde Only (OnlyShowIn) and Uninstalled (TryExec) are installed but not offered.
    EXPECT_EQ(rows, (std::vector<std::string>{"Broken Icon", "editor", "Terminal", "Zed Paint"}));
    EXPECT_FALSE(enabledBeforeSelection);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->appClass, "XTerm");
    EXPECT_EQ(chosen->name, "Terminal");
}

TEST_F(ChooserTest, FilterNarrowsTheListAndActivatingARowChoosesIt) {
    QtDialogs dialogs({root + "/applications"});
    std::vector<std::string> rows;
    whenModal([&](QWidget* dialog) {
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("applications"));
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("filter")), "EDI");
        rows = visibleRows(list);
        emit list->itemActivated(row(list, "editor"));
    });
    const auto chosen = dialogs.chooseApplication("Ignore");
    EXPECT_EQ(rows, (std::vector<std::string>{"editor"}));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->appClass, "editor");  // no StartupWMClass: the file name
}

TEST_F(ChooserTest, EveryRowsIconTakesTheSameRoomSoTheNamesAlign) {
    QtDialogs dialogs({root + "/applications"});
    std::vector<std::string> short_;
    whenModal([&](QWidget* dialog) {
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("applications"));
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->icon().actualSize(list->iconSize()) != list->iconSize())
                short_.push_back(list->item(i)->text().toStdString());
        button(dialog, "Cancel")->click();
    });
    dialogs.chooseApplication("Ignore");
    EXPECT_TRUE(short_.empty()) << short_.front();
}

TEST_F(ChooserTest, DownGoesFromTheSearchIntoTheListAtItsFirstShownRow) {
    QtDialogs dialogs({root + "/applications"});
    QString current;
    bool listFocused = false;
    whenModal([&](QWidget* dialog) {
        auto* filter = dialog->findChild<QLineEdit*>(QStringLiteral("filter"));
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("applications"));
        QTest::keyClicks(filter, "ter");
        QTest::keyClick(filter, Qt::Key_Down);
        listFocused = list->hasFocus() || QApplication::focusWidget() == list;
        current = list->currentItem() ? list->currentItem()->text() : QString();
        QTest::keyClick(list, Qt::Key_Return);
    });
    const auto chosen = dialogs.chooseApplication("Ignore");
    EXPECT_TRUE(listFocused);
    EXPECT_EQ(current, "Terminal");
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->appClass, "XTerm");
}

TEST_F(ChooserTest, AProgramWithoutAnEntryIsChosenByItsTypedWindowClass) {
    QtDialogs dialogs({root + "/applications"});
    bool enabledForBlanks = true;
    whenModal([&](QWidget* dialog) {
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("applications"));
        auto* typed = dialog->findChild<QLineEdit*>(QStringLiteral("windowClass"));
        ASSERT_TRUE(typed);
        list->setCurrentItem(row(list, "Terminal"));
        QTest::keyClicks(typed, "   ");
        enabledForBlanks = button(dialog, "Ignore")->isEnabled();
        QTest::keyClicks(typed, "Gimp-2.10 ");
        EXPECT_TRUE(list->selectedItems().isEmpty()) << "typing replaces the chosen row";
        QTest::keyClick(typed, Qt::Key_Return);
    });
    const auto chosen = dialogs.chooseApplication("Ignore");
    EXPECT_FALSE(enabledForBlanks);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->appClass, "Gimp-2.10");
    EXPECT_EQ(chosen->name, "Gimp-2.10");
}

TEST_F(ChooserTest, CancelGivesNothing) {
    QtDialogs dialogs({root + "/applications"});
    whenModal([](QWidget* dialog) {
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("applications"));
        list->setCurrentRow(0);
        button(dialog, "Cancel")->click();
    });
    EXPECT_FALSE(dialogs.chooseApplication("Ignore"));
}

TEST_F(ChooserTest, NewlyInstalledApplicationsAppearInTheNextChooser) {
    QtDialogs dialogs({root + "/applications"});
    EXPECT_FALSE(dialogs.applicationName("Viewer"));
    write("viewer.desktop", "Name=Viewer\n");
    std::vector<std::string> rows;
    whenModal([&](QWidget* dialog) {
        rows = visibleRows(dialog->findChild<QListWidget*>(QStringLiteral("applications")));
        button(dialog, "Cancel")->click();
    });
    dialogs.chooseApplication("Ignore");
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Viewer"), rows.end());
    EXPECT_EQ(dialogs.applicationName("viewer"), "Viewer");
}

TEST_F(ChooserTest, ApplicationNameByWindowClass) {
    QtDialogs dialogs({root + "/applications"});
    EXPECT_EQ(dialogs.applicationName("XTerm"), "Terminal");
    EXPECT_EQ(dialogs.applicationName("Helper"), "Helper");  // installed, though never listed
    EXPECT_EQ(dialogs.applicationName("editor"), "editor");
    EXPECT_FALSE(dialogs.applicationName("xterm"));  // exact match only
    EXPECT_FALSE(dialogs.applicationName("term"));   // the file name does not count beside a StartupWMClass
}

}  // namespace
}  // namespace mavelorn::qt
