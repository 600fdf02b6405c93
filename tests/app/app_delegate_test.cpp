// SPDX-License-Identifier: MIT
// The launch sequence, the welcome, the settings observer, and the tray menu as the user meets it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/program.h"
#include "app/status_icon.h"
#include "backends/gnome/gnome_link.h"
#include "backends/gnome/gnome_shell_ui.h"
#include "model/config.h"
#include "model/current_layout.h"
#include "model/presets.h"
#include "model/settings.h"
#include "model/store.h"
#include "placement/zone_fit.h"
#include "settings/settings_window_controller.h"
#include "shortcuts/free_shortcuts.h"
#include "shortcuts/hot_keys.h"
#include "shortcuts/key_names.h"
#include "support/sim_fixture.h"

namespace mavelorn {
namespace {

constexpr Pid editor = 10;
constexpr Pid terminal = 11;
const Rect start{100, 125, 800, 600};
constexpr Modifiers ctrlAlt = Modifier::ctrl | Modifier::alt;
constexpr KeyCode left = 105, right = 106, up = 103, down = 108;

const std::string welcomeTitle = "Welcome to Mavelorn";
const std::string welcomeNeeds =
    "Mavelorn puts windows into zones through the desktop's window manager; most window managers work with it.";
const std::string welcomeTry =
    "\n\nTry it: press Ctrl+Alt+1 to 5 to snap the focused window into a zone, or hold Shift while dragging a window "
    "to see the zones. Click the Mavelorn icon in the panel's tray, then Settings, to design your own layout.";

// An item's text as the user reads it: the shortcut column (after a tab) after a bar.
std::string shown(const QAction* a) { return a->text().replace('\t', " | ").toStdString(); }

// The menu as lines, the way the user reads it: "---" for separators, marks in brackets.
std::vector<std::string> lines(const QMenu* menu) {
    std::vector<std::string> out;
    for (const QAction* a : menu->actions()) {
        if (a->isSeparator()) {
            out.push_back("---");
            continue;
        }
        std::string s = shown(a);
        if (a->isChecked()) s += " [on]";
        if (!a->isEnabled()) s += " [off]";
        if (a->menu()) s += " >";
        out.push_back(s);
    }
    return out;
}

QAction* item(const QMenu* menu, const std::string& title) {
    for (QAction* a : menu->actions()) {
        if (shown(a) == title) return a;
        if (a->menu())
            if (QAction* inner = item(a->menu(), title)) return inner;
    }
    return nullptr;
}

// The program's own lines of standard error, without the toolkit's warnings on the test platform.
std::string ownLines(const std::string& err) {
    std::string out;
    for (std::size_t at = 0; at < err.size();) {
        const std::size_t end = std::min(err.find('\n', at), err.size());
        if (err.compare(at, 10, "mavelorn: ") == 0) out += err.substr(at, end - at) + "\n";
        at = end + 1;
    }
    return out;
}

int highestAlpha(const QIcon& icon) {
    const QImage image = icon.pixmap(22, 22).toImage().convertToFormat(QImage::Format_ARGB32);
    int alpha = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) alpha = std::max(alpha, qAlpha(image.pixel(x, y)));
    return alpha;
}

// The real launch steps, each also written to a log; the settings window and the exit are logged only.
class AppDelegateTest : public test::SimTest {
protected:
    AppDelegateTest() {
        addPrimaryScreen();
        addApp(editor, "org.sample.editor");
        addApp(terminal, "org.sample.terminal");
        makeSteps();
        desktop->dialogs.onAlert = [this](const AlertSpec& a) { log.push_back("alert " + a.title); };
    }
    ~AppDelegateTest() override { delegate.reset(); }

    // The real steps of this process's program, each also written to a log.
    void makeSteps() {
        steps = LaunchSteps::real(*program, *settingsWindow);
        steps.showSettings = nullptr;
        steps.refreshSettings = nullptr;
        steps.terminate = nullptr;
        record(steps.anotherCopyRuns, "anotherCopyRuns");
        record(steps.registerHotKeys, "registerHotKeys");
        record(steps.startDragTracker, "startDragTracker");
        record(steps.stopDragTracker, "stopDragTracker");
        record(steps.startAppPlacer, "startAppPlacer");
        record(steps.checkIfDue, "checkIfDue");
        record(steps.checkForUpdates, "checkForUpdates");
        record(steps.showSettings, "showSettings");
        record(steps.refreshSettings, "refreshSettings");
        record(steps.terminate, "terminate");
    }
    // The program ends and starts again: a new process with its own parts, which holds no keys.
    void newProcess() {
        delegate.reset();
        program = std::make_unique<Program>();
        makeSteps();
    }

    void record(std::function<void()>& step, const std::string& name) {
        step = [this, inner = step, name] {
            log.push_back(name);
            if (inner) inner();
        };
    }
    void record(std::function<bool()>& step, const std::string& name) {
        step = [this, inner = step, name] {
            log.push_back(name);
            return inner && inner();
        };
    }

