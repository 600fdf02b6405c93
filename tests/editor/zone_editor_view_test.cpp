// SPDX-License-Identifier: MIT
// The zone editor: which edges a press grabs, which zone a click selects, drags with snapping and
// clamping, removing a zone, and when the owner is told.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <memory>

#include "editor/zone_editor_view.h"
#include "model/presets.h"
#include "model/store.h"
#include "support/sim_fixture.h"

namespace mavelorn {

void PrintTo(const Zone& z, std::ostream* os) {
    *os << (z.enabled ? "on " : "off ") << "(" << z.x << ", " << z.y << ", " << z.w << ", " << z.h << ")";
}

namespace {

using test::SimTest;
using Mode = ZoneEditorView::Mode;

// A canvas of 400 by 200: one percent is 4 points across and 2 points down.
// Zone 1 (index 0) is (20, 10, 28, 40), in view points (80, 20) to (192, 100).
const Zone zoneA{true, 20, 10, 28, 40};
const Zone zoneB{true, 0, 60, 10, 20};  // (0, 120) to (40, 160)
const Zone zoneC{true, 0, 10, 19, 40};  // (0, 20) to (76, 100), just left of zone 1

class EditorTest : public SimTest {
protected:
    EditorTest() {
        settings().zones = Presets::pad({zoneA, zoneB, zoneC});
        view = std::make_unique<ZoneEditorView>();
        view->resize(400, 200);
        view->onSelect = [this](int i) { selects.push_back(i); };
        view->onEdit = [this] { ++edits; };
        view->onCommit = [this] { ++commits; };
    }

    void mouse(QEvent::Type type, QPointF p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, p, view->mapToGlobal(p), button, held, mods);
        QApplication::sendEvent(view.get(), &e);
    }
    void press(QPointF p) { mouse(QEvent::MouseButtonPress, p); }
    void moveTo(QPointF p, bool shift = false) {
        mouse(QEvent::MouseMove, p, shift ? Qt::ShiftModifier : Qt::NoModifier);
    }
    void release(QPointF p) { mouse(QEvent::MouseButtonRelease, p); }
    void dragFromTo(QPointF from, QPointF to, bool shift = false) {
        press(from);
        moveTo(to, shift);
        release(to);
    }
    // True when the canvas took the key.
    bool key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, k, mods);
        QApplication::sendEvent(view.get(), &e);
        return e.isAccepted();
    }
    const Zone& zone(int i) { return settings().zones[i]; }

    std::unique_ptr<ZoneEditorView> view;
    std::vector<int> selects;
    int edits = 0;
    int commits = 0;
};

struct GrabCase {
    const char* name;
    QPointF at;
    Mode mode;
    int selected;
};
void PrintTo(const GrabCase& c, std::ostream* os) { *os << c.name; }

const GrabCase grabCases[] = {
    {"InsideMoves", {140, 60}, {Mode::move}, 0},
    {"LeftEdge8OutsideOverAnotherZone", {72, 60}, {Mode::resize, true, false, false, false}, 0},
    {"LeftEdge9OutsideSelectsThatZone", {71, 60}, {Mode::move}, 2},
    {"RightEdge8Outside", {200, 60}, {Mode::resize, false, true, false, false}, 0},
    {"RightEdge9OutsideIsEmptyCanvas", {201, 60}, {Mode::none}, 0},
    {"TopEdge", {140, 14}, {Mode::resize, false, false, true, false}, 0},
    {"BottomEdge9BelowIsEmptyCanvas", {140, 109}, {Mode::none}, 0},
    {"TopLeftCorner", {78, 18}, {Mode::resize, true, false, true, false}, 0},
    {"BottomRightCorner", {195, 104}, {Mode::resize, false, true, false, true}, 0},
};

class EditorGrab : public EditorTest, public ::testing::WithParamInterface<GrabCase> {};

