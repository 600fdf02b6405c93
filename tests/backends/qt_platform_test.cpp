// SPDX-License-Identifier: MIT
// The real main queue, clock and local key monitor on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest/QTest>
#include <chrono>
#include <ctime>
#include <thread>

#include "backends/qt/qt_key_monitor.h"
#include "backends/qt/qt_main_queue.h"

namespace mavelorn::qt {
namespace {

// Runs the event loop until done() holds, at most five seconds.
bool spinUntil(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    QTimer bound;
    while (!done()) {
        if (t.elapsed() > 5000) return false;
        bound.start(50);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

TEST(QtMainQueue, RunsWorkInOrderOfDueTimeAndNeverEarly) {
    QtMainQueue q;
    std::vector<int> order;
    QElapsedTimer t;
    t.start();
    qint64 lateRanAt = -1;
    q.after(0.05, [&] {
        order.push_back(2);
        lateRanAt = t.elapsed();
    });
    q.async([&] { order.push_back(1); });
    q.after(-1, [&] { order.push_back(1); });  // a past time is now
    ASSERT_TRUE(spinUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<int>{1, 1, 2}));
    EXPECT_GE(lateRanAt, 50);
}

TEST(QtMainQueue, WorkFromAnotherThreadRunsOnTheMainThread) {
    QtMainQueue q;
    std::thread::id ranOn;
    std::thread other([&] { q.after(0, [&] { ranOn = std::this_thread::get_id(); }); });
    other.join();
    ASSERT_TRUE(spinUntil([&] { return ranOn != std::thread::id(); }));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(SystemClock, SecondsSince1970) {
    const double now = SystemClock().now();
    EXPECT_NEAR(now, double(std::time(nullptr)), 2.0);
}

// A press as Qt on X reports it: the scan code is the X keycode (the Linux input code plus 8).
struct KeyCase {
    std::string name;
    int key;
    Qt::KeyboardModifiers mods;
    std::uint32_t scan;                // 0: none given
    std::optional<std::int64_t> code;  // absent: a press of a key without stored code
    std::uint64_t flags;
    bool modifierAlone = false;  // no event at all
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyConversion : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyConversion, StoredCodeAndFlags) {
    const KeyCase& c = GetParam();
    QKeyEvent e(QEvent::KeyPress, c.key, c.mods, c.scan, 0, 0);
    const auto k = keyEventFrom(e);
    if (c.modifierAlone) {
        EXPECT_FALSE(k);
        return;
    }
    ASSERT_TRUE(k);
    EXPECT_EQ(k->keyCode, c.code);
    EXPECT_EQ(k->modifierFlags, c.flags);
}

using namespace ModifierFlag;
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyConversion,
    ::testing::Values(KeyCase{"ShiftA", Qt::Key_A, Qt::ShiftModifier, 38, 0, shift},
                      KeyCase{"ShiftOneIsTheOneKey", Qt::Key_Exclam, Qt::ShiftModifier, 10, 18, shift},
                      KeyCase{"TheOneKeyTypingAmpersand", Qt::Key_Ampersand, Qt::NoModifier, 10, 18, 0},
                      KeyCase{"ControlAltLeft", Qt::Key_Left, Qt::ControlModifier | Qt::AltModifier, 113, 123,
                              control | option},
                      KeyCase{"SuperIsCommand", Qt::Key_Space, Qt::MetaModifier, 65, 49, command},
                      KeyCase{"Escape", Qt::Key_Escape, Qt::NoModifier, 9, 53, 0},
                      KeyCase{"F5", Qt::Key_F5, Qt::NoModifier, 71, 96, 0},
                      KeyCase{"F20", Qt::Key_F20, Qt::NoModifier, 198, 90, 0},
                      KeyCase{"Backspace", Qt::Key_Backspace, Qt::NoModifier, 22, 51, 0},
                      KeyCase{"ShiftTab", Qt::Key_Backtab, Qt::ShiftModifier, 23, 48, shift},
                      KeyCase{"ForwardDelete", Qt::Key_Delete, Qt::NoModifier, 119, 117, 0},
                      KeyCase{"Home", Qt::Key_Home, Qt::NoModifier, 110, 115, 0},
                      KeyCase{"KeypadOneWithoutNumLock", Qt::Key_End, Qt::KeypadModifier, 87, 83, numericPad},
                      KeyCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, 104, 76, numericPad},
                      KeyCase{"Print", Qt::Key_Print, Qt::NoModifier, 107, 256 + 99, 0},
                      KeyCase{"KeyOutsideTheTable", Qt::Key_Calculator, Qt::NoModifier, 148, std::nullopt, 0},
                      KeyCase{"WithoutScanCodeByItsSymbol", Qt::Key_A, Qt::ShiftModifier, 0, 0, shift},
                      KeyCase{"WithoutScanCodeANamedKeyIsUnknown", Qt::Key_Home, Qt::NoModifier, 0, std::nullopt, 0},
                      KeyCase{"ModifierAlone", Qt::Key_Shift, Qt::ShiftModifier, 50, std::nullopt, 0, true}),
    [](const auto& info) { return info.param.name; });

TEST(KeyConversion, TheResolverNamesThePhysicalKey) {
    // A server whose keycodes are not the input codes plus 8: the backend's answer decides.
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Exclam, Qt::ShiftModifier, 18, 0x21, 0x1);
    const auto k = keyEventFrom(e, [](std::uint32_t scan) -> std::optional<std::int64_t> {
        if (scan == 18) return 18;
        return std::nullopt;
    });
    ASSERT_TRUE(k);
    EXPECT_EQ(k->keyCode, 18);
    EXPECT_EQ(k->modifierFlags, shift);
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38, 'a', 0);
    EXPECT_EQ(keyEventFrom(other, [](std::uint32_t) { return std::optional<std::int64_t>(); })->keyCode, std::nullopt);
}