    void returningUser() { settings().hasOnboarded = true; }
    bool trayShown = true;  // a panel with a tray, as on most desktops
    AppDelegate& launch(gnome::TopBarMenu* topBar = nullptr) {
        delegate = std::make_unique<AppDelegate>(steps);
        if (topBar) delegate->showInTopBar(topBar, "mavelorn-symbolic");
        delegate->trayShown = [this] { return trayShown; };
        delegate->messageWindow = [this](const QString& title, const QString& text) {
            log.push_back("window " + title.toStdString());
            trayTexts.push_back(text.toStdString());
        };
        delegate->trayMessage = [this](const QString& title, const QString& text) {
            log.push_back("tray " + title.toStdString());
            trayTexts.push_back(text.toStdString());
        };
        delegate->launch();
        return *delegate;
    }
    // What the platform does just before the menu appears.
    QMenu* open() {
        emit delegate->menu()->aboutToShow();
        return delegate->menu();
    }
    // Two layouts chosen from the menu on a disk that takes no writes; what standard error got.
    std::string twoFailedSaves() {
        desktop->storage.failWrites = true;
        open();
        ::testing::internal::CaptureStderr();
        choose("Halves");
        choose("Thirds");
        return ::testing::internal::GetCapturedStderr();
    }
    void choose(const std::string& title) {
        QAction* a = item(delegate->menu(), title);
        ASSERT_NE(a, nullptr) << title;
        a->trigger();
    }
    std::optional<AppSettings> stored() {
        auto it = desktop->storage.values.find("mavelorn.settings.v1");
        if (it == desktop->storage.values.end()) return std::nullopt;
        return readSettings(it->second);
    }

