// SPDX-License-Identifier: MIT
// The settings controls kit: number format, label and button factories, the message alert.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QVBoxLayout>
#include <memory>

#include "kit/controls_kit.h"
#include "support/sim_fixture.h"

namespace mavelorn {
namespace {

using test::SimTest;

struct NumCase {
    const char* name;
    double value;
    const char* text;
};
void PrintTo(const NumCase& c, std::ostream* os) { *os << c.name; }

const NumCase numCases[] = {
    {"Whole", 50, "50"},
    {"Thirds", 100.0 / 3, "33.33"},
    {"ThreeDecimals", 33.333, "33.33"},
    {"OneDecimal", 12.5, "12.5"},
    {"HalfUp", 0.125, "0.13"},
    {"Hundred", 100, "100"},
    {"Zero", 0, "0"},
    {"TinyNegative", -0.001, "0"},
    {"TwoThirds", 200.0 / 3, "66.67"},
};

class FmtNum : public ::testing::TestWithParam<NumCase> {};
TEST_P(FmtNum, Text) { EXPECT_EQ(fmtNum(GetParam().value), GetParam().text); }
INSTANTIATE_TEST_SUITE_P(Kit, FmtNum, ::testing::ValuesIn(numCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Kit, LabelsUseTheDesktopsFontAtTheirSizesWeightsAndPaletteRoles) {
    const double standard = QApplication::font().pointSizeF();
    ASSERT_GT(standard, 0);
    std::unique_ptr<QLabel> label(makeLabel("Layout:"));
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), standard) << "13 points is the desktop's own size";
    EXPECT_FALSE(label->font().bold());
    EXPECT_EQ(label->foregroundRole(), QPalette::WindowText);
    EXPECT_FALSE(label->wordWrap());
    EXPECT_EQ(label->textInteractionFlags(), Qt::NoTextInteraction);

    std::unique_ptr<QLabel> heading(makeLabel("Keyboard shortcuts", true, 16));
    EXPECT_DOUBLE_EQ(heading->font().pointSizeF(), standard * 16 / 13);
    EXPECT_TRUE(heading->font().bold());

    std::unique_ptr<QLabel> wrap(makeWrap("A note"));
    EXPECT_DOUBLE_EQ(wrap->font().pointSizeF(), standard * 12 / 13);
    EXPECT_TRUE(wrap->wordWrap());
    EXPECT_EQ(wrap->foregroundRole(), QPalette::PlaceholderText);

    std::unique_ptr<QLabel> plainWrap(makeWrap("A note", 13, false));
    EXPECT_EQ(plainWrap->foregroundRole(), QPalette::WindowText);
}

TEST(Kit, ALargerDesktopFontMakesTheTextsLargerAndNoneIsNarrowed) {
    const QFont before = QApplication::font();
    QFont large = before;
    large.setPointSizeF(before.pointSizeF() * 1.5);
    QApplication::setFont(large);
    std::unique_ptr<QLabel> label(makeLabel("Zones appear while you hold:"));
    std::unique_ptr<QLabel> small(makeLabel("Shortcut for this zone", false, 11));
    QApplication::setFont(before);
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), large.pointSizeF());
    EXPECT_DOUBLE_EQ(small->font().pointSizeF(), large.pointSizeF() * 11 / 13);
    for (QLabel* l : {label.get(), small.get()}) {
        EXPECT_EQ(l->font().stretch(), QFont::AnyStretch) << "never narrowed";
        // A layout never gives a label less than its whole text.
        EXPECT_GE(l->minimumSizeHint().width(), QFontMetrics(l->font()).horizontalAdvance(l->text()));
    }
}

TEST(Kit, ATabsViewAsksForAtLeastTheSizeTheTabsWereDrawnFor) {
    TabView view;
    auto* layout = new QVBoxLayout(&view);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel* l = makeLabel("top");
    layout->addWidget(l, 0, Qt::AlignTop);
    EXPECT_EQ(view.sizeHint(), TabView::designSize);
    view.show();
    EXPECT_EQ(l->mapTo(&view, QPoint(0, 0)), QPoint(0, 0)) << "measured from the top-left corner";
    TabView tall;
    auto* rows = new QVBoxLayout(&tall);
    for (int i = 0; i < 40; ++i) rows->addWidget(makeLabel("row"));
    EXPECT_GT(tall.sizeHint().height(), TabView::designSize.height()) << "and more when its controls need it";
}

TEST(Kit, ButtonsRunTheirActionOnClick) {
    int clicks = 0;
    std::unique_ptr<QPushButton> b(makeButton("Save as...", nullptr, [&] { ++clicks; }));
    b->click();
    EXPECT_EQ(clicks, 1);
    std::unique_ptr<QPushButton> none(makeButton("Idle"));
    none->click();  // no action: nothing happens
}

class KitMessage : public SimTest {};

TEST_F(KitMessage, ShowMessageBringsTheProgramForwardAndOffersOneOK) {
    showMessage("All 9 zones are in use", "Remove a zone first (select it and press Delete).");
    EXPECT_EQ(desktop->dialogs.activations, 1);
    ASSERT_EQ(desktop->dialogs.alerts.size(), 1u);
    const AlertSpec& a = desktop->dialogs.alerts[0];
    EXPECT_EQ(a.title, "All 9 zones are in use");
    EXPECT_EQ(a.text, "Remove a zone first (select it and press Delete).");
    EXPECT_EQ(a.buttons, std::vector<std::string>{"OK"});
    EXPECT_FALSE(a.hasTextField);
}

}  // namespace
}  // namespace mavelorn
