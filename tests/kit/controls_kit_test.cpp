// SPDX-License-Identifier: MIT
// The settings controls kit: number format, label and button factories, the message alert.
#include <gtest/gtest.h>

#include <QFontMetrics>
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

TEST(Kit, LabelsUseTheirSizesWeightsAndPaletteRoles) {
    std::unique_ptr<QLabel> label(makeLabel("Layout:", QRect(16, 15, 50, 18)));
    EXPECT_EQ(label->geometry(), QRect(16, 15, 50, 18));
    EXPECT_EQ(label->font().pixelSize(), 13);
    EXPECT_FALSE(label->font().bold());
    EXPECT_EQ(label->foregroundRole(), QPalette::WindowText);
    EXPECT_FALSE(label->wordWrap());
    EXPECT_EQ(label->textInteractionFlags(), Qt::NoTextInteraction);

    std::unique_ptr<QLabel> heading(makeLabel("Keyboard shortcuts", QRect(0, 0, 300, 22), true, 16));
    EXPECT_EQ(heading->font().pixelSize(), 16);
    EXPECT_TRUE(heading->font().bold());

    std::unique_ptr<QLabel> wrap(makeWrap("A note", QRect(0, 0, 200, 40)));
    EXPECT_EQ(wrap->font().pixelSize(), 12);
    EXPECT_TRUE(wrap->wordWrap());
    EXPECT_EQ(wrap->foregroundRole(), QPalette::PlaceholderText);

    std::unique_ptr<QLabel> plainWrap(makeWrap("A note", QRect(0, 0, 200, 40), 13, false));
    EXPECT_EQ(plainWrap->foregroundRole(), QPalette::WindowText);
}

TEST(Kit, TextWiderThanItsFrameIsNarrowedToFit) {
    std::unique_ptr<QLabel> fits(makeLabel("Zone", QRect(0, 0, 200, 18)));
    EXPECT_EQ(fits->font().stretch(), 100);
    const QString text = "Zones appear while you hold:";
    const int natural = QFontMetrics(fits->font()).horizontalAdvance(text);
    std::unique_ptr<QLabel> tight(makeLabel(text, QRect(0, 0, natural * 93 / 100, 18)));
    EXPECT_LT(tight->font().stretch(), 100);
    EXPECT_LE(QFontMetrics(tight->font()).horizontalAdvance(text), tight->width());
    EXPECT_EQ(tight->font().pixelSize(), 13) << "the size stays";
}

TEST(Kit, AChildAtZeroSitsAtTheTopOfAFlippedView) {
    FlippedView view(QRect(0, 0, 780, 480));
    EXPECT_TRUE(view.isFlipped());
    EXPECT_EQ(view.size(), QSize(780, 480));
    auto* l = addTo(&view, makeLabel("top", QRect(0, 0, 50, 18)));
    view.show();
    EXPECT_EQ(l->mapTo(&view, QPoint(0, 0)), QPoint(0, 0));
}

TEST(Kit, ButtonsRunTheirActionOnClick) {
    int clicks = 0;
    std::unique_ptr<QPushButton> b(makeButton("Save as...", QRect(330, 11, 90, 28), nullptr, [&] { ++clicks; }));
    EXPECT_EQ(b->geometry(), QRect(330, 11, 90, 28));
    b->click();
    EXPECT_EQ(clicks, 1);
    std::unique_ptr<QPushButton> none(makeButton("Idle", QRect(0, 0, 60, 28)));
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