    std::unique_ptr<Program> program = std::make_unique<Program>();
    std::unique_ptr<SettingsWindowController> settingsWindow = std::make_unique<SettingsWindowController>();
    LaunchSteps steps;
    std::vector<std::string> log;
    std::vector<std::string> trayTexts;
    std::unique_ptr<AppDelegate> delegate;
};

TEST_F(AppDelegateTest, LaunchRunsItsStepsInOrderWithTheTrayIconFirst) {
    bool iconBeforeHotKeys = false;
    steps.registerHotKeys = [this, &iconBeforeHotKeys, inner = steps.registerHotKeys] {
        iconBeforeHotKeys = delegate && delegate->statusItem() && delegate->statusItem()->isVisible();
        inner();
    };
    Config::addresses().updateHost = "downloads.example.org";  // so the daily check asks; put back by the fixture
    launch();
    EXPECT_EQ(log, (std::vector<std::string>{"anotherCopyRuns", "registerHotKeys", "startDragTracker", "startAppPlacer",
                                             "checkIfDue", "alert " + welcomeTitle}));
    EXPECT_TRUE(iconBeforeHotKeys);
    EXPECT_EQ(delegate->state(), AppDelegate::State::running);
    // Each step reached the real service.
    EXPECT_FALSE(desktop->hotKeys.holds().empty());
    EXPECT_TRUE(desktop->drags.hasHandler());
    EXPECT_EQ(desktop->urlLoader.requests.size(), 1u);

    delegate->willQuit();
    EXPECT_FALSE(desktop->drags.hasHandler());
}

TEST_F(AppDelegateTest, TheWelcomeComesToTheFrontWithItsTextsAndIsSavedAsSeen) {
    int activationsAtAlert = -1;
    desktop->dialogs.onAlert = [&](const AlertSpec&) { activationsAtAlert = desktop->dialogs.activations; };
    int notices = 0;
    desktop->notifications.observe(settingsChangedNotification, [&] { ++notices; });
    launch();
    ASSERT_EQ(desktop->dialogs.alerts.size(), 1u);
    const AlertSpec& a = desktop->dialogs.alerts[0];
    EXPECT_EQ(a.title, welcomeTitle);
    EXPECT_EQ(a.text, welcomeNeeds + welcomeTry);
    EXPECT_EQ(a.buttons, (std::vector<std::string>{"Continue", "Open settings"}));
    EXPECT_FALSE(a.hasTextField);
    EXPECT_TRUE(a.choices.empty()) << "nothing to offer on this desktop";
    EXPECT_FALSE(a.modal) << "the tray menu opens while the welcome is up";
    EXPECT_EQ(activationsAtAlert, 1);
    ASSERT_TRUE(stored());
    EXPECT_TRUE(stored()->hasOnboarded);
    EXPECT_EQ(notices, 0);  // saved silently

    // The next start of the same record greets no more.
    newProcess();
    Store::resetShared();
    launch();
    EXPECT_EQ(desktop->dialogs.alerts.size(), 1u);
}

// Factory shortcuts that another program holds: said once, with free ones offered; only a yes
// changes them, and a later start does not ask again about the same ones.
TEST_F(AppDelegateTest, TakenFactoryShortcutsAreOfferedFreeOnesOnce) {
    returningUser();
    desktop->hotKeys.taken = {{left, ctrlAlt}, {right, ctrlAlt}};
    desktop->dialogs.answers.push_back(AlertAnswer{1, ""});  // "Keep mine"
    launch();
    ASSERT_EQ(desktop->dialogs.alerts.size(), 1u);
    const AlertSpec& a = desktop->dialogs.alerts[0];
    EXPECT_EQ(a.title, "Some shortcuts are taken by another program");
    EXPECT_EQ(a.buttons, (std::vector<std::string>{"Use free shortcuts", "Keep mine"}));
    for (ActionID h : {ActionID::leftHalf, ActionID::rightHalf}) {
        const std::string row = ActionID(h).title() + ": " + KeyNames::describe(ActionID(h).factoryShortcut()) + " → " +
                                KeyNames::describe(FreeShortcuts::alternative(h));
        EXPECT_NE(a.text.find(row), std::string::npos) << a.text;
    }
    EXPECT_EQ(settings().bindings.at("leftHalf"), (Shortcut{left, ctrlAlt}));  // nothing changed

    auto relaunch = [&] {
        newProcess();
        launch();
    };
    relaunch();
    EXPECT_EQ(desktop->dialogs.alerts.size(), 1u) << "asked once";

    // Another one taken later is offered on its own; yes gives it the free combination at once.
    desktop->hotKeys.taken.push_back({up, ctrlAlt});
    desktop->dialogs.answers.push_back(AlertAnswer{0, ""});
    relaunch();
    ASSERT_EQ(desktop->dialogs.alerts.size(), 2u);
    EXPECT_NE(desktop->dialogs.alerts[1].text.find("Top half"), std::string::npos);
    EXPECT_EQ(Store::shared().settings.bindings.at("topHalf"), FreeShortcuts::alternative(ActionID::topHalf));
    EXPECT_EQ(Store::shared().settings.bindings.at("leftHalf"), (Shortcut{left, ctrlAlt}));
    EXPECT_FALSE(program->hotKeys.isTaken(ActionID::topHalf));
    EXPECT_TRUE(program->hotKeys.isTaken(ActionID::leftHalf));
}

// A free combination that is refused as well is not offered: only those that would work are.
TEST_F(AppDelegateTest, AnAlternativeThatIsTakenTooIsNotOffered) {
    returningUser();
    const Shortcut leftAlt = *FreeShortcuts::alternative(ActionID::leftHalf);
    desktop->hotKeys.taken = {{left, ctrlAlt}, {right, ctrlAlt}, leftAlt};
    desktop->dialogs.answers.push_back(AlertAnswer{0, ""});  // "Use free shortcuts"
    launch();
    ASSERT_EQ(desktop->dialogs.alerts.size(), 1u);
    EXPECT_EQ(desktop->dialogs.alerts[0].text.find("Left half"), std::string::npos) << desktop->dialogs.alerts[0].text;
    EXPECT_NE(desktop->dialogs.alerts[0].text.find("Right half"), std::string::npos);
    EXPECT_EQ(Store::shared().settings.bindings.at("leftHalf"), ActionID(ActionID::leftHalf).factoryShortcut());
    EXPECT_EQ(Store::shared().settings.bindings.at("rightHalf"), FreeShortcuts::alternative(ActionID::rightHalf));

    // All taken: nothing to offer, nothing asked.
    desktop->hotKeys.taken.push_back(*FreeShortcuts::alternative(ActionID::rightHalf));
    desktop->hotKeys.taken.push_back({down, ctrlAlt});  // not offered before
    desktop->hotKeys.taken.push_back(*FreeShortcuts::alternative(ActionID::bottomHalf));
    newProcess();
    launch();
    EXPECT_EQ(desktop->dialogs.alerts.size(), 1u);
}

// The first start asks once: the welcome holds the offers for what the desktop takes, each a box
// ticked at first; what stays ticked is taken with either button, and nothing is asked after it.
TEST_F(AppDelegateTest, TheFirstStartHoldsEveryOfferInTheOneWelcome) {
    desktop->session.name = "KWin";
    desktop->hotKeys.taken = {{left, ctrlAlt}, {right, ctrlAlt}};
    desktop->dialogs.answers.push_back(AlertAnswer{1, "", {true, false}});  // "Open settings", Ctrl unticked
    launch();
    ASSERT_EQ(desktop->dialogs.alerts.size(), 1u);
    const AlertSpec& a = desktop->dialogs.alerts[0];
    EXPECT_EQ(a.title, welcomeTitle);
    EXPECT_EQ(a.buttons, (std::vector<std::string>{"Continue", "Open settings"}));
    EXPECT_EQ(a.choices, (std::vector<AlertChoice>{{"Use the free shortcuts", true},
                                                   {"Show the zones while Ctrl is held during a drag", true}}));
    EXPECT_EQ(a.text.find(welcomeNeeds), 0u);
    for (ActionID h : {ActionID::leftHalf, ActionID::rightHalf}) {
        const std::string row = ActionID(h).title() + ": " + KeyNames::describe(ActionID(h).factoryShortcut()) + " → " +
                                KeyNames::describe(FreeShortcuts::alternative(h));
        EXPECT_NE(a.text.find(row), std::string::npos) << a.text;
    }
    EXPECT_NE(a.text.find("KWin puts a window dragged with Shift held into its own tiles"), std::string::npos);
    EXPECT_EQ(settings().bindings.at("leftHalf"), FreeShortcuts::alternative(ActionID::leftHalf));
    EXPECT_EQ(settings().dragTrigger, Modifier::shift);
    EXPECT_EQ(std::count(log.begin(), log.end(), "showSettings"), 1);
    EXPECT_FALSE(program->hotKeys.isTaken(ActionID::leftHalf)) << "registered again";

    newProcess();
    launch();
    EXPECT_EQ(desktop->dialogs.alerts.size(), 1u) << "offered once";
}

TEST_F(AppDelegateTest, UntickedOffersChangeNothingAndAreNotMadeAgain) {
    desktop->hotKeys.taken = {{left, ctrlAlt}};
    desktop->dialogs.answers.push_back(AlertAnswer{0, "", {false}});
    launch();
    ASSERT_EQ(desktop->dialogs.alerts.size(), 1u);
    EXPECT_EQ(desktop->dialogs.alerts[0].choices.size(), 1u);
    EXPECT_EQ(settings().bindings.at("leftHalf"), (Shortcut{left, ctrlAlt}));
    newProcess();
    launch();
    EXPECT_EQ(desktop->dialogs.alerts.size(), 1u);
}

// Elsewhere, or on a later start, Shift stays and nothing is asked about it.
TEST_F(AppDelegateTest, TheDragTriggerIsOfferedOnlyAtTheFirstStartUnderKWin) {
    for (const char* wm : {"Openbox", "KWin"}) {
        newProcess();
        Store::shared().settings.dragTrigger = Modifier::shift;
        Store::shared().settings.hasOnboarded = std::string(wm) == "KWin";
        Store::shared().save();
        desktop->session.name = wm;
        desktop->dialogs.alerts.clear();
        launch();
        EXPECT_EQ(Store::shared().settings.dragTrigger, Modifier::shift) << wm;
        for (const AlertSpec& alert : desktop->dialogs.alerts) EXPECT_TRUE(alert.choices.empty()) << wm;
    }
}

TEST_F(AppDelegateTest, TheWelcomeSaysWhatHoldsOnThisDesktop) {
    desktop->session.onlyX11Windows = true;  // a Wayland session
    desktop->session.runs = false;           // and no window manager yet
    launch();
    ASSERT_EQ(desktop->dialogs.alerts.size(), 1u);
    EXPECT_EQ(desktop->dialogs.alerts[0].text,
              welcomeNeeds +
                  " In this Wayland session Mavelorn can place only X11 (XWayland) windows. No window manager is "
                  "running. Mavelorn will start moving windows as soon as a window manager runs." +
                  welcomeTry);
}

TEST_F(AppDelegateTest, WithoutATrayTheWelcomeSaysHowToReachTheSettings) {
    trayShown = false;  // GNOME's panel, for one, shows no tray icons
    launch();
    ASSERT_EQ(desktop->dialogs.alerts.size(), 1u);
    EXPECT_EQ(desktop->dialogs.alerts[0].text,
              welcomeNeeds +
                  "\n\nTry it: press Ctrl+Alt+1 to 5 to snap the focused window into a zone, or hold Shift while "
                  "dragging a window to see the zones. No tray shows the Mavelorn icon yet: to design your own "
                  "layout, start Mavelorn again (or run \"mavelorn settings\") to open its settings.");
}

TEST_F(AppDelegateTest, QuitFromTheTrayWhileTheWelcomeWaitsOpensNoSettings) {
    // The user chooses Quit in the tray menu while the welcome is up; the wait ends without an answer.
    desktop->dialogs.onAlert = [this](const AlertSpec&) { delegate->quit(); };
    desktop->dialogs.answers.push_back(AlertAnswer{1, ""});
    launch();
    EXPECT_EQ(std::count(log.begin(), log.end(), "terminate"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "showSettings"), 0);
    EXPECT_TRUE(settings().hasOnboarded);
}

// First run or returning user, with a window manager or not, and the welcome's answer.
struct LaunchCase {
    std::string name;
    bool onboarded = false;
    bool windowManager = false;
    int answer = 0;
    bool welcome = false;
    bool settingsShown = false;
};

void PrintTo(const LaunchCase& c, std::ostream* os) { *os << c.name; }

class LaunchCases : public AppDelegateTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(LaunchCases, WelcomeAndSettingsFollowTheCase) {
    const LaunchCase& c = GetParam();
    settings().hasOnboarded = c.onboarded;
    desktop->session.runs = c.windowManager;
    desktop->dialogs.answers.push_back(AlertAnswer{c.answer, ""});
    launch();
    EXPECT_EQ(desktop->dialogs.alerts.size(), c.welcome ? 1u : 0u);
    EXPECT_EQ(std::count(log.begin(), log.end(), "showSettings"), c.settingsShown ? 1 : 0);
    EXPECT_TRUE(settings().hasOnboarded);
}

INSTANTIATE_TEST_SUITE_P(Starts, LaunchCases,
                         ::testing::Values(LaunchCase{"FirstRunContinue", false, false, 0, true, false},
                                           LaunchCase{"FirstRunOpenSettings", false, false, 1, true, true},
                                           LaunchCase{"FirstRunWithAWindowManager", false, true, 0, true, false},
                                           LaunchCase{"ReturningWithoutAWindowManager", true, false, 0, false, false},
                                           LaunchCase{"Returning", true, true, 0, false, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(AppDelegateTest, ASecondCopyStopsBeforeCreatingAnything) {
    steps.anotherCopyRuns = [this] {
        log.push_back("anotherCopyRuns");
        return true;
    };
    launch();
    EXPECT_EQ(log, (std::vector<std::string>{"anotherCopyRuns", "terminate"}));
    EXPECT_EQ(delegate->state(), AppDelegate::State::duplicate);
    EXPECT_EQ(delegate->statusItem(), nullptr);
    EXPECT_TRUE(desktop->hotKeys.holds().empty());
    EXPECT_TRUE(desktop->dialogs.alerts.empty());
    log.clear();
    Store::shared().saveAndNotify();  // no observer was added
    delegate->willQuit();
    EXPECT_TRUE(log.empty());
}

TEST_F(AppDelegateTest, AnnouncedChangesRegisterHotKeysAgainAndRefreshTheIcon) {
    returningUser();
    launch();
    log.clear();
    Store::shared().save();
    EXPECT_TRUE(log.empty());

    settings().zones[0].enabled = false;
    Runtime::paused = true;  // set behind the menu's back: only a refresh shows it
    Store::shared().saveAndNotify();
    EXPECT_EQ(log, std::vector<std::string>{"registerHotKeys"});
    EXPECT_FALSE(desktop->hotKeys.heldFor(0));
    EXPECT_TRUE(delegate->appearsDisabled());

    // The observer goes with the delegate.
    delegate.reset();
    log.clear();
    Store::shared().saveAndNotify();
    EXPECT_TRUE(log.empty());
}

TEST_F(AppDelegateTest, ExitStopsTheDragTrackerOnceAndReopenShowsSettings) {
    returningUser();
    launch();
    log.clear();
    EXPECT_TRUE(delegate->reopen());
    delegate->willQuit();
    delegate->willQuit();
    EXPECT_EQ(log, (std::vector<std::string>{"showSettings", "stopDragTracker"}));
    EXPECT_EQ(delegate->state(), AppDelegate::State::terminating);
}

TEST_F(AppDelegateTest, TheZoneRowsCountTheWindowsOfTheFocusedWindowsMonitor) {
    returningUser();
    launch();
    for (int i = 0; i < 2; ++i)
        program->engine.snapFocusedToZone(0, openFocusedWindow(editor, {100, 100, 400, 300}).id);
    QMenu* menu = open();
    EXPECT_TRUE(item(menu, "Snap to zone 1 (2 windows) | Ctrl+Alt+1"));
    EXPECT_TRUE(item(menu, "Snap to zone 2 | Ctrl+Alt+2"));
    moveByHand(*world().window(*world().focused()), {300, 300, 400, 300});
    open();
    EXPECT_TRUE(item(menu, "Snap to zone 1 (1 window) | Ctrl+Alt+1")) << "counted afresh at each opening";
}

// GNOME Shell's top bar: the tray's rows, made afresh when it opens, and a chosen row runs the
// tray's handler; no tray icon stands beside it.
TEST_F(AppDelegateTest, TheTopBarShowsTheTraysRowsAndItsChoicesRunTheSameHandlers) {
    returningUser();
    gnome::Link link;  // never started: nothing reaches a shell
    gnome::TopBarMenu bar(link);
    launch(&bar);
    EXPECT_EQ(delegate->statusItem(), nullptr);
    ASSERT_TRUE(bar.rows());
    const auto find = [&](const std::vector<gnome::MenuRow>& rows, const std::string& label) -> const gnome::MenuRow* {
        for (const auto& r : rows)
            if (r.label == label) return &r;
        return nullptr;
    };
    const auto rows = *bar.rows();
    const auto tray = StatusMenu::contents(std::nullopt);
    ASSERT_EQ(rows.size(), tray.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].label, tray[i].title) << i;
        EXPECT_EQ(rows[i].shortcut, tray[i].shortcut) << i;
        EXPECT_EQ(rows[i].kind == gnome::MenuRow::separator, tray[i].separator) << i;
    }
    EXPECT_FALSE(rows[0].enabled);
    const gnome::MenuRow* layouts = find(rows, "Layouts");
    ASSERT_TRUE(layouts);
    EXPECT_EQ(layouts->kind, gnome::MenuRow::submenu);
    const gnome::MenuRow* current = find(layouts->rows, Presets::all().front().name);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->kind, gnome::MenuRow::radio);
    EXPECT_TRUE(current->checked);

    // Chosen in the top bar: the pause, then the settings.
    const gnome::MenuRow* pause = find(rows, "Pause Mavelorn");
    ASSERT_TRUE(pause);
    EXPECT_EQ(pause->kind, gnome::MenuRow::check);
    gnome::Event chosen(gnome::Event::menuActivated);
    chosen.text = pause->id;
    bar.noticed(chosen);
    EXPECT_TRUE(Runtime::paused);
    EXPECT_TRUE(find(*bar.rows(), "Pause Mavelorn")->checked);
    chosen.text = find(rows, "Settings...")->id;
    bar.noticed(chosen);
    EXPECT_EQ(log.back(), "showSettings");
    // A row of no handler, or one this copy does not know, runs nothing.
    const std::size_t before = log.size();
    for (const char* id : {"none", "openSettings", "openSettings:x", "dance:1", ""}) {
        chosen.text = id;
        bar.noticed(chosen);
    }
    EXPECT_EQ(log.size(), before);
    EXPECT_TRUE(Runtime::paused);

    // Opened again, it holds what changed meanwhile.
    settings().zones[1].enabled = false;
    bar.noticed(gnome::Event(gnome::Event::menuOpened));
    EXPECT_EQ(find(*bar.rows(), "Snap to zone 2"), nullptr);
    EXPECT_TRUE(find(*bar.rows(), "Snap to zone 1"));
    Runtime::paused = false;
}

// The desktop's own edge tiling is offered to be switched off once, while edge snapping is on.
TEST_F(AppDelegateTest, TheDesktopsEdgeTilingIsOfferedToBeSwitchedOffOnce) {
    returningUser();
    int switchedOff = 0;
    bool on = true;
    steps.edgeTiling = DesktopOffers::EdgeTiling{"GNOME", [&] { return std::optional<bool>(on); },
                                                 [&] {
                                                     ++switchedOff;
                                                     on = false;
                                                     return true;
                                                 }};
    // Without edge snapping the two never meet.
    launch();
    EXPECT_TRUE(desktop->dialogs.alerts.empty());
    newProcess();
    steps.edgeTiling = DesktopOffers::EdgeTiling{"GNOME", [&] { return std::optional<bool>(on); },
                                                 [&] {
                                                     ++switchedOff;
                                                     on = false;
                                                     return true;
                                                 }};
    settings().edgeSnap = true;
    launch();
    ASSERT_EQ(desktop->dialogs.alerts.size(), 1u);
    EXPECT_EQ(desktop->dialogs.alerts[0].title, "Switch off GNOME's edge tiling?");
    EXPECT_EQ(switchedOff, 1);
    // Switched back on by the user: not asked again.
    on = true;
    newProcess();
    steps.edgeTiling = DesktopOffers::EdgeTiling{"GNOME", [&] { return std::optional<bool>(on); },
                                                 [&] {
                                                     ++switchedOff;
                                                     return true;
                                                 }};
    launch();
    EXPECT_EQ(desktop->dialogs.alerts.size(), 1u);
    EXPECT_EQ(switchedOff, 1);
}

TEST_F(AppDelegateTest, TheMenuIsRefilledEachTimeItOpens) {
    returningUser();
    launch();
    QMenu* menu = open();
    EXPECT_EQ(lines(menu).size(), 18u);
    EXPECT_EQ(lines(menu)[0], "Mavelorn " + Config::version() + " [off]");
    EXPECT_EQ(item(menu, "Snap to zone 3 | Ctrl+Alt+3")->data().toInt(), 2);
    EXPECT_EQ(item(menu, "Center | Ctrl+Alt+C")->data().toInt(), 14);
    EXPECT_EQ(item(menu, "Ultrawide 25 / 50 / 25")->data().toInt(), 8);
    // The global shortcuts stand in the shortcut column as text only; the window commands none.
    for (const char* title : {"Snap to zone 3 | Ctrl+Alt+3", "Settings...", "Quit Mavelorn"})
        EXPECT_TRUE(item(menu, title)->shortcut().isEmpty()) << title;
    EXPECT_EQ(lines(item(menu, "Move window")->menu()).size(), 13u);

    settings().zones[1].enabled = false;
    settings().userLayouts = {Layout{"Desk", Presets::pad({Presets::z(0, 0, 100, 100)})}};
    desktop->session.runs = false;
    open();
    const auto rows = lines(menu);
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 5),
              (std::vector<std::string>{"Mavelorn " + Config::version() + " [off]", "---",
                                        "Mavelorn is waiting for a window manager [off]", "---",
                                        "Snap to zone 1 | Ctrl+Alt+1 [off]"}));
    EXPECT_EQ(item(menu, "Snap to zone 2 | Ctrl+Alt+2"), nullptr);
    EXPECT_EQ(item(menu, "Desk")->data().toInt(), 1000);
}

