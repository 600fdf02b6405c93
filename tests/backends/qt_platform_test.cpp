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
    std::uint32_t scan;           // 0: none given
    std::optional<KeyCode> code;  // absent: a key the table does not have
    Modifiers expectedMods;
    bool modifierAlone = false;  // no press at all
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyConversion : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyConversion, PhysicalKeyAndModifiers) {
    const KeyCase& c = GetParam();
    QKeyEvent e(QEvent::KeyPress, c.key, c.mods, c.scan, 0, 0);
    const auto k = keyPressFrom(e);
    if (c.modifierAlone) {
        EXPECT_FALSE(k);
        return;
    }
    ASSERT_TRUE(k);
    EXPECT_EQ(k->key, c.code);
    EXPECT_EQ(k->mods, c.expectedMods);
}

constexpr Modifiers none, shift = Modifier::shift;
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyConversion,
    ::testing::Values(KeyCase{"ShiftA", Qt::Key_A, Qt::ShiftModifier, 38, 30, shift},
                      KeyCase{"ShiftOneIsTheOneKey", Qt::Key_Exclam, Qt::ShiftModifier, 10, 2, shift},
                      KeyCase{"TheOneKeyTypingAmpersand", Qt::Key_Ampersand, Qt::NoModifier, 10, 2, none},
                      KeyCase{"ControlAltLeft", Qt::Key_Left, Qt::ControlModifier | Qt::AltModifier, 113, 105,
                              Modifier::ctrl | Modifier::alt},
                      KeyCase{"MetaIsSuper", Qt::Key_Space, Qt::MetaModifier, 65, 57, Modifier::super},
                      KeyCase{"Escape", Qt::Key_Escape, Qt::NoModifier, 9, 1, none},
                      KeyCase{"F5", Qt::Key_F5, Qt::NoModifier, 71, 63, none},
                      KeyCase{"F20", Qt::Key_F20, Qt::NoModifier, 198, 190, none},
                      KeyCase{"Backspace", Qt::Key_Backspace, Qt::NoModifier, 22, 14, none},
                      KeyCase{"ShiftTab", Qt::Key_Backtab, Qt::ShiftModifier, 23, 15, shift},
                      KeyCase{"Delete", Qt::Key_Delete, Qt::NoModifier, 119, 111, none},
                      KeyCase{"Home", Qt::Key_Home, Qt::NoModifier, 110, 102, none},
                      // The keypad is a key of its own, never a modifier.
                      KeyCase{"KeypadOneWithoutNumLock", Qt::Key_End, Qt::KeypadModifier, 87, 79, none},
                      KeyCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, 104, 96, none},
                      KeyCase{"Print", Qt::Key_Print, Qt::NoModifier, 107, 99, none},
                      KeyCase{"KeyOutsideTheTable", Qt::Key_Calculator, Qt::NoModifier, 148, std::nullopt, none},
                      KeyCase{"WithoutScanCodeByItsSymbol", Qt::Key_A, Qt::ShiftModifier, 0, 30, shift},
                      KeyCase{"WithoutScanCodeANamedKeyIsUnknown", Qt::Key_Home, Qt::NoModifier, 0, std::nullopt, none},
                      KeyCase{"ModifierAlone", Qt::Key_Shift, Qt::ShiftModifier, 50, std::nullopt, none, true}),
    [](const auto& info) { return info.param.name; });

TEST(KeyConversion, TheResolverNamesThePhysicalKey) {
    // A server whose keycodes are not the input codes plus 8: the backend's answer decides.
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Exclam, Qt::ShiftModifier, 18, 0x21, 0x1);
    const auto k = keyPressFrom(e, [](std::uint32_t scan) -> std::optional<KeyCode> {
        if (scan == 18) return 2;  // the key 1, where input code plus 8 would be the key 9
        return std::nullopt;
    });
    ASSERT_TRUE(k);
    EXPECT_EQ(k->key, 2);
    EXPECT_EQ(k->mods, shift);
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38, 'a', 0);
    EXPECT_EQ(keyPressFrom(other, [](std::uint32_t) { return std::optional<KeyCode>(); })->key, std::nullopt);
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
    std::vector<KeyPress> seen;
    const auto token = monitor.watch([&](const KeyPress& k) {
        seen.push_back(k);
        return false;
    });
    ASSERT_TRUE(token);
    QTest::keyClick(field, Qt::Key_A, Qt::ShiftModifier);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].key, 30);
    EXPECT_EQ(seen[0].mods, Modifier::shift);
    EXPECT_EQ(field->text(), "");
    // Unwatched: presses reach the field again, and no handler runs.
    monitor.unwatch(*token);
    QTest::keyClick(field, Qt::Key_B);
    EXPECT_EQ(field->text(), "b");
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(KeyMonitorTest, TheFocusedWidgetHoldsTheKeyboardWhileAHandlerIsInstalled) {
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    const auto first = monitor.watch([](const KeyPress&) { return true; });
    const auto second = monitor.watch([](const KeyPress&) { return true; });
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(QWidget::keyboardGrabber(), field);
    monitor.unwatch(*first);
    EXPECT_EQ(QWidget::keyboardGrabber(), field) << "one handler is left";
    monitor.unwatch(*second);
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
}

TEST_F(KeyMonitorTest, PressesLetThroughAreSeenOnceAndArrive) {
    int calls = 0;
    ASSERT_TRUE(monitor.watch([&](const KeyPress&) {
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

// The X server keeps Ctrl+Alt with Num Plus: the press never comes, only the release, with the
// modifiers still held. That release is told; those of presses that came are not.
TEST_F(KeyMonitorTest, AReleaseWhosePressNeverCameIsTold) {
    std::vector<KeyPress> seen;
    ASSERT_TRUE(monitor.watch([&](const KeyPress& k) {
        seen.push_back(k);
        return false;
    }));
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);  // press and release
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].pressUnseen);
    const auto ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, ctrlAlt, 78 + 8, 0, 0);  // KEY_KPPLUS
    QApplication::sendEvent(field, &release);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[1].pressUnseen);
    EXPECT_EQ(seen[1].key, 78);
    EXPECT_EQ(seen[1].mods, Modifier::ctrl | Modifier::alt);
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_unknown, ctrlAlt, 78 + 8, 0, 0, QString(), true);
    QApplication::sendEvent(field, &repeat);
    EXPECT_EQ(seen.size(), 2u) << "a repeat's release tells nothing";
}

TEST_F(KeyMonitorTest, FirstHandlerThatSwallowsEndsTheChain) {
    std::vector<int> order;
    ASSERT_TRUE(monitor.watch([&](const KeyPress&) {
        order.push_back(1);
        return false;
    }));
    ASSERT_TRUE(monitor.watch([&](const KeyPress&) {
        order.push_back(2);
        return true;
    }));
    QTest::keyClick(field, Qt::Key_D);
    EXPECT_EQ(order, std::vector<int>{1});
}

}  // namespace
}  // namespace mavelorn::qt
