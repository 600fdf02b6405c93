// SPDX-License-Identifier: MIT
// The window and editing commands in the program's windows: close, quit, and text editing keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "app/main_menu.h"

namespace mavelorn {
namespace {

class MainMenuTest : public ::testing::Test {
protected:
    MainMenuTest() : menu([this] { ++quits; }) {
        menu.install();
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        field = new QLineEdit(window.get());
        layout->addWidget(field);
    }
    bool showAndActivate(QWidget* w) {
        w->show();
        w->activateWindow();
        return QTest::qWaitForWindowActive(w, 2000);
    }

    int quits = 0;
    MainMenu menu;
    std::unique_ptr<QWidget> window;
    QLineEdit* field = nullptr;
};

TEST_F(MainMenuTest, TheMenusHoldTheCommandsInOrder) {
    QStringList app, edit;
    for (QAction* a : menu.appMenu().actions()) app << a->text() + " " + a->shortcut().toString();
    for (QAction* a : menu.editMenu().actions())
        edit << (a->isSeparator() ? "---" : a->text() + " " + a->shortcut().toString());
    EXPECT_EQ(app, (QStringList{"Close window Ctrl+W", "Quit Mavelorn Ctrl+Q"}));
    EXPECT_EQ(menu.editMenu().title(), "Edit");
    EXPECT_EQ(edit, (QStringList{"Undo Ctrl+Z", "Redo Ctrl+Shift+Z", "---", "Cut Ctrl+X", "Copy Ctrl+C", "Paste Ctrl+V",
                                 "Select all Ctrl+A"}));
}

TEST_F(MainMenuTest, CtrlWClosesTheActiveWindowAndCtrlQQuits) {
    ASSERT_TRUE(showAndActivate(window.get()));
    QTest::keyClick(field, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(window->isVisible());
    QTest::keyClick(field, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(field->text().isEmpty());  // neither reached the field as text

    // Shown again, the window still has them.
    ASSERT_TRUE(showAndActivate(window.get()));
    QTest::keyClick(window.get(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainMenuTest, TextFieldsKeepTheirEditingKeys) {
    ASSERT_TRUE(showAndActivate(window.get()));
    field->setFocus();
    QTest::keyClicks(field, "zone");
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "");
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "zonezone");
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "zone");
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(field->text(), "zonezone");
    EXPECT_EQ(quits, 0);
}

TEST_F(MainMenuTest, EditingCommandsGoToTheFocusedField) {
    ASSERT_TRUE(showAndActivate(window.get()));
    field->setFocus();
    field->setText("gap");
    QAction* selectAll = menu.editMenu().actions().last();
    QAction* cut = menu.editMenu().actions()[3];
    selectAll->trigger();
    cut->trigger();
    EXPECT_EQ(field->text(), "");
    menu.editMenu().actions()[0]->trigger();  // undo
    EXPECT_EQ(field->text(), "gap");
}

// A part of a window with an undo of its own (the Layouts tab) gets the command from any
// control inside it that has none.
class Panel : public QWidget {
    Q_OBJECT
public:
    int undos = 0, redos = 0;
public slots:
    void undo() { ++undos; }
    void redo() { ++redos; }
};

TEST_F(MainMenuTest, UndoAndRedoGoToTheNearestWidgetAroundTheFocusThatHasThem) {
    auto* panel = new Panel;
    auto* button = new QPushButton("Add zone", panel);
    window->layout()->addWidget(panel);
    ASSERT_TRUE(showAndActivate(window.get()));
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(button, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(panel->undos, 1);
    EXPECT_EQ(panel->redos, 1);
    field->setFocus();
    field->setText("gap");
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(panel->undos, 1) << "a field keeps its own";
}

TEST_F(MainMenuTest, ModalAlertsGetNoCommands) {
    QDialog alert;
    alert.setModal(true);
    alert.show();
    EXPECT_TRUE(alert.actions().isEmpty());
    window->show();
    EXPECT_FALSE(window->actions().isEmpty());
}

}  // namespace
}  // namespace mavelorn

#include "main_menu_test.moc"