// Pixels of the icon at tray size, drawn on a panel of that colour, that stand out from it.
int standingOut(const QIcon& icon, QColor panel) {
    QImage image(22, 22, QImage::Format_ARGB32);
    image.fill(panel);
    QPainter p(&image);
    p.drawPixmap(0, 0, icon.pixmap(22, 22));
    p.end();
    int n = 0;
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 22; ++x) n += std::abs(qGray(image.pixel(x, y)) - qGray(panel.rgb())) >= 96;
    return n;
}

TEST_F(AppDelegateTest, PauseMarksTheIconAndChecksItsRowUntilChosenAgain) {
    returningUser();
    launch();
    const QImage running = delegate->statusItem()->icon().pixmap(22, 22).toImage();
    open();
    choose("Pause Mavelorn");
    EXPECT_TRUE(Runtime::paused);
    EXPECT_TRUE(delegate->appearsDisabled());
    const QIcon paused = delegate->statusItem()->icon();
    EXPECT_NE(paused.pixmap(22, 22).toImage(), running) << "a different mark";
    EXPECT_EQ(highestAlpha(paused), 255) << "not faded";
    // As plain on a dark panel as on a light one: a good part of the icon stands out from each.
    for (QColor panel : {QColor(Qt::black), QColor(40, 40, 44), QColor(Qt::white), QColor(220, 220, 220)})
        EXPECT_GE(standingOut(paused, panel), 40) << panel.name().toStdString();
    EXPECT_TRUE(item(open(), "Pause Mavelorn")->isChecked());
    EXPECT_FALSE(stored() && stored() != settings());  // nothing saved

    choose("Pause Mavelorn");
    EXPECT_FALSE(Runtime::paused);
    EXPECT_FALSE(delegate->appearsDisabled());
    EXPECT_EQ(delegate->statusItem()->icon().pixmap(22, 22).toImage(), running);
    EXPECT_FALSE(item(open(), "Pause Mavelorn")->isChecked());
}

