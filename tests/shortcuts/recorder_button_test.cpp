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

constexpr Modifiers ctrlAlt = Modifier::ctrl | Modifier::alt;
constexpr Modifiers shift = Modifier::shift, super = Modifier::super;
// Linux input codes of the keys pressed below.
constexpr KeyCode f5 = 63, backspace = 14, keyA = 30, left = 105, nine = 10, numOne = 79, home = 102, keyC = 46,
                  enter = 28, escape = 1;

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
    bool press(std::optional<KeyCode> key, Modifiers mods = {}) { return desktop->ownKeys.press(KeyPress{key, mods}); }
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
    std::optional<KeyCode> key;  // absent: a key the table does not have
    Modifiers mods;
    std::optional<Shortcut> stored;  // absent: refused, nothing stored
    const char* title;               // right after the press
    int beeps;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

const KeyCase keyCases[] = {
    {"BareF5", ActionID::center, f5, {}, std::nullopt, "Add Ctrl, Alt or Super", 1},
    {"BareBackspace", ActionID::center, backspace, {}, std::nullopt, "Add Ctrl, Alt or Super", 1},
    {"ShiftAIsEnough", ActionID::center, keyA, shift, Shortcut{keyA, shift}, "Shift+A", 0},
    {"InUseByLeftHalf", ActionID::topHalf, left, ctrlAlt, std::nullopt, "In use: Left half", 0},
    {"InUseByDisabledZone", ActionID::center, nine, ctrlAlt, std::nullopt, "In use: Snap to zone 9", 0},
    {"SameKeyOtherModifiers", ActionID::topHalf, left, ctrlAlt | shift, Shortcut{left, ctrlAlt | shift},
     "Ctrl+Alt+Shift+Left", 0},
    {"ItsOwnShortcutAgain", ActionID::leftHalf, left, ctrlAlt, Shortcut{left, ctrlAlt}, "Ctrl+Alt+Left", 0},
    {"BackspaceWithModifier", ActionID::center, backspace, super, Shortcut{backspace, super}, "Super+Backspace", 0},
    {"KeypadOne", ActionID::center, numOne, ctrlAlt, Shortcut{numOne, ctrlAlt}, "Ctrl+Alt+Num 1", 0},
    {"Home", ActionID::center, home, super, Shortcut{home, super}, "Super+Home", 0},
    {"KeyOfNoTable", ActionID::center, std::nullopt, ctrlAlt, std::nullopt, "This key can't be used", 1},
};

class RecorderKeys : public RecorderTest, public ::testing::WithParamInterface<KeyCase> {};

// The X server keeps some combinations (Ctrl+Alt with Num Plus changes the video mode): only their
// release arrives. The recorder says so at once instead of waiting; the release of the key that
// started the recording (Return, Space) is no such combination.
TEST_F(RecorderTest, ACombinationWhosePressNeverCameIsRefusedWithAMessage) {
    constexpr KeyCode numPlus = 78, ret = 28;
    record(ActionID::center);
    EXPECT_TRUE(desktop->ownKeys.press(KeyPress{ret, {}, true})) << "the start's own key goes on";
    EXPECT_EQ(title(), "Press keys...");
    EXPECT_EQ(beeps(), 0);
    EXPECT_FALSE(desktop->ownKeys.press(KeyPress{numPlus, ctrlAlt, true}));
    EXPECT_EQ(title(), "Kept by the system");
    EXPECT_EQ(beeps(), 1);
    EXPECT_TRUE(button->recording());
    EXPECT_EQ(store().binding(ActionID::center), ActionID(ActionID::center).factoryShortcut());
    desktop->advance(RecorderButton::flashSeconds);
    EXPECT_EQ(title(), "Press keys...");
}

