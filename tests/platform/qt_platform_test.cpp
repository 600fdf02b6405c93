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

#include "platform/qt/qt_key_monitor.h"
#include "platform/qt/qt_main_queue.h"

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

struct KeyCase {
    std::string name;
    int key;
    Qt::KeyboardModifiers mods;
    std::optional<std::int64_t> code;
    std::uint64_t flags;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyConversion : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyConversion, MacKeyCodeAndFlags) {
    const KeyCase& c = GetParam();
    QKeyEvent e(QEvent::KeyPress, c.key, c.mods);
    const auto k = keyEventFrom(e);
    if (!c.code) {
        EXPECT_FALSE(k);
        return;
    }
    ASSERT_TRUE(k);
    EXPECT_EQ(k->keyCode, *c.code);
    EXPECT_EQ(k->modifierFlags, c.flags);
}

using namespace ModifierFlag;
INSTANTIATE_TEST_SUITE_P(Keys, KeyConversion,
                         ::testing::Values(KeyCase{"ShiftA", Qt::Key_A, Qt::ShiftModifier, 0, shift},
                                           KeyCase{"ShiftOneIsTheOneKey", Qt::Key_Exclam, Qt::ShiftModifier, 18, shift},
                                           KeyCase{"ControlOptionLeft", Qt::Key_Left,
                                                   Qt::ControlModifier | Qt::AltModifier, 123, control | option},
                                           KeyCase{"SuperIsCommand", Qt::Key_Space, Qt::MetaModifier, 49, command},
                                           KeyCase{"Escape", Qt::Key_Escape, Qt::NoModifier, 53, 0},
                                           KeyCase{"F5", Qt::Key_F5, Qt::NoModifier, 96, 0},
                                           KeyCase{"BackspaceIsDelete", Qt::Key_Backspace, Qt::NoModifier, 51, 0},
                                           KeyCase{"ShiftTab", Qt::Key_Backtab, Qt::ShiftModifier, 48, shift},
                                           KeyCase{"ModifierAlone", Qt::Key_Shift, Qt::ShiftModifier, std::nullopt, 0},
                                           KeyCase{"NoMacCode", Qt::Key_Home, Qt::NoModifier, std::nullopt, 0}),
                         [](const auto& info) { return info.param.name; });

TEST(KeyConversion, TheKeysOwnSymbolWinsOverTheShiftedOne) {
    // Shift+1 on a layout whose shifted 1 is not "!": the unshifted symbol tells the key.
    QKeyEvent e(QEvent::KeyPress, Qt::Key_QuoteDbl, Qt::ShiftModifier, 10, 0x22, 0x11);
    const auto k = keyEventFrom(e, [](std::uint32_t scan) -> std::optional<std::uint32_t> {
        if (scan == 10) return '1';
        return std::nullopt;
    });
    ASSERT_TRUE(k);
    EXPECT_EQ(k->keyCode, 18);
    EXPECT_EQ(k->modifierFlags, shift);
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