TEST_F(AppDelegateTest, ChoosingALayoutMakesItCurrentAnnouncesItAndRefreshesTheSettings) {
    returningUser();
    settings().userLayouts = {Layout{"My halves", {Presets::all()[1].zones[0], Presets::all()[1].zones[1]}}};
    launch();
    open();
    log.clear();
    choose("My halves");
    EXPECT_EQ(settings().zones, Presets::all()[1].zones);
    EXPECT_EQ(log, (std::vector<std::string>{"registerHotKeys", "refreshSettings"}));
    ASSERT_TRUE(stored());
    EXPECT_EQ(stored()->zones, Presets::all()[1].zones);
    // The chosen one carries the mark alone, though a built-in layout has the same zones.
    QMenu* menu = open();
    EXPECT_FALSE(item(menu, "Halves")->isChecked());
    EXPECT_TRUE(item(menu, "My halves")->isChecked());
    EXPECT_FALSE(item(menu, "Thirds")->isChecked());
    choose("Halves");
    menu = open();
    EXPECT_TRUE(item(menu, "Halves")->isChecked());
    EXPECT_FALSE(item(menu, "My halves")->isChecked());
}

TEST_F(AppDelegateTest, ARecordThatCannotBeReadIsToldOnceWhenTheIconIsThere) {
    desktop->storage.cannotRead["mavelorn.settings.v1"] = "/cfg/mavelorn.settings.v1.json: Permission denied";
    Store::resetShared();  // read again, as a start reads it
    ::testing::internal::CaptureStderr();
    launch();
    open();
    choose("Halves");  // nothing is saved, and nothing more is said
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, (std::vector<std::string>{"anotherCopyRuns", "registerHotKeys", "startDragTracker", "startAppPlacer",
                                             "checkIfDue", "tray Settings cannot be saved", "alert " + welcomeTitle,
                                             "registerHotKeys", "refreshSettings"}));
    ASSERT_EQ(trayTexts.size(), 1u);
    EXPECT_EQ(trayTexts[0],
              "Mavelorn cannot read its settings file, so it runs on fresh settings and saves nothing until it is "
              "started again; the file is left as it is.\n/cfg/mavelorn.settings.v1.json: Permission denied");
    EXPECT_EQ(ownLines(err),
              "mavelorn: cannot read the settings, so nothing is saved and the file is left as it is: "
              "/cfg/mavelorn.settings.v1.json: Permission denied\n");
    EXPECT_FALSE(stored());
}