TEST_P(RecorderKeys, PressWhileRecording) {
    const KeyCase& c = GetParam();
    const auto before = store().binding(c.action);
    record(c.action);
    EXPECT_FALSE(press(c.key, c.mods)) << "a key while recording never reaches the window";
    EXPECT_EQ(title(), c.title);
    EXPECT_EQ(beeps(), c.beeps);
    if (c.stored) {
        EXPECT_EQ(store().binding(c.action), c.stored);
        EXPECT_FALSE(button->recording());
        EXPECT_EQ(desktop->ownKeys.watchers(), 0u);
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
    press(f5);
    desktop->advance(1.29);
    EXPECT_EQ(title(), "Add Ctrl, Alt or Super");
    desktop->advance(0.02);
    EXPECT_EQ(title(), "Press keys...");
    press(f5, ctrlAlt);
    EXPECT_EQ(store().binding(ActionID::center), (Shortcut{f5, ctrlAlt}));
    EXPECT_EQ(title(), "Ctrl+Alt+F5");
}

TEST_F(RecorderTest, ACombinationAnotherProgramHoldsIsRefusedAsTaken) {
    desktop->hotKeys.taken = {{f5, ctrlAlt}, {enter, ctrlAlt}};
    record(ActionID::center);
    EXPECT_FALSE(press(f5, ctrlAlt));
    EXPECT_EQ(title(), "Taken by another program");
    EXPECT_EQ(beeps(), 0);
    EXPECT_EQ(store().binding(ActionID::center), (Shortcut{keyC, ctrlAlt}));
    EXPECT_EQ(notices, 0);
    desktop->advance(1.3);
    EXPECT_EQ(title(), "Press keys...");
    press(f5, ctrlAlt | shift);  // free
    EXPECT_EQ(store().binding(ActionID::center), (Shortcut{f5, ctrlAlt | shift}));

    // The action's own combination is the program's to keep, whoever holds it now.
    record(ActionID::maximize);
    press(enter, ctrlAlt);
    EXPECT_FALSE(button->recording());
    EXPECT_EQ(title(), "Ctrl+Alt+Return");
}

TEST_F(RecorderTest, InUseMessageGoesBackToPressKeys) {
    record(ActionID::topHalf);
    press(left, ctrlAlt);
    EXPECT_EQ(title(), "In use: Left half");
    desktop->advance(1.3);
    EXPECT_EQ(title(), "Press keys...");
    EXPECT_TRUE(button->recording());
}

TEST_F(RecorderTest, EscapeEvenWithSuperCancelsAndIsNeverRecorded) {
    record(ActionID::maximize);
    EXPECT_FALSE(press(escape, super));
    EXPECT_FALSE(button->recording());
    EXPECT_EQ(store().binding(ActionID::maximize), (Shortcut{enter, ctrlAlt}));
    EXPECT_EQ(title(), "Ctrl+Alt+Return");
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(desktop->storage.writes, 0);
}

TEST_F(RecorderTest, EscapeDuringARefusalShowsTheShortcutAndThePendingResetStaysAway) {
    record(ActionID::maximize);
    press(f5);
    desktop->advance(0.5);
    press(escape);
    EXPECT_EQ(title(), "Ctrl+Alt+Return");
    desktop->advance(2);
    EXPECT_EQ(title(), "Ctrl+Alt+Return");
}

TEST_F(RecorderTest, AStoredShortcutIsSavedAndAnnouncedOnce) {
    record(ActionID::center);
    press(keyC, Modifier::ctrl | super);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(desktop->storage.keyWrites[store().key], 1);
    Store::resetShared();  // what was written reads back
    EXPECT_EQ(store().binding(ActionID::center), (Shortcut{keyC, Modifier::ctrl | super}));
}

TEST_F(RecorderTest, KeysReachTheWindowAgainOnceRecordingEnds) {
    EXPECT_TRUE(press(keyA, shift)) << "idle: nobody listens";
    record(ActionID::center);
    EXPECT_FALSE(press(keyA));
    button->click();  // a second click ends the recording
    EXPECT_FALSE(button->recording());
    EXPECT_EQ(title(), "Ctrl+Alt+C");
    EXPECT_TRUE(press(keyA, shift));
    EXPECT_EQ(store().binding(ActionID::center), (Shortcut{keyC, ctrlAlt}));
}

TEST_F(RecorderTest, ConfigureEndsARecordingAndShowsTheNewAction) {
    record(ActionID::zone1);
    button->configure(ActionID::zone2);
    EXPECT_FALSE(button->recording());
    EXPECT_EQ(desktop->ownKeys.watchers(), 0u);
    EXPECT_EQ(title(), "Ctrl+Alt+2");
    EXPECT_EQ(button->actionID(), ActionID::zone2);
}

TEST_F(RecorderTest, RefreshLeavesARecordingAlone) {
    record(ActionID::zone1);
    button->refresh();
    EXPECT_EQ(title(), "Press keys...");
}

TEST_F(RecorderTest, AButtonGoneWhileRecordingStopsListening) {
    record(ActionID::zone1);
    press(f5);  // a reset is pending
    button.reset();
    EXPECT_EQ(desktop->ownKeys.watchers(), 0u);
    EXPECT_TRUE(press(keyA, shift));
    desktop->advance(2);  // the pending reset finds no button
}

}  // namespace
}  // namespace mavelorn
