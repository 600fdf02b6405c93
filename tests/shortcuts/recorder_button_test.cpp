// SPDX-License-Identifier: MIT
// The shortcut recorder: what a key press while recording stores, refuses and shows, and when.
#include <gtest/gtest.h>

#include <memory>

#include "model/store.h"
#include "shortcuts/recorder_button.h"
#include "support/sim_fixture.h"

namespace mavelorn {
namespace {

using test::SimTest;

constexpr std::uint64_t ctrlOpt = ModifierFlag::control | ModifierFlag::option;

class RecorderTest : public SimTest {
protected:
    RecorderTest() {
        desktop->notifications.observe(settingsChangedNotification, [this] { ++notices; });
        button = std::make_unique<RecorderButton>();
        button->onChange = [this] { ++changes; };
    }

    void record(ActionID action) {
        button->configure(action);
        button->click();
        ASSERT_TRUE(button->recording());
    }
    // True when the key reached the window.
    bool press(std::optional<std::int64_t> keyCode, std::uint64_t flags = 0) {
        return desktop->eventMonitors.pressKey(KeyEvent{keyCode, flags});
    }
    std::string title() const { return button->text().toStdString(); }

    int notices = 0;
    int changes = 0;
    std::unique_ptr<RecorderButton> button;
};

TEST_F(RecorderTest, ShowsTheStoredShortcutAndNoneWithout) {
    button->configure(ActionID::maximize);
    EXPECT_EQ(title(), "Ctrl+Alt+Return");
    store().setBinding(std::nullopt, ActionID::maximize);
    button->refresh();
    EXPECT_EQ(title(), "None");
}

struct KeyCase {
    const char* name;
    ActionID action;
    std::optional<std::int64_t> keyCode;  // absent: a key without stored code
    std::uint64_t flags;
    std::optional<Binding> stored;  // absent: refused, nothing stored
    const char* title;              // right after the press
    int beeps;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

const KeyCase keyCases[] = {
    {"BareF5", ActionID::center, 96, 0, std::nullopt, "Add Ctrl, Alt or Super", 1},
    {"CapsLockIsNoModifier", ActionID::center, 96, ModifierFlag::capsLock, std::nullopt, "Add Ctrl, Alt or Super", 1},
    {"BareDelete", ActionID::center, 51, 0, std::nullopt, "Add Ctrl, Alt or Super", 1},
    {"ShiftAIsEnough", ActionID::center, 0, ModifierFlag::shift, Binding{0, 512}, "Shift+A", 0},
    {"InUseByLeftHalf", ActionID::topHalf, 123, ctrlOpt, std::nullopt, "In use: Left half", 0},
    {"InUseByDisabledZone", ActionID::center, 25, ctrlOpt, std::nullopt, "In use: Snap to Zone 9", 0},
    {"SameKeyOtherModifiers", ActionID::topHalf, 123, ctrlOpt | ModifierFlag::shift, Binding{123, 6656},
     "Ctrl+Alt+Shift+Left", 0},
    {"ItsOwnShortcutAgain", ActionID::leftHalf, 123, ctrlOpt, Binding{123, 6144}, "Ctrl+Alt+Left", 0},
    {"BackspaceWithModifier", ActionID::center, 51, ModifierFlag::command, Binding{51, 256}, "Super+Backspace", 0},
    {"KeypadOne", ActionID::center, 83, ctrlOpt, Binding{83, 6144}, "Ctrl+Alt+Num 1", 0},
    {"Home", ActionID::center, 115, ModifierFlag::command, Binding{115, 256}, "Super+Home", 0},
    {"KeyWithoutCode", ActionID::center, std::nullopt, ctrlOpt, std::nullopt, "This key can't be used", 1},
};

class RecorderKeys : public RecorderTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(RecorderKeys, PressWhileRecording) {
    const KeyCase& c = GetParam();
    const auto before = store().binding(c.action);
    record(c.action);
    EXPECT_FALSE(press(c.keyCode, c.flags)) << "a key while recording never reaches the window";
    EXPECT_EQ(title(), c.title);
    EXPECT_EQ(beeps(), c.beeps);
    if (c.stored) {
        EXPECT_EQ(store().binding(c.action), c.stored);
        EXPECT_FALSE(button->recording());
        EXPECT_EQ(desktop->eventMonitors.localKeyMonitorCount(), 0u);
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(notices, 1);
    } else {
        EXPECT_EQ(store().binding(c.action), before);
        EXPECT_TRUE(button->recording());
        EXPECT_EQ(changes, 0);
        EXPECT_EQ(notices, 0);
    }
}
INSTANTIATE_TEST_SUITE_P(Recorder, RecorderKeys, ::testing::ValuesIn(keyCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(RecorderTest, RefusalShowsForOnePointThreeSecondsThenRecordsTheNextKey) {
    record(ActionID::center);
    EXPECT_EQ(title(), "Press keys...");
    press(96);
    desktop->advance(1.29);
    EXPECT_EQ(title(), "Add Ctrl, Alt or Super");
    desktop->advance(0.02);
    EXPECT_EQ(title(), "Press keys...");
    press(96, ctrlOpt);
    EXPECT_EQ(store().binding(ActionID::center), (Binding{96, 6144}));
    EXPECT_EQ(title(), "Ctrl+Alt+F5");
}

TEST_F(RecorderTest, ACombinationAnotherProgramHoldsIsRefusedAsTaken) {
    desktop->hotKeys.taken = {{96, 6144}, {36, 6144}};
    record(ActionID::center);
    EXPECT_FALSE(press(96, ctrlOpt));
    EXPECT_EQ(title(), "Taken by another program");
    EXPECT_EQ(beeps(), 0);
    EXPECT_EQ(store().binding(ActionID::center), (Binding{8, 6144}));
    EXPECT_EQ(notices, 0);
    desktop->advance(1.3);
    EXPECT_EQ(title(), "Press keys...");
    press(96, ctrlOpt | ModifierFlag::shift);  // free
    EXPECT_EQ(store().binding(ActionID::center), (Binding{96, 6656}));

    // The action's own combination is the program's to keep, whoever holds it now.
    record(ActionID::maximize);
    press(36, ctrlOpt);
    EXPECT_FALSE(button->recording());
    EXPECT_EQ(title(), "Ctrl+Alt+Return");
}

TEST_F(RecorderTest, InUseMessageGoesBackToPressKeys) {
    record(ActionID::topHalf);
    press(123, ctrlOpt);
    EXPECT_EQ(title(), "In use: Left half");
    desktop->advance(1.3);
    EXPECT_EQ(title(), "Press keys...");
    EXPECT_TRUE(button->recording());
}

TEST_F(RecorderTest, EscapeEvenWithCommandCancelsAndIsNeverRecorded) {
    record(ActionID::maximize);
    EXPECT_FALSE(press(53, ModifierFlag::command));
    EXPECT_FALSE(button->recording());
    EXPECT_EQ(store().binding(ActionID::maximize), (Binding{36, 6144}));
    EXPECT_EQ(title(), "Ctrl+Alt+Return");
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(desktop->defaults.writes, 0);
}

TEST_F(RecorderTest, EscapeDuringARefusalShowsTheShortcutAndThePendingResetStaysAway) {
    record(ActionID::maximize);
    press(96);
    desktop->advance(0.5);
    press(53);
    EXPECT_EQ(title(), "Ctrl+Alt+Return");
    desktop->advance(2);
    EXPECT_EQ(title(), "Ctrl+Alt+Return");
}

TEST_F(RecorderTest, AStoredShortcutIsSavedAndAnnouncedOnce) {
    record(ActionID::center);
    press(8, ModifierFlag::control | ModifierFlag::command);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(desktop->defaults.keyWrites[store().key], 1);
    Store::resetShared();  // what was written reads back
    EXPECT_EQ(store().binding(ActionID::center), (Binding{8, 4096 | 256}));
}

TEST_F(RecorderTest, KeysReachTheWindowAgainOnceRecordingEnds) {
    EXPECT_TRUE(press(0, ModifierFlag::shift)) << "idle: no monitor";
    record(ActionID::center);
    EXPECT_FALSE(press(0));
    button->click();  // a second click ends the recording
    EXPECT_FALSE(button->recording());
    EXPECT_EQ(title(), "Ctrl+Alt+C");
    EXPECT_TRUE(press(0, ModifierFlag::shift));
    EXPECT_EQ(store().binding(ActionID::center), (Binding{8, 6144}));
}

TEST_F(RecorderTest, ConfigureEndsARecordingAndShowsTheNewAction) {
    record(ActionID::zone1);
    button->configure(ActionID::zone2);
    EXPECT_FALSE(button->recording());
    EXPECT_EQ(desktop->eventMonitors.localKeyMonitorCount(), 0u);
    EXPECT_EQ(title(), "Ctrl+Alt+2");
    EXPECT_EQ(button->actionID(), ActionID::zone2);
}

TEST_F(RecorderTest, RefreshLeavesARecordingAlone) {
    record(ActionID::zone1);
    button->refresh();
    EXPECT_EQ(title(), "Press keys...");
}

TEST_F(RecorderTest, AButtonGoneWhileRecordingTakesItsMonitorAlong) {
    record(ActionID::zone1);
    press(96);  // a reset is pending
    button.reset();
    EXPECT_EQ(desktop->eventMonitors.localKeyMonitorCount(), 0u);
    EXPECT_TRUE(press(0, ModifierFlag::shift));
    desktop->advance(2);  // the pending reset finds no button
}

}  // namespace
}  // namespace mavelorn