TEST_F(AppDelegateTest, TheFirstFailedSaveIsToldOnce) {
    returningUser();
    launch();
    const std::string err = twoFailedSaves();
    EXPECT_EQ(std::count(log.begin(), log.end(), "tray Settings cannot be saved"), 1);
    ASSERT_EQ(trayTexts.size(), 1u);
    EXPECT_EQ(trayTexts[0],
              "Mavelorn could not save its settings; it tries again with every change.\n"
              "simulated disk: No space left on device");
    EXPECT_EQ(ownLines(err), "mavelorn: cannot save the settings: simulated disk: No space left on device\n");
}

TEST_F(AppDelegateTest, WithoutATrayAFailedSaveIsToldInAWindowOfItsOwn) {
    returningUser();
    trayShown = false;
    launch();
    twoFailedSaves();
    EXPECT_EQ(std::count(log.begin(), log.end(), "window Settings cannot be saved"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "tray Settings cannot be saved"), 0);
    ASSERT_EQ(trayTexts.size(), 1u);
    EXPECT_EQ(trayTexts[0],
              "Mavelorn could not save its settings; it tries again with every change.\n"
              "simulated disk: No space left on device");
}

TEST_F(AppDelegateTest, AWindowLargerThanItsZoneIsToldOncePerApplicationByItsName) {
    returningUser();
    ZoneFit::reset();
    addPrimaryScreen();
    addApp(10, "org.sample.big");
    desktop->dialogs.installedApps["org.sample.big"] = "Big Editor";
    auto& w = openFocusedWindow(10, {100, 100, 600, 400});
    w.hints.minimum = {600, 0};
    launch();
    ::testing::internal::CaptureStderr();
    program->engine.snapFocused(Zone{true, 0, 0, 25, 100}, 0);
    program->engine.snapFocused(Zone{true, 75, 0, 25, 100}, 3);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(log.begin(), log.end(), "tray A window is larger than its zone"), 1);
    ASSERT_EQ(trayTexts.size(), 1u);
    EXPECT_EQ(trayTexts[0],
              "Big Editor's window cannot be made narrower than 600 pixels; the zone is 360 pixels wide. It is "
              "placed against the zone's outer edge instead, over part of the neighbouring zone.");
    EXPECT_EQ(ownLines(err), "mavelorn: " + trayTexts[0] + "\n");
    ZoneFit::reset();
}

