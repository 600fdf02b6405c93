// SPDX-License-Identifier: MIT
// Keys on a real desktop under the layouts people use: shortcuts recorded and pressed on physical
// keys through XTEST with setxkbmap us, fr, de and dvorak, shortcuts that stay on their keys when
// the layout changes, and the recorder hearing the program's own and another client's combinations.
#include <QApplication>
#include <QGuiApplication>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include "base/keys.h"
#include "hot_keys_fixture.h"
#include "placement/window_access.h"
#include "shortcuts/key_names.h"
#include "shortcuts/recorder_button.h"
#include "support/process.h"

namespace mavelorn::desktop {
namespace {

const std::vector<std::uint32_t> ctrlAlt = {Keysym::control, Keysym::alt};
const std::vector<std::uint32_t> ctrlSuper = {Keysym::control, Keysym::super};
constexpr Modifiers ctrlSuperMods = Modifier::ctrl | Modifier::super;

// The keycode of a physical key on the test server, whose keycodes are evdev's.
xcb_keycode_t keyAt(const char* xkbName) {
    const Key* k = Keys::byXkbName(xkbName);
    EXPECT_NE(k, nullptr) << xkbName;
    return k ? static_cast<xcb_keycode_t>(k->code + 8) : 0;
}

class KeyboardOnDesktop : public HotKeysOnDesktop {
protected:
    void SetUp() override {
        HotKeysOnDesktop::SetUp();
        // As the program does: every change of the settings registers the hot keys again.
        observer_ = services().notifications->observe(settingsChangedNotification, [this] { hotKeys->registerAll(); });
        hotKeys->registerAll();
    }
    void TearDown() override {
        recorderWindow_.reset();
        services().notifications->remove(observer_);
        if (layoutChanged_)
            setxkbmap({"-keycodes", "evdev+aliases(qwerty)", "-layout", "us", "-variant", "", "-option", ""});
        HotKeysOnDesktop::TearDown();
    }

    // Runs setxkbmap and waits until the program has read the new keyboard.
    void setxkbmap(const std::vector<std::string>& args) {
        const auto seen = parts().hotKeys->keyboard().changesSeen();
        std::vector<std::string> argv = {"setxkbmap"};
        argv.insert(argv.end(), args.begin(), args.end());
        Process::Options o;
        o.env = desktop().env();
        auto p = Process::start(argv, o);
        ASSERT_TRUE(p);
        ASSERT_EQ(p->wait(30), 0) << "setxkbmap failed";
        layoutChanged_ = true;
        ASSERT_TRUE(waitFor([&] { return parts().hotKeys->keyboard().changesSeen() > seen; }))
            << "the program never heard of the new keyboard";
    }

    // Qt sends its requests (a release of the keyboard among them) when it goes back to
    // waiting; a round trip on its connection has the server carry them out before a press.
    static void qtSync() {
        xcb_connection_t* c = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }

    // Holds the modifiers, taps the key at keycode, lets go; after what the program asked of
    // the server.
    void press(const std::vector<std::uint32_t>& modifiers, xcb_keycode_t keycode) {
        qtSync();
        for (auto m : modifiers) x().keyDown(m);
        x().tapKeycode(keycode);
        for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) x().keyUp(*it);
    }

    // A window with a recorder for action, active, and the recorder clicked as a user clicks it.
    RecorderButton& startRecording(ActionID action) {
        recorderWindow_ = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(recorderWindow_.get());
        recorder_ = new RecorderButton;
        recorder_->configure(action);
        layout->addWidget(recorder_);
        recorderWindow_->resize(300, 80);
        recorderWindow_->show();
        EXPECT_TRUE(
            waitFor([&] { return recorderWindow_->isVisible() && recorderWindow_->windowHandle()->isExposed(); }));
        x().activate(static_cast<xcb_window_t>(recorderWindow_->winId()));
        EXPECT_TRUE(waitFor([&] { return recorderWindow_->isActiveWindow(); }))
            << "the recorder's window is not active";
        const QPoint at = recorder_->mapToGlobal(recorder_->rect().center());
        x().pointerTo(at.x(), at.y());
        x().button(1, true);
        x().button(1, false);
        EXPECT_TRUE(waitFor([&] { return recorder_->recording(); })) << "the click did not start a recording";
        return *recorder_;
    }
    // The recorder's title once a press has changed it.
    std::string titleAfter(const std::function<void()>& press) {
        press();
        EXPECT_TRUE(waitFor([&] { return recorder_->text() != RecorderButton::pressKeysText; }))
            << "the recorder still waits";
        return recorder_->text().toStdString();
    }