// A window with a text field inside a container, to see where presses go.
class KeyMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        field = new QLineEdit;
        layout->addWidget(field);
        window.show();
        window.activateWindow();
        field->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_TRUE(spinUntil([&] { return field->hasFocus(); }));
    }
    QWidget window;
    QLineEdit* field = nullptr;
    QtKeyMonitor monitor;
};

TEST_F(KeyMonitorTest, SwallowedPressesNeverReachTheWidget) {
    std::vector<KeyEvent> seen;
    ASSERT_TRUE(monitor.add(1, [&](const KeyEvent& e) {
        seen.push_back(e);
        return false;
    }));
    QTest::keyClick(field, Qt::Key_A, Qt::ShiftModifier);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].keyCode, 0);
    EXPECT_EQ(seen[0].modifierFlags, ModifierFlag::shift);
    EXPECT_EQ(field->text(), "");
    // Removed: presses reach the field again, and no handler runs.
    monitor.remove(1);
    QTest::keyClick(field, Qt::Key_B);
    EXPECT_EQ(field->text(), "b");
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(KeyMonitorTest, TheFocusedWidgetHoldsTheKeyboardWhileAHandlerIsInstalled) {
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    monitor.add(1, [](const KeyEvent&) { return true; });
    monitor.add(2, [](const KeyEvent&) { return true; });
    EXPECT_EQ(QWidget::keyboardGrabber(), field);
    monitor.remove(1);
    EXPECT_EQ(QWidget::keyboardGrabber(), field) << "one handler is left";
    monitor.remove(2);
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
}

TEST_F(KeyMonitorTest, PressesLetThroughAreSeenOnceAndArrive) {
    int calls = 0;
    ASSERT_TRUE(monitor.add(1, [&](const KeyEvent&) {
        ++calls;
        return true;
    }));
    QTest::keyClick(field, Qt::Key_C);
    QTest::keyClick(field, Qt::Key_C);
    // A key the field ignores travels on to its parents: still one call per press.
    QTest::keyClick(field, Qt::Key_F5);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(field->text(), "cc");
}

TEST_F(KeyMonitorTest, FirstHandlerThatSwallowsEndsTheChain) {
    std::vector<int> order;
    monitor.add(1, [&](const KeyEvent&) {
        order.push_back(1);
        return false;
    });
    monitor.add(2, [&](const KeyEvent&) {
        order.push_back(2);
        return true;
    });
    QTest::keyClick(field, Qt::Key_D);
    EXPECT_EQ(order, std::vector<int>{1});
}

}  // namespace
}  // namespace mavelorn::qt
