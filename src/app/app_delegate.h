// SPDX-License-Identifier: MIT
// The application delegate: the launch sequence, the tray icon and its menu, reopening and exit.
#pragma once

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop_offers.h"
#include "app/main_menu.h"
#include "app/program.h"
#include "app/status_menu.h"
#include "backends/gnome/gnome_shell_ui.h"
#include "seams/screens.h"
#include "settings/settings_window_controller.h"

namespace mavelorn {

// The settings window's controller, made the first time something needs it: its tabs cost more
// than the first key grab of a start should wait for, and tabs never made need no refresh.
class SettingsOnDemand {
public:
    using Make = std::function<std::unique_ptr<SettingsWindowController>()>;
    explicit SettingsOnDemand(Make make) : make_(std::move(make)) {}
    SettingsWindowController& get() {
        if (!made_) made_ = make_();
        return *made_;
    }
    // Null until get() made it.
    SettingsWindowController* made() const { return made_.get(); }

private:
    Make make_;
    std::unique_ptr<SettingsWindowController> made_;
};

// The services the delegate starts and calls, in launch order; the real ones unless a test wraps one.
struct LaunchSteps {
    // True when another copy of the program runs (and was told to show its settings): launch stops.
    std::function<bool()> anotherCopyRuns;
    std::function<void()> registerHotKeys;
    std::function<void()> startDragTracker;
    std::function<void()> stopDragTracker;
    std::function<void()> startAppPlacer;
    std::function<void()> checkIfDue;
    std::function<void()> checkForUpdates;  // the check the user asks for
    std::function<void()> showSettings;     // the settings window, no particular tab
    std::function<void()> refreshSettings;  // every tab of the settings window, shown or not
    // Ends the event loop; the exit step runs after it.
    std::function<void()> terminate;
    // What the menu's window actions run, on the focused window.
    std::function<void(ActionID)> runAction;
    // The actions whose shortcut another program holds, as the last registration found.
    std::function<std::vector<ActionID>()> takenShortcuts;
    // How many windows each zone of a monitor's layout holds now, by zone index.
    std::function<std::vector<int>(const Screen&)> zoneCounts;
    // Follows monitors that come and go; then runs after each settled change.
    std::function<void(std::function<void()> then)> followScreens;
    // Forgets windows that go, once at start.
    std::function<void()> followWindows;
    // The desktop's own edge tiling, where it has one that the program can switch off.
    std::optional<DesktopOffers::EdgeTiling> edgeTiling;

    // The program's own parts.
    static LaunchSteps real(Program& program, SettingsWindowController& settings);
    static LaunchSteps real(Program& program, SettingsOnDemand& settings);
};

class AppDelegate : public QObject {
    Q_OBJECT
public:
    enum class State { starting, duplicate, running, terminating };

    explicit AppDelegate(LaunchSteps steps);
    ~AppDelegate() override;

    // The start-up sequence, then the program runs; the exit step; the user started the program
    // again while it runs.
    void launch();
    void willQuit();
    bool reopen();

    void refreshStatusIcon();
    void menuNeedsUpdate(QMenu* menu);
    // Empties the menu and fills it with the rows of StatusMenu::contents().
    void rebuild(QMenu* menu);
    // A desktop without a tray shows the same rows in its top bar (GNOME Shell), with this icon
    // (a name or an absolute path); a chosen row runs the same handler as the tray's.
    void showInTopBar(gnome::TopBarMenu* topBar, std::string icon);
    void refreshTopBar();
    // The rows for the monitor the menu is for, with the windows each zone holds.
    std::vector<StatusMenu::Item> menuContents() const;

    // Item handlers; the two that take a tag read it from the chosen item.
    void runMenuAction(int tag);
    // For the focused window's monitor; chosen in the menu, for the monitor the menu named.
    void applyLayout(int tag);
    void togglePause();
    // Pauses or resumes as the pause item does, from the menu or from a command.
    void setPaused(bool paused);
    void openSettings();
    void checkUpdates();
    void quit();

    State state() const { return state_; }
    QSystemTrayIcon* statusItem() const { return statusItem_.get(); }
    QMenu* menu() const { return menu_.get(); }
    MainMenu& mainMenu() { return mainMenu_; }
    // What stands beside or instead of the image: empty while a glyph is shown, "MV" otherwise.
    const QString& title() const { return title_; }
    bool appearsDisabled() const { return appearsDisabled_; }

    // The glyph of a symbol name, null when there is none; the installed or drawn ones unless replaced.
    std::function<QIcon(const std::string&)> symbolImage;
    // A message from the tray icon: the tray's own balloon or notification unless replaced.
    std::function<void(const QString& title, const QString& text)> trayMessage;
    // Whether the desktop shows tray icons now (a panel with a tray, or a StatusNotifierItem host).
    std::function<bool()> trayShown;
    // The same message where no tray shows one: a small window of its own unless replaced.
    std::function<void(const QString& title, const QString& text)> messageWindow;

signals:
    // The pause flag changed, by whichever way.
    void pausedChanged(bool paused);

private:
    void createStatusItem();
    void observeSettingsChanges();
    // The first start's one dialog: the welcome, with the offers for what the desktop takes.
    void showWelcome(const std::vector<ActionID>& taken);
    // A desktop that cannot say counts as one with a tray.
    bool trayIsShown() const;
    // Each problem once: why the settings cannot be saved or were not read, in the tray and on
    // standard error.
    void tellSaveProblem();
    // Tells each application whose window stayed larger than its zone, once.
    void tellTooLarge();
    // A message in the tray, or in a small window of its own where no tray shows the icon.
    void tell(const QString& title, const QString& text);
    void choose(StatusMenu::Handler handler, int tag);
    // False when the tag names no layout.
    bool applyLayout(int tag, const std::optional<Screen>& on);

    LaunchSteps steps_;
    State state_ = State::starting;
    MainMenu mainMenu_;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> statusItem_;
    QString title_;
    bool appearsDisabled_ = false;
    // The monitor the menu's layouts were shown for when it last opened.
    std::optional<Screen> menuScreen_;
    bool quitRequested_ = false;
    gnome::TopBarMenu* topBar_ = nullptr;
    std::string topBarIcon_;
    std::vector<std::uint64_t> observed_;  // the notification observers, removed when the delegate goes
};

}  // namespace mavelorn