    // The recorder's title once a press has ended the recording.
    std::string recordedAfter(const std::function<void()>& press) {
        press();
        EXPECT_TRUE(waitFor([&] { return !recorder_->recording(); })) << "the recorder still records";
        return recorder_->text().toStdString();
    }
    RecorderButton& recorder() { return *recorder_; }

    Rect zoneRect(std::size_t i) { return zoneOn(Store::shared().settings.zones.at(i), usable(0)); }

private:
    NotificationCenter::Token observer_ = 0;
    bool layoutChanged_ = false;
    std::unique_ptr<QWidget> recorderWindow_;
    RecorderButton* recorder_ = nullptr;
};

// One row per key: the layout, the physical key, and how the shortcut reads there.
struct LayoutCase {
    const char* name;
    std::vector<std::string> layout;  // setxkbmap arguments
    const char* key;                  // XKB key name
    const char* shown;
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

const LayoutCase layoutCases[] = {
    {"UsOne", {"-layout", "us"}, "AE01", "Ctrl+Super+1"},
    {"UsKeypadOne", {"-layout", "us"}, "KP1", "Ctrl+Super+Num 1"},
    {"UsPrint", {"-layout", "us"}, "PRSC", "Ctrl+Super+Print"},
    {"FrenchOneShowsItsDigit", {"-layout", "fr"}, "AE01", "Ctrl+Super+1"},
    {"FrenchTwoUnderEAcute", {"-layout", "fr"}, "AE02", "Ctrl+Super+2"},
    {"FrenchA", {"-layout", "fr"}, "AD01", "Ctrl+Super+A"},
    {"FrenchM", {"-layout", "fr"}, "AC10", "Ctrl+Super+M"},
    {"FrenchKeypadEnter", {"-layout", "fr"}, "KPEN", "Ctrl+Super+Num Enter"},
    {"GermanZ", {"-layout", "de"}, "AD06", "Ctrl+Super+Z"},
    {"GermanY", {"-layout", "de"}, "AB01", "Ctrl+Super+Y"},
    {"GermanSharpS", {"-layout", "de"}, "AE11", "Ctrl+Super+\u00df"},
    {"GermanDeadAcute", {"-layout", "de"}, "AE12", "Ctrl+Super+Acute"},
    {"GermanExtraIsoKey", {"-layout", "de"}, "LSGT", "Ctrl+Super+Less Than"},
    {"GermanHome", {"-layout", "de"}, "HOME", "Ctrl+Super+Home"},
    {"DvorakApostrophe", {"-layout", "us", "-variant", "dvorak"}, "AD01", "Ctrl+Super+Apostrophe"},
    {"DvorakZ", {"-layout", "us", "-variant", "dvorak"}, "AB10", "Ctrl+Super+Z"},
};

class KeyOnALayout : public KeyboardOnDesktop, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(KeyOnALayout, IsRecordedAsItsKeycapAndPressingThatKeyActs) {
    const LayoutCase& row = GetParam();
    setxkbmap(row.layout);
    const xcb_keycode_t key = keyAt(row.key);
    startRecording(ActionID::zone5);
    EXPECT_EQ(recordedAfter([&] { press(ctrlSuper, key); }), row.shown);
    EXPECT_EQ(Store::shared().binding(ActionID::zone5), (Shortcut{Keys::byXkbName(row.key)->code, ctrlSuperMods}));