TEST_F(AppDelegateTest, TheOtherRowsRunTheirHandlers) {
    returningUser();
    Config::addresses().updateHost = "downloads.example.org";  // the fixture puts the build's back
    launch();
    open();
    log.clear();
    choose("Settings...");
    choose("Check for updates...");
    choose("Quit Mavelorn");
    EXPECT_EQ(log, (std::vector<std::string>{"showSettings", "checkForUpdates", "terminate"}));
    EXPECT_TRUE(desktop->apps.openedURLs.empty());
}

TEST_F(AppDelegateTest, SettingsOpensTheSettingsWindowWhichTakesTheWindowCommands) {
    returningUser();
    steps.showSettings = LaunchSteps::real(*program, *settingsWindow).showSettings;
    launch();
    open();
    choose("Settings...");
    QWidget* window = settingsWindow->window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, 2000));
    QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());
    // Reopening shows the same window again.
    delegate->reopen();
    EXPECT_TRUE(window->isVisible());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, 2000));
    QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(log.back(), "terminate");
}

TEST_F(AppDelegateTest, AWindowActionActsOnTheWindowFocusedAFractionOfASecondLater) {
    returningUser();
    auto& first = openFocusedWindow(editor, start);
    auto& second = openWindow(terminal, start);
    launch();
    open();
    choose("Snap to zone 1 | Ctrl+Alt+1");
    EXPECT_EQ(first.frame, start);  // the handler returns at once
    desktop->advance(0.14);
    focus(second);  // the menu has closed and the focus went back
    desktop->advance(0.02);
    EXPECT_EQ(first.frame, start);
    EXPECT_EQ(second.frame, (Rect{0, 25, 480, 438}));  // zone 1 of the fresh layout
}

