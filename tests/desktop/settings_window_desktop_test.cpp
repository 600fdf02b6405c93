// SPDX-License-Identifier: MIT
// The settings window on the test desktop at a large font (fonts at 144 dots per inch, nothing else
// scaled): every text fits its control, the window fits the screen's usable area, and the
// Window manager section names the window manager that runs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <cstdlib>
#include <string>
#include <vector>

#include "backends/qt/qt_translations.h"
#include "settings/settings_window_controller.h"
#include "support/desktop_test.h"

namespace mavelorn::desktop {
namespace {

// "Tab: class 'text'" for a control whose text does not fit, or an empty text.
std::string cutOff(const QString& tab, QWidget* w) {
    const auto name = [&](const QString& text) {
        return (tab + ": " + w->metaObject()->className() + " '" + text + "'").toStdString();
    };
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->text().isEmpty()) return {};
        const QRect room = l->contentsRect();
        const QFontMetrics m(l->font());
        if (l->wordWrap()) {
            // Every word on a line of its own would still have to fit across; the lines downwards.
            if (l->heightForWidth(l->width()) > l->height()) return name(l->text());
            for (const QString& word : l->text().split(' ', Qt::SkipEmptyParts))
                if (m.horizontalAdvance(word) > room.width()) return name(l->text());
            return {};
        }
        return m.horizontalAdvance(l->text()) > room.width() || m.height() > room.height() ? name(l->text())
                                                                                           : std::string();
    }
    // A push button: its text in the style's frame and margins, without the least width the
    // style would like buttons to have (the zone segments need not be that wide).
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        const QFontMetrics m(b->font());
        QStyleOptionButton frame;
        frame.initFrom(b);
        const QSize need = b->style()->sizeFromContents(QStyle::CT_PushButton, &frame,
                                                        QSize(m.horizontalAdvance(b->text()), m.height()), b);
        return need.width() > b->width() || need.height() > b->height() ? name(b->text()) : std::string();
    }
    // A checkbox and a chooser: the room their text and their mark need.
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        const QSize need = b->sizeHint();
        return need.width() > b->width() || need.height() > b->height() ? name(b->text()) : std::string();
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        const QSize need = c->minimumSizeHint();
        return need.width() > c->width() || need.height() > c->height() ? name(c->currentText()) : std::string();
    }
    return {};
}

class SettingsAtLargeFont : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        controller_ = std::make_unique<SettingsWindowController>();
    }
    void TearDown() override {
        controller_.reset();  // its window before the backend
        DesktopTest::TearDown();
    }
    SettingsWindowController& settings() { return *controller_; }
    xcb_window_t frameOf(QWidget* w) { return static_cast<xcb_window_t>(w->winId()); }

    // Every tab in the language asked for ("C": English), its longer words included.
    void expectEveryTextFits(const char* language) {
        qt::Translations translations({language});
        translations.addToApplication();
        settings().show();
        QWidget* w = settings().window();
        const xcb_window_t id = frameOf(w);
        ASSERT_TRUE(waitFor([&] {
            const auto outer = x().outerBox(id);
            const auto client = x().clientBox(id);
            return outer && client && outer != client && outer->y >= 25 && outer->y + outer->h <= 900 &&
                   outer->x >= 0 && outer->x + outer->w <= 1440 && client->w == w->width() && client->h == w->height();
        })) << language
            << ": " << x().outerBox(id).value_or(Box{});
        QTabWidget* tabs = settings().tabs();
        std::vector<std::string> cut;
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QWidget* page = tabs->currentWidget();
            ASSERT_TRUE(waitFor([&] { return page->isVisible(); }));
            QApplication::sendPostedEvents();
            for (QWidget* control : page->findChildren<QWidget*>())
                if (control->isVisibleTo(page))
                    if (std::string c = cutOff(tabs->tabText(i), control); !c.empty()) cut.push_back(c);
        }
        EXPECT_TRUE(cut.empty()) << language << ": " << ::testing::PrintToString(cut);
    }

private:
    std::unique_ptr<SettingsWindowController> controller_;
};

TEST_F(SettingsAtLargeFont, EveryTextFitsAndTheWindowFitsTheUsableArea) {
    ASSERT_GE(QFontMetrics(QApplication::font()).height(), 20) << "the large font is in use";
    settings().show();
    QWidget* w = settings().window();
    const xcb_window_t id = frameOf(w);
    // Framed by the window manager and settled inside the usable area (0, 25, 1440, 875).
    ASSERT_TRUE(waitFor([&] {
        const auto outer = x().outerBox(id);
        const auto client = x().clientBox(id);
        return outer && client && outer != client && outer->y >= 25 && outer->y + outer->h <= 900 && outer->x >= 0 &&
               outer->x + outer->w <= 1440 && client->w == w->width() && client->h == w->height();
    })) << x().outerBox(id).value_or(Box{});

    QTabWidget* tabs = settings().tabs();
    std::vector<std::string> cut;
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QWidget* page = tabs->currentWidget();
        ASSERT_TRUE(waitFor([&] { return page->isVisible(); }));
        QApplication::sendPostedEvents();  // the layouts of the page just shown
        for (QWidget* control : page->findChildren<QWidget*>())
            if (control->isVisibleTo(page))
                if (std::string c = cutOff(tabs->tabText(i), control); !c.empty()) cut.push_back(c);
    }
    EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
}

// German words are long, French sentences too: nothing is cut in either.
TEST_F(SettingsAtLargeFont, EveryTextFitsInGerman) {
    ASSERT_GE(QFontMetrics(QApplication::font()).height(), 20) << "the large font is in use";
    expectEveryTextFits("de_DE");
}

TEST_F(SettingsAtLargeFont, EveryTextFitsInFrench) {
    ASSERT_GE(QFontMetrics(QApplication::font()).height(), 20) << "the large font is in use";
    expectEveryTextFits("fr_FR");
}

TEST_F(SettingsAtLargeFont, TheWindowManagerSectionNamesTheOneThatRuns) {
    settings().show();
    EXPECT_EQ(settings().general().accLabel()->text(), "Openbox is running. Mavelorn can move and resize windows.");
}

}  // namespace
}  // namespace mavelorn::desktop

int main(int argc, char** argv) {
    // The user's larger font: texts are drawn at 144 dots per inch, everything else as it is.
    ::setenv("QT_FONT_DPI", "144", 1);
    ::setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    return mavelorn::desktop::runDesktopTests(argc, argv);
}