    Client& c = focusedClient();
    press(ctrlSuper, key);
    EXPECT_TRUE(frameBecomes(c, zoneRect(4))) << "frame now " << testing::PrintToString(frameOf(c));
}

INSTANTIATE_TEST_SUITE_P(Keyboard, KeyOnALayout, ::testing::ValuesIn(layoutCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(KeyboardOnDesktop, FactoryZoneKeysStayOnTheNumberRowWhileTheLayoutChanges) {
    Client& c = focusedClient();
    setxkbmap({"-layout", "fr"});
    EXPECT_EQ(KeyNames::describe(Store::shared().binding(ActionID::zone3)), "Ctrl+Alt+3");
    press(ctrlAlt, keyAt("AE03"));
    EXPECT_TRUE(frameBecomes(c, zoneRect(2)));
    setxkbmap({"-layout", "de"});
    EXPECT_EQ(KeyNames::describe(Store::shared().binding(ActionID::arrangeAll)), "Ctrl+Alt+A");
    EXPECT_EQ(KeyNames::describe(Store::shared().binding(ActionID::zone7)), "Ctrl+Alt+7");
    press(ctrlAlt, keyAt("AE07"));
    EXPECT_TRUE(frameBecomes(c, zoneRect(6)));
    EXPECT_EQ(hotKeys->held(), static_cast<std::size_t>(ActionID::count));
}

// Where the keyboard's options make a pair of modifiers the layout switch, combinations with both
// never arrive: they are refused as taken, and the others stay free.
TEST_F(KeyboardOnDesktop, CombinationsWhoseModifiersSwitchTheLayoutAreRefused) {
    constexpr Modifiers ctrl = Modifier::ctrl, alt = Modifier::alt, shift = Modifier::shift, super = Modifier::super;
    constexpr KeyCode one = 2;  // the 1 key of the number row
    struct Case {
        const char* options;
        std::vector<Modifiers> refused, free;
    };
    const Case cases[] = {
        {"grp:alt_shift_toggle", {alt | shift, ctrl | alt | shift}, {ctrl | alt, ctrl | shift, ctrl | super}},
        {"grp:ctrl_shift_toggle", {ctrl | shift, ctrl | alt | shift}, {ctrl | alt, alt | shift}},
        {"grp:ctrl_alt_toggle", {ctrl | alt, ctrl | alt | super}, {alt | shift, ctrl | shift}},
        {"grp:caps_toggle,grp_led:scroll", {}, {ctrl | alt, alt | shift, ctrl | shift}},
    };
    auto& center = *parts().hotKeys;
    for (const Case& c : cases) {
        setxkbmap({"-layout", "us,ru", "-option", "", "-option", c.options});
        // The options are written after the new keyboard, and read once they are.
        ASSERT_TRUE(waitFor([&] { return center.keyboard().options() == c.options; }))
            << c.options << ": " << center.keyboard().options();
        for (Modifiers m : c.refused)
            EXPECT_FALSE(center.isFree({one, m})) << c.options << ", " << KeyNames::describe(Shortcut{one, m});
        for (Modifiers m : c.free)
            EXPECT_TRUE(center.isFree({one, m})) << c.options << ", " << KeyNames::describe(Shortcut{one, m});
    }
    // A shortcut on such a pair is left out and marked, and comes back once the option goes.
    Store::shared().setBinding(Shortcut{one, alt | shift}, ActionID::zone1);
    Store::shared().saveAndNotify();
    setxkbmap({"-layout", "us,ru", "-option", "", "-option", "grp:alt_shift_toggle"});
    ASSERT_TRUE(waitFor([&] { return center.keyboard().options() == "grp:alt_shift_toggle"; }));
    hotKeys->registerAll();
    EXPECT_TRUE(hotKeys->isTaken(ActionID::zone1));
    setxkbmap({"-layout", "us", "-option", ""});
    ASSERT_TRUE(waitFor([&] { return center.keyboard().options().empty(); }));
    hotKeys->registerAll();
    EXPECT_FALSE(hotKeys->isTaken(ActionID::zone1));
    Client& w = focusedClient();
    press({Keysym::alt, Keysym::shift}, keyAt("AE01"));
    EXPECT_TRUE(frameBecomes(w, zoneRect(0)));
}

TEST_F(KeyboardOnDesktop, OnKeycodesOtherThanEvdevsAKeyIsFoundByItsName) {
    Client& c = focusedClient();
    setxkbmap({"-keycodes", "xfree86", "-layout", "us"});
    press(ctrlAlt, 100);  // Left, in those keycodes
    EXPECT_TRUE(frameBecomes(c, zoneOn(*ActionID(ActionID::leftHalf).fixedZone(), usable(0))));
    press(ctrlAlt, 10);  // the 1 key keeps its keycode there
    EXPECT_TRUE(frameBecomes(c, zoneRect(0)));
}

TEST_F(KeyboardOnDesktop, TheRecorderHearsTheProgramsOwnShortcutAndLetsItGoAfterwards) {
    Client& c = focusedClient();
    startRecording(ActionID::topHalf);
    EXPECT_EQ(titleAfter([&] { press(ctrlAlt, keyAt("LEFT")); }), "In use: Left half");
    EXPECT_TRUE(recorder().recording());
    press({}, keyAt("ESC"));
    EXPECT_TRUE(waitFor([&] { return !recorder().recording(); }));
    EXPECT_EQ(Store::shared().binding(ActionID::topHalf), ActionID(ActionID::topHalf).factoryShortcut());

    // The keyboard is let go: the hot key acts again. Qt lets go on a connection of its own,
    // which a loaded machine may flush only after the press below.
    ASSERT_TRUE(waitFor([&] { return x().keyboardFree(); }));
    x().activate(c.window);
    ASSERT_TRUE(waitFor([&] {
        auto f = WindowAccess::focused();
        return f && f->id == idOf(c.window);
    }));
    // The shortcuts held again are the program's requests: the server takes them before the press.
    programCaughtUp();
    press(ctrlAlt, keyAt("LEFT"));
    EXPECT_TRUE(frameBecomes(c, zoneOn(*ActionID(ActionID::leftHalf).fixedZone(), usable(0))));
}

TEST_F(KeyboardOnDesktop, WhileTheRecorderWaitsTheKeyboardFollowsTheUserToAnotherWindow) {
    Client& c = focusedClient();
    startRecording(ActionID::topHalf);
    x().activate(c.window);
    ASSERT_TRUE(waitFor([&] {
        auto f = WindowAccess::focused();
        return f && f->id == idOf(c.window);
    }));
    EXPECT_TRUE(waitFor([] { return QGuiApplication::focusWindow() == nullptr; }));
    press(ctrlAlt, keyAt("LEFT"));
    EXPECT_TRUE(frameBecomes(c, zoneOn(*ActionID(ActionID::leftHalf).fixedZone(), usable(0))));
    EXPECT_TRUE(recorder().recording());
    EXPECT_EQ(recorder().text(), RecorderButton::pressKeysText);
}

TEST_F(KeyboardOnDesktop, TheRecorderRefusesACombinationAnotherClientHolds) {
    // The harness takes Ctrl+Alt+T, as another program would.
    const xcb_keycode_t t = keyAt("AD05");
    const std::uint16_t mods = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
    xcb_generic_error_t* e = xcb_request_check(
        x().raw(), xcb_grab_key_checked(x().raw(), 0, x().root(), mods, t, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    ASSERT_EQ(e, nullptr);
    std::free(e);

    startRecording(ActionID::center);
    EXPECT_EQ(titleAfter([&] { press(ctrlAlt, t); }), "Taken by another program");
    EXPECT_TRUE(recorder().recording());
    EXPECT_EQ(Store::shared().binding(ActionID::center), ActionID(ActionID::center).factoryShortcut());
    // A free one is taken.
    EXPECT_EQ(recordedAfter([&] { press({Keysym::control, Keysym::alt, Keysym::shift}, t); }), "Ctrl+Alt+Shift+T");
    EXPECT_EQ(Store::shared().binding(ActionID::center),
              (Shortcut{20, Modifier::ctrl | Modifier::alt | Modifier::shift}));  // T

    xcb_ungrab_key(x().raw(), t, x().root(), mods);
    x().sync();
}

}  // namespace
}  // namespace mavelorn::desktop
