// SPDX-License-Identifier: MIT
// The overlay: what the view paints for its items, and the window the controller keeps for them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <optional>
#include <tuple>

#include "dragsnap/overlay_controller.h"
#include "dragsnap/overlay_view.h"
#include "support/sim_fixture.h"

namespace mavelorn {
namespace {

// ---- painting ---------------------------------------------------------------------------------

QImage render(const OverlayView& view, QSize size = {1440, 900}) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    view.paintItems(p);
    return image;
}

QColor at(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

// How far a pixel is from white, summed over its colour channels.
int distanceFromWhite(QColor c) { return (255 - c.red()) + (255 - c.green()) + (255 - c.blue()); }

bool nearly(double a, double b, double tol) { return std::abs(a - b) <= tol; }

class OverlayPaint : public ::testing::Test {
protected:
    OverlayView view;
    QColor accent = view.accentColor();

    // Alpha of the strongest pixel of the box, 0 to 1.
    static double strongest(const QImage& image, QRect box) {
        double best = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) best = std::max(best, double(at(image, x, y).alphaF()));
        return best;
    }
    // The box of the pixels that are clearly whiter than the accent fill.
    std::optional<QRect> labelInk(const QImage& image, QRect within) const {
        std::optional<QRect> box;
        const int fill = distanceFromWhite(accent);
        for (int y = within.top(); y <= within.bottom(); ++y)
            for (int x = within.left(); x <= within.right(); ++x)
                if (distanceFromWhite(at(image, x, y)) < fill - 120)
                    box = box ? box->united({x, y, 1, 1}) : QRect(x, y, 1, 1);
        return box;
    }
};

struct LookCase {
    const char* name;
    bool highlighted;
    double fill;      // alpha inside
    double edgeFrom;  // strongest alpha on the outline lies in [edgeFrom, edgeTo]
    double edgeTo;
    double label;  // strongest alpha of the label
};

// The numbers are opaque white on their backing, whatever lies beneath.
void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

const LookCase lookCases[] = {
    {"Highlighted", true, 0.35, 0.93, 0.98, 1.0},
    {"Plain", false, 0.10, 0.35, 0.52, 1.0},
};

class OverlayLook : public OverlayPaint, public ::testing::WithParamInterface<LookCase> {};

TEST_P(OverlayLook, FillOutlineAndLabelInTheAccent) {
    const LookCase& c = GetParam();
    view.setItems({{Rect{100, 100, 400, 300}, c.highlighted, "7"}});
    const QImage image = render(view);

    const QColor inside = at(image, 150, 150);
    EXPECT_TRUE(nearly(inside.alphaF(), c.fill, 0.01)) << inside.alphaF();
    EXPECT_NEAR(inside.red(), accent.red(), 3);
    EXPECT_NEAR(inside.green(), accent.green(), 3);
    EXPECT_NEAR(inside.blue(), accent.blue(), 3);

    // The outline runs 2 in from the item's edge; nothing reaches the edge itself.
    const double edge = strongest(image, {99, 240, 6, 20});
    EXPECT_GE(edge, c.edgeFrom);
    EXPECT_LE(edge, c.edgeTo);
    EXPECT_EQ(at(image, 99, 250).alpha(), 0);
    EXPECT_EQ(at(image, 50, 50).alpha(), 0) << "nothing outside the items";

    // "7" in the middle of the item, whiter than the fill.
    const auto ink = labelInk(image, {110, 110, 380, 280});
    ASSERT_TRUE(ink);
    EXPECT_NEAR(ink->center().x(), 300, 3);
    const QFontMetricsF m(OverlayView::labelFont());
    EXPECT_GE(ink->top(), 250 - m.height() / 2 - 1);
    EXPECT_LE(ink->bottom(), 250 + m.height() / 2 + 1);
    EXPECT_GT(ink->height(), 14) << "a 28-point label";
    EXPECT_NEAR(strongest(image, *ink), c.label, 0.02);
}

INSTANTIATE_TEST_SUITE_P(Cases, OverlayLook, ::testing::ValuesIn(lookCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A chosen look: the colours, the fills' strength and the numbers, and numbers that read on a
// white window and on a black one whatever the colours (white on a backing dark enough for it).
struct StyleCase {
    const char* name;
    OverlayStyle style;
};

void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.name; }

const StyleCase styleCases[] = {
    {"Factory", {}},
    {"ChosenColours", {Rgb{200, 30, 30}, Rgb{20, 140, 60}, 1, true}},
    {"ALightHighlight", {std::nullopt, Rgb{255, 255, 128}, 1, true}},
    {"HalfStrength", {Rgb{0, 0, 255}, std::nullopt, 0.5, true}},
    {"NoNumbers", {std::nullopt, std::nullopt, 1, false}},
};

class OverlayStyled : public OverlayPaint, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(OverlayStyled, TakesTheChosenLookAndItsNumbersRead) {
    const OverlayStyle& style = GetParam().style;
    view.setStyle(style);
    view.setItems({{Rect{100, 100, 400, 300}, false, "4"}, {Rect{600, 100, 400, 300}, true, "5"}});
    const QColor zone = style.zone ? QColor(style.zone->r, style.zone->g, style.zone->b) : accent;
    const QColor lit = style.highlight ? QColor(style.highlight->r, style.highlight->g, style.highlight->b) : accent;
    const QImage image = render(view);
    for (const auto& [x, colour, fill] : {std::tuple{150, zone, OverlayView::plainLook.fill},
                                          std::tuple{650, lit, OverlayView::highlightedLook.fill}}) {
        const QColor inside = at(image, x, 150);
        EXPECT_NEAR(inside.alphaF(), fill * style.opacity, 0.01) << x;
        // A faint fill keeps its colour only to the rounding of its alpha.
        EXPECT_NEAR(inside.red(), colour.red(), 6) << x;
        EXPECT_NEAR(inside.blue(), colour.blue(), 6) << x;
    }

    for (const QColor beneath : {QColor(Qt::white), QColor(Qt::black)}) {
        QImage over(1440, 900, QImage::Format_ARGB32_Premultiplied);
        over.fill(beneath);
        QPainter p(&over);
        view.paintItems(p);
        p.end();
        for (const int mid : {300, 800}) {
            // The number's backing is the darkest of the middle's row next to the ink.
            const QRect middle(mid - 40, 230, 80, 40);
            QColor darkest = Qt::white;
            bool ink = false;
            for (int y = middle.top(); y <= middle.bottom(); ++y)
                for (int x = middle.left(); x <= middle.right(); ++x) {
                    const QColor c = at(over, x, y);
                    if (c == QColor(Qt::white)) ink = true;
                    if (c.lightness() < darkest.lightness()) darkest = c;
                }
            if (!style.numbers) {
                if (beneath == QColor(Qt::white)) {
                    EXPECT_GT(darkest.lightness(), 100) << "no backing without numbers";
                }
                continue;
            }
            EXPECT_TRUE(ink) << mid;
            EXPECT_GE(OverlayView::contrastWithWhite(darkest), OverlayView::minimumContrast)
                << mid << " over " << beneath.name().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OverlayStyled, ::testing::ValuesIn(styleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OverlayPaint, AnEmptyLabelDrawsNoText) {
    view.setItems({{Rect{100, 100, 400, 300}, true, ""}});
    const QImage image = render(view);
    EXPECT_FALSE(labelInk(image, {110, 110, 380, 280}));
    EXPECT_EQ(at(image, 300, 250), at(image, 150, 150));
}

TEST_F(OverlayPaint, ItemsAreDrawnRelativeToTheScreensCornerAndCutAtItsBorder) {
    view.setOrigin({1440, -200});  // a screen to the right of the primary, 200 higher
    view.setItems({{Rect{1540, -100, 200, 200}, false, ""}, {Rect{2780, 600, 400, 400}, true, ""}});
    const QImage image = render(view);
    EXPECT_TRUE(nearly(at(image, 200, 200).alphaF(), 0.10, 0.01));
    EXPECT_EQ(at(image, 200, 350).alpha(), 0);
    // The second item reaches past the right and bottom border: painted up to it.
    EXPECT_TRUE(nearly(at(image, 1439, 899).alphaF(), 0.35, 0.01));
    EXPECT_TRUE(nearly(at(image, 1360, 820).alphaF(), 0.35, 0.01));
}

TEST_F(OverlayPaint, LaterItemsPaintOverEarlierOnesEvenAHighlightedOne) {
    const OverlayItem first{Rect{100, 100, 400, 300}, true, "1"};
    const OverlayItem over{Rect{200, 150, 400, 300}, false, ""};  // covers first's centre
    view.setItems({first, over});
    const QImage covered = render(view);
    view.setItems({over, first});
    const QImage onTop = render(view);

    const auto ink = labelInk(onTop, {110, 110, 380, 280});
    ASSERT_TRUE(ink);
    // The label's whitest pixel is tinted by the later item's fill only when that item comes later.
    QPoint whitest;
    int best = 1000;
    for (int y = ink->top(); y <= ink->bottom(); ++y)
        for (int x = ink->left(); x <= ink->right(); ++x)
            if (int d = distanceFromWhite(at(onTop, x, y)); d < best) best = d, whitest = {x, y};
    EXPECT_GT(distanceFromWhite(at(covered, whitest.x(), whitest.y())), best + 10);
}

// ---- the window -----------------------------------------------------------------------------

class OverlayWindow : public test::SimTest {
protected:
    OverlayWindow() : primary(addPrimaryScreen()), second(addScreen({1440, 0, 1280, 800}, {1440, 20, 1280, 780})) {}

    // Counts the moves and resizes a widget receives.
    struct Geometry : QObject {
        int changes = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Move || e->type() == QEvent::Resize) ++changes;
            return false;
        }
    };

    const std::vector<OverlayItem> zones{{Rect{0, 25, 720, 438}, true, "1"}, {Rect{720, 25, 720, 438}, false, "2"}};
    Screen primary, second;
    OverlayController overlay;
};

TEST_F(OverlayWindow, HideBeforeAnyShowMakesNoWindow) {
    overlay.hide();
    EXPECT_EQ(overlay.window(), nullptr);
}

TEST_F(OverlayWindow, IsOneFramelessClickThroughWindowAboveTheOthersCoveringTheScreen) {
    overlay.show(primary, zones);
    QWidget* w = overlay.window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    const Qt::WindowFlags f = w->windowFlags();
    for (Qt::WindowType flag : {Qt::FramelessWindowHint, Qt::X11BypassWindowManagerHint, Qt::WindowStaysOnTopHint,
                                Qt::WindowDoesNotAcceptFocus, Qt::WindowTransparentForInput})
        EXPECT_TRUE(f.testFlag(flag)) << "flag " << std::hex << flag;
    EXPECT_TRUE(w->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(w->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(w->geometry(), QRect(0, 0, 1440, 900));
    EXPECT_EQ(overlay.view().geometry(), QRect(0, 0, 1440, 900));
    EXPECT_EQ(overlay.view().origin(), (Point{0, 0}));
    EXPECT_EQ(overlay.view().items(), zones);
    EXPECT_FALSE(QApplication::activeWindow() == w);
}

TEST_F(OverlayWindow, FollowsTheScreenAndIsOnlyMovedWhenTheScreenChanges) {
    overlay.setCompositingQuery([] { return true; });  // so the zones are filled
    overlay.show(primary, zones);
    QWidget* w = overlay.window();
    Geometry counter;
    w->installEventFilter(&counter);

    const std::vector<OverlayItem> other{{Rect{1440, 20, 640, 780}, true, ""}};
    overlay.show(primary, other);
    QApplication::processEvents();
    EXPECT_EQ(counter.changes, 0);
    EXPECT_EQ(overlay.view().items(), other);

    overlay.show(second, other);
    QApplication::processEvents();
    EXPECT_EQ(overlay.window(), w) << "the same window, reused";
    EXPECT_EQ(w->geometry(), QRect(1440, 0, 1280, 800));
    EXPECT_EQ(overlay.view().origin(), (Point{1440, 0}));
    EXPECT_EQ(overlay.view().geometry(), QRect(0, 0, 1280, 800));
    // An item in desktop coordinates lands at its place on that screen.
    const QImage image = render(overlay.view(), {1280, 800});
    EXPECT_TRUE(nearly(at(image, 100, 100).alphaF(), 0.35, 0.01));
    EXPECT_EQ(at(image, 700, 100).alpha(), 0);
    w->removeEventFilter(&counter);
}

TEST_F(OverlayWindow, SeveralScreensAreCoveredByOneWindowHoldingThemAll) {
    const std::vector<OverlayItem> right{{Rect{1440, 20, 640, 780}, false, "1"}};
    overlay.show({{primary, zones}, {second, right}});
    EXPECT_EQ(overlay.window()->geometry(), QRect(0, 0, 2720, 900));
    EXPECT_EQ(overlay.view().origin(), (Point{0, 0}));
    std::vector<OverlayItem> all = zones;
    all.push_back(right.front());
    EXPECT_EQ(overlay.view().items(), all);
    overlay.show(second, right);
    EXPECT_EQ(overlay.window()->geometry(), QRect(1440, 0, 1280, 800)) << "back to one screen";
}

TEST_F(OverlayWindow, HideKeepsTheWindowAndItsItemsForTheNextShow) {
    overlay.show(primary, zones);
    QWidget* w = overlay.window();
    overlay.hide();
    EXPECT_EQ(overlay.window(), w);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(overlay.view().items(), zones);
    overlay.show(primary, zones);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(OverlayWindow, WithoutCompositingTheWindowIsCutToTheOutlinesAndNumbers) {
    overlay.show(primary, zones);
    EXPECT_TRUE(overlay.view().outlinesOnly());
    const QRegion mask = overlay.window()->mask();
    EXPECT_TRUE(mask.contains(QPoint(3, 240))) << "zone 1's outline";
    EXPECT_TRUE(mask.contains(QPoint(360, 244))) << "its number";
    EXPECT_FALSE(mask.contains(QPoint(200, 120))) << "inside zone 1 the desktop shows";
    EXPECT_FALSE(mask.contains(QPoint(700, 600))) << "below the zones";

    bool compositing = true;
    overlay.setCompositingQuery([&] { return compositing; });
    overlay.show(primary, zones);
    EXPECT_TRUE(overlay.window()->mask().isEmpty()) << "translucent: no shape";
    EXPECT_FALSE(overlay.view().outlinesOnly());
    compositing = false;
    overlay.show(primary, zones);
    EXPECT_EQ(overlay.window()->mask(), mask);
}

// Without a compositor: opaque outlines, the highlighted one wider, white numbers with a dark rim,
// and exactly the pixels of the window's shape painted, so no black shows around them.
TEST_F(OverlayPaint, OutlinesOnlyPaintOpaqueRingsAndNumbersAndExactlyTheirShape) {
    view.setOutlinesOnly(true);
    view.setItems({{Rect{100, 100, 400, 300}, true, "7"}, {Rect{600, 100, 400, 300}, false, "8"}});
    const QImage image = render(view);
    const QRegion shape = view.paintedRegion();
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = at(image, x, y).alpha();
            ASSERT_TRUE(alpha == 0 || alpha == 255) << x << ", " << y << ": no smoothed edge";
            ASSERT_EQ(alpha == 255, shape.contains(QPoint(x, y))) << x << ", " << y;
            painted += alpha == 255;
        }
    EXPECT_LT(painted, 1440 * 900 / 100) << "a thin outline, not a fill";
    EXPECT_EQ(at(image, 150, 150).alpha(), 0) << "inside a zone";
    EXPECT_EQ(at(image, 102, 250), accent) << "the outline in the accent";
    // The highlighted outline is wider than the plain one.
    auto width = [&](int x0, int y) {
        int n = 0;
        for (int x = x0 - 6; x <= x0 + 6; ++x) n += at(image, x, y).alpha() == 255;
        return n;
    };
    EXPECT_GT(width(102, 250), width(602, 250));
    // The number: white ink inside a dark rim.
    const auto ink = labelInk(image, {560 + 200, 200, 80, 100});
    ASSERT_TRUE(ink);
    EXPECT_EQ(at(image, ink->center().x(), ink->top()), QColor(Qt::white));
    EXPECT_LT(at(image, ink->left() - 2, ink->center().y()).lightness(), 60) << "the rim";
}

}  // namespace
}  // namespace mavelorn