TEST_P(EditorGrab, Press) {
    const GrabCase& c = GetParam();
    press(c.at);
    EXPECT_EQ(view->mode(), c.mode);
    EXPECT_EQ(view->selected(), c.selected);
    EXPECT_EQ(selects, c.selected == 0 ? std::vector<int>{} : std::vector<int>{c.selected});
}
INSTANTIATE_TEST_SUITE_P(Editor, EditorGrab, ::testing::ValuesIn(grabCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(EditorTest, ANarrowZoneGrabsOnlyTheNearerSideEdgeLeftOnATie) {
    settings().zones[0] = Zone{true, 20, 10, 3, 40};  // 12 points wide: (80, 20) to (92, 100)
    press({87, 60});
    EXPECT_EQ(view->mode(), (Mode{Mode::resize, false, true, false, false}));
    release({87, 60});
    press({86, 60});
    EXPECT_EQ(view->mode(), (Mode{Mode::resize, true, false, false, false}));
}

TEST_F(EditorTest, OverlappingZonesGiveTheSmallerOneAndEqualOnesTheLowerNumber) {
    settings().zones = Presets::pad({Zone{true, 0, 0, 100, 100}, Zone{true, 50, 50, 20, 20}, Zone{true, 50, 50, 20, 20},
                                     Zone{true, 50, 50, 20, 20}});
    view->setSelected(8);  // a disabled zone: no handles in the way
    press({240, 120});
    EXPECT_EQ(view->selected(), 1);
    release({240, 120});
    settings().zones[1].enabled = false;
    press({240, 120});
    EXPECT_EQ(view->selected(), 2);
    EXPECT_EQ(selects, (std::vector<int>{1, 2}));
}

TEST_F(EditorTest, EmptyCanvasKeepsTheSelectionAndLaterDragsDoNothing) {
    const auto before = settings().zones;
    dragFromTo({300, 180}, {100, 50});
    EXPECT_EQ(view->selected(), 0);
    EXPECT_EQ(settings().zones, before);
    EXPECT_EQ(edits, 0);
    EXPECT_EQ(commits, 0);
    EXPECT_TRUE(selects.empty());
}

struct DragCase {
    const char* name;
    double gridStep;
    QPointF from, to;
    bool shift;
    Zone result;  // zone 1 after the drag
};
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

const DragCase dragCases[] = {
    {"RightEdgeSnapsToGuide50", 5, {192, 60}, {196, 60}, false, {true, 20, 10, 30, 40}},
    {"ShiftFollowsThePointer", 5, {192, 60}, {196, 60}, true, {true, 20, 10, 29, 40}},
    {"ShiftStillRoundsToHundredths", 5, {192, 60}, {193.234, 60}, true, {true, 20, 10, 28.31, 40}},
    {"GridOffKeepsTheValue", 0, {192, 60}, {177.2, 60}, false, {true, 20, 10, 24.3, 40}},
    {"Grid5Takes12_4Down", 5, {80, 60}, {49.6, 60}, false, {true, 10, 10, 38, 40}},
    {"Grid5Takes12_5Up", 5, {80, 60}, {50, 60}, false, {true, 15, 10, 33, 40}},
    {"SnapsToAnotherZonesEdge", 0, {80, 60}, {44, 60}, false, {true, 10, 10, 38, 40}},
    {"MoveSnapsTheNearerEdge", 5, {140, 60}, {245.6, 60}, false, {true, 47, 10, 28, 40}},
    {"MoveStopsAtTheBorder", 5, {140, 60}, {540, 260}, false, {true, 72, 60, 28, 40}},
    {"MoveStopsAtTheTopLeftBorder", 5, {140, 60}, {-300, -300}, true, {true, 0, 0, 28, 40}},
    {"TopLeftCornerFollows", 5, {78, 18}, {86, 22}, true, {true, 22, 12, 26, 38}},
    {"LeftEdgePastTheRightStops2Short", 5, {80, 60}, {300, 60}, false, {true, 46, 10, 2, 40}},
    {"RightEdgePastTheLeftPushesIt", 5, {192, 60}, {40, 60}, true, {true, 8, 10, 2, 40}},
    {"BottomEdgeStopsAt100", 5, {140, 100}, {140, 300}, false, {true, 20, 10, 28, 90}},
    {"PushedLeftEdgeStopsAtTheBorder", 5, {192, 60}, {4, 60}, true, {true, 0, 10, 2, 40}},
    {"PushedTopEdgeStopsAtTheBorder", 5, {140, 100}, {140, 2}, true, {true, 20, 0, 28, 2}},
};

class EditorDrag : public EditorTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(EditorDrag, Result) {
    const DragCase& c = GetParam();
    settings().gridStep = c.gridStep;
    press(c.from);
    moveTo(c.to, c.shift);
    const Zone& z = zone(0);
    EXPECT_EQ(z.enabled, c.result.enabled);
    EXPECT_DOUBLE_EQ(z.x, c.result.x);
    EXPECT_DOUBLE_EQ(z.y, c.result.y);
    EXPECT_DOUBLE_EQ(z.w, c.result.w);
    EXPECT_DOUBLE_EQ(z.h, c.result.h);
    for (double v : {z.x, z.y, z.w, z.h, z.x + z.w, z.y + z.h}) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 100);
    }
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(commits, 0) << "nothing is committed before the mouse goes up";
    EXPECT_EQ(desktop->storage.writes, 0) << "the editor itself never saves";
    release(c.to);
    EXPECT_EQ(commits, 1);
}
INSTANTIATE_TEST_SUITE_P(Editor, EditorDrag, ::testing::ValuesIn(dragCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(EditorTest, EveryDragStepStartsFromWhereTheGestureBegan) {
    press({140, 60});
    moveTo({180, 60}, true);
    moveTo({144, 60}, true);
    EXPECT_EQ(zone(0), (Zone{true, 21, 10, 28, 40}));
    EXPECT_EQ(edits, 2);
}

TEST_F(EditorTest, AClickWithoutMovementCommitsOnce) {
    press({140, 60});
    release({140, 60});
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(edits, 0);
    EXPECT_EQ(zone(0), zoneA);
    release({140, 60});  // a stray release after the gesture
    EXPECT_EQ(commits, 1);
}

TEST_F(EditorTest, DeleteDisablesTheSelectedZoneAndKeepsItsPlace) {
    view->setSelected(1);
    EXPECT_TRUE(key(Qt::Key_Backspace));
    EXPECT_EQ(zone(1), (Zone{false, 0, 60, 10, 20}));
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(selects, std::vector<int>{1});
    view->setSelected(0);
    EXPECT_TRUE(key(Qt::Key_Delete));  // forward delete
    EXPECT_FALSE(zone(0).enabled);
    EXPECT_TRUE(zone(2).enabled) << "zone 3 keeps its own number";
    EXPECT_EQ(commits, 2);
}

TEST_F(EditorTest, DeleteOutOfRangeDoesNothingAndOtherKeysGoOn) {
    view->setSelected(9);
    const auto before = settings().zones;
    EXPECT_TRUE(key(Qt::Key_Delete));
    EXPECT_EQ(settings().zones, before);
    EXPECT_EQ(commits, 0);
    EXPECT_FALSE(key(Qt::Key_A)) << "handed on to the parent";
}

// Arrow keys on the selected zone: a grid step, or with Shift the size, always within the canvas.
struct ArrowCase {
    const char* name;
    double grid;
    Zone start;
    Qt::Key key;
    bool shift;
    Zone result;
};
void PrintTo(const ArrowCase& c, std::ostream* os) { *os << c.name; }

const ArrowCase arrowCases[] = {
    {"RightByTheGridStep", 5, zoneA, Qt::Key_Right, false, {true, 25, 10, 28, 40}},
    {"UpByTheGridStep", 2.5, zoneA, Qt::Key_Up, false, {true, 20, 7.5, 28, 40}},
    {"OnePercentWithoutGrid", 0, zoneA, Qt::Key_Left, false, {true, 19, 10, 28, 40}},
    {"StopsAtTheLeftBorder", 5, {true, 2, 10, 28, 40}, Qt::Key_Left, false, {true, 0, 10, 28, 40}},
    {"StopsAtTheBottomBorder", 5, {true, 20, 58, 28, 40}, Qt::Key_Down, false, {true, 20, 60, 28, 40}},
    {"ShiftRightWidens", 5, zoneA, Qt::Key_Right, true, {true, 20, 10, 33, 40}},
    {"ShiftUpShortens", 5, zoneA, Qt::Key_Up, true, {true, 20, 10, 28, 35}},
    {"ShiftLeftStopsAtTheMinimum", 5, {true, 20, 10, 4, 40}, Qt::Key_Left, true, {true, 20, 10, 2, 40}},
    {"ShiftDownStopsAtTheBorder", 5, {true, 20, 58, 28, 40}, Qt::Key_Down, true, {true, 20, 58, 28, 42}},
};

class EditorArrows : public EditorTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(EditorArrows, MoveOrResizeTheSelectedZone) {
    const ArrowCase& c = GetParam();
    settings().gridStep = c.grid;
    settings().zones[0] = c.start;
    view->setSelected(0);
    EXPECT_TRUE(key(c.key, c.shift ? Qt::ShiftModifier : Qt::NoModifier));
    EXPECT_EQ(zone(0), c.result);
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(commits, 1) << "each key press is saved and announced";
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorArrows, ::testing::ValuesIn(arrowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, ArrowsWithoutAnEnabledSelectionOrWithCtrlGoOn) {
    view->setSelected(5);  // a padding zone, switched off
    const auto before = settings().zones;
    EXPECT_FALSE(key(Qt::Key_Right));
    view->setSelected(0);
    EXPECT_FALSE(key(Qt::Key_Right, Qt::ControlModifier));
    EXPECT_EQ(settings().zones, before);
    EXPECT_EQ(commits, 0);
    EXPECT_EQ(view->focusPolicy(), Qt::StrongFocus) << "Tab reaches the canvas";
}

TEST_F(EditorTest, AnOutOfRangeSelectionDisablesDragging) {
    press({140, 60});  // selects and moves zone 1
    view->setSelected(9);
    moveTo({200, 60});
    EXPECT_EQ(zone(0), zoneA);
    EXPECT_EQ(edits, 0);
}

TEST_F(EditorTest, ACanvasWithoutSizeIgnoresDrags) {
    view->resize(0, 0);
    press({0, 0});
    moveTo({50, 50});
    EXPECT_EQ(zone(0), zoneA);
}

TEST_F(EditorTest, ARemovedZoneIsNoLongerDrawn) {
    const QPoint inB(20, 140);
    const QColor background = view->palette().color(QPalette::Base);
    QImage before = view->grab().toImage();
    EXPECT_NE(before.pixelColor(inB), background);
    EXPECT_EQ(before.pixelColor(QPoint(310, 170)), background);
    view->setSelected(1);
    key(Qt::Key_Backspace);
    QImage after = view->grab().toImage();
    EXPECT_EQ(after.pixelColor(inB), background);
}

}  // namespace
}  // namespace mavelorn