TEST_F(AppDelegateTest, TagsOutOfRangeDoNothing) {
    returningUser();
    settings().userLayouts = {Layout{"Desk", Presets::pad({Presets::z(0, 0, 100, 100)})}};
    launch();
    log.clear();
    const auto zones = settings().zones;
    const std::size_t pending = desktop->queue.pending();
    for (int tag : {-1, ActionID::count, 1000}) delegate->runMenuAction(tag);
    for (int tag : {-1, static_cast<int>(Presets::all().size()), 1001, 5000}) delegate->applyLayout(tag);
    EXPECT_EQ(desktop->queue.pending(), pending);
    EXPECT_EQ(settings().zones, zones);
    EXPECT_TRUE(log.empty());
    delegate->applyLayout(1000);  // the last valid tag still works
    EXPECT_EQ(settings().zones, settings().userLayouts[0].zones);
}

TEST_F(AppDelegateTest, WithTwoMonitorsTheLayoutsAreForTheFocusedWindowsMonitorAndSaySo) {
    returningUser();
    const Screen right = world().addScreen({1440, 0, 1280, 900}, Rect{1440, 0, 1280, 900}, "HDMI-1");
    addApp(10, "org.sample.editor");
    openFocusedWindow(10, {1600, 100, 400, 300});
    launch();
    QMenu* menu = open();
    ASSERT_NE(item(menu, "Layouts (HDMI-1)"), nullptr);
    choose("Halves");
    EXPECT_EQ(CurrentLayout::zones(right), Presets::all()[1].zones);
    EXPECT_EQ(settings().zones, Presets::all()[0].zones) << "the primary keeps its layout";
    menu = open();
    EXPECT_TRUE(item(menu, "Halves")->isChecked());
    EXPECT_NE(item(menu, "Snap to zone 2 | Ctrl+Alt+2"), nullptr);
    EXPECT_EQ(item(menu, "Snap to zone 3 | Ctrl+Alt+3"), nullptr) << "no zone 3 in Halves";
}

// Once monitors have settled after a change, the hot keys follow and so does the settings window
// (its monitor chooser), open or not.
TEST_F(AppDelegateTest, AMonitorChangeRefreshesTheSettingsOnceSettled) {
    returningUser();
    launch();
    log.clear();
    world().addScreen({1440, 0, 1280, 900}, Rect{1440, 0, 1280, 900}, "HDMI-1");
    EXPECT_TRUE(log.empty()) << "not before the monitors settle";
    desktop->advance(WindowEngine::screensSettleDelay + 0.01);
    EXPECT_EQ(log, (std::vector<std::string>{"registerHotKeys", "refreshSettings"}));
}

TEST_F(AppDelegateTest, ALayoutAppliedByCommandGoesToTheFocusedWindowsMonitorAndShowsItsZones) {
    returningUser();
    const Screen right = world().addScreen({1440, 0, 1280, 900}, Rect{1440, 0, 1280, 900}, "HDMI-1");
    addApp(10, "org.sample.editor");
    openFocusedWindow(10, {1600, 100, 400, 300});
    launch();
    delegate->applyLayout(1);  // "Halves", as `mavelorn layout Halves` asks
    EXPECT_EQ(CurrentLayout::zones(right), Presets::all()[1].zones);
    EXPECT_EQ(settings().zones, Presets::all()[0].zones);
    ASSERT_TRUE(desktop->overlay.visible());
    EXPECT_EQ(desktop->overlay.screen(), right);
    desktop->advance(0.5);
    EXPECT_FALSE(desktop->overlay.visible());
}

TEST_F(AppDelegateTest, TheIconIsTheFirstGlyphThereIsOrTheTitleMV) {
    returningUser();
    std::vector<std::string> asked;
    delegate = std::make_unique<AppDelegate>(steps);
    delegate->symbolImage = [&](const std::string& name) {
        asked.push_back(name);
        return name == "rectangle.3.group" ? QIcon() : StatusIcon::symbol(name);
    };
    delegate->refreshStatusIcon();  // before launch there is no icon to set
    EXPECT_TRUE(asked.empty());
    delegate->launch();
    EXPECT_EQ(asked, (std::vector<std::string>{"rectangle.3.group", "square.grid.2x2"}));
    EXPECT_TRUE(delegate->title().isEmpty());
    EXPECT_EQ(delegate->statusItem()->toolTip(), "Mavelorn");

    delegate->symbolImage = [](const std::string&) { return QIcon(); };
    delegate->refreshStatusIcon();
    EXPECT_EQ(delegate->title(), "MV");
    EXPECT_EQ(delegate->statusItem()->toolTip(), "MV");
    EXPECT_FALSE(delegate->statusItem()->icon().isNull());
}

}  // namespace
}  // namespace mavelorn
