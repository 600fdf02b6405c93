// SPDX-License-Identifier: MIT
// Start-up in its fixed order, the tray icon and menu, the item handlers, reopening and exit.
#include "app/app_delegate.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QMessageBox>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "app/app_icon.h"
#include "app/desktop_offers.h"
#include "app/menu_outputs.h"
#include "app/status_icon.h"
#include "model/current_layout.h"
#include "model/per_workspace.h"
#include "model/presets.h"
#include "model/store.h"
#include "placement/layout_switch.h"
#include "placement/zone_fit.h"
#include "seams/services.h"
#include "system/updater.h"
#include "system/window_manager.h"

namespace mavelorn {

namespace {

// The pause between choosing a window action and running it, so the menu is gone and the
// window that had the focus has it again.
constexpr double menuActionDelay = 0.15;

const QString fallbackTitle = QStringLiteral("MV");

// Where the program's menu is: a tray, GNOME Shell's top bar, or nowhere yet.
enum class MenuPlace { tray, topBar, none };

std::string welcomeText(MenuPlace menu) {
    const QString app = Config::appName;
    auto said = [](const QString& s) { return s.toStdString(); };
    std::string text = said(menu == MenuPlace::topBar
                                ? QCoreApplication::translate("mavelorn::AppDelegate",
                                                              "%1 moves windows through its extension of GNOME Shell.")
                                      .arg(app)
                                : QCoreApplication::translate("mavelorn::AppDelegate",
                                                              "%1 puts windows into zones through the desktop's window "
                                                              "manager; most window managers work with it.")
                                      .arg(app));
    const WindowManager::Status wm = WindowManager::status();
    if (wm.onlyX11Windows) text += " " + WindowManager::onlyX11WindowsText();
    if (!wm.runs) text += " " + WindowManager::statusText(wm);
    text += "\n\n" +
            said(QCoreApplication::translate("mavelorn::AppDelegate",
                                             "Try it: press Ctrl+Alt+1 to 5 to snap the focused window into a "
                                             "zone, or hold Shift while dragging a window to see the zones.")) +
            " ";
    if (menu == MenuPlace::topBar)
        return text +
               said(QCoreApplication::translate("mavelorn::AppDelegate",
                                                "Click the %1 icon in the top bar, then Settings, to design your "
                                                "own layout.")
                        .arg(app));
    // Desktops without a tray have no icon to point to.
    if (menu == MenuPlace::none)
        return text +
               said(QCoreApplication::translate("mavelorn::AppDelegate",
                                                "No tray shows the %1 icon yet: to design your own layout, start "
                                                "%1 again (or run \"mavelorn settings\") to open its "
                                                "settings.")
                        .arg(app));
    return text + said(QCoreApplication::translate("mavelorn::AppDelegate",
                                                   "Click the %1 icon in the panel's tray, then Settings, to design "
                                                   "your own layout.")
                           .arg(app));
}

void call(const std::function<void()>& step) {
    if (step) step();
}

}  // namespace

namespace {

LaunchSteps realSteps(Program& p, std::function<void()> showSettings, std::function<void()> refreshSettings) {
    LaunchSteps s;
    s.registerHotKeys = [&p] { p.hotKeys.registerAll(); };
    s.startDragTracker = [&p] { p.dragSnap.start(); };
    s.stopDragTracker = [&p] { p.dragSnap.stop(); };
    s.startAppPlacer = [&p] { p.appPlacer.start(); };
    s.checkIfDue = Updater::checkIfDue;
    s.checkForUpdates = [] { Updater::check(true); };
    s.showSettings = std::move(showSettings);
    s.refreshSettings = std::move(refreshSettings);
    s.terminate = [] { QCoreApplication::quit(); };
    s.runAction = [&p](ActionID action) { p.runner.run(action); };
    s.takenShortcuts = [&p] { return p.hotKeys.refused(); };
    s.zoneCounts = [&p](const Screen& screen) { return p.engine.zoneCounts(screen); };
    s.followScreens = [&p](std::function<void()> then) { p.engine.followScreens(std::move(then)); };
    s.followWindows = [&p] { p.engine.followWindows(); };
    // A layout shortcut changes the layouts the settings window shows.
    p.hotKeys.afterLayoutShortcut = s.refreshSettings;
    return s;
}

}  // namespace

LaunchSteps LaunchSteps::real(Program& p, SettingsWindowController& settings) {
    return realSteps(
        p, [&settings] { settings.show(); }, [&settings] { settings.refreshAll(); });
}

LaunchSteps LaunchSteps::real(Program& p, SettingsOnDemand& settings) {
    return realSteps(
        p, [&settings] { settings.get().show(); },
        [&settings] {
            if (SettingsWindowController* made = settings.made()) made->refreshAll();
        });
}

AppDelegate::AppDelegate(LaunchSteps steps)
    : symbolImage(AppIcon::traySymbol),
      trayMessage([this](const QString& title, const QString& text) {
          if (statusItem_) statusItem_->showMessage(title, text, QSystemTrayIcon::Warning);
      }),
      trayShown([] { return QSystemTrayIcon::isSystemTrayAvailable(); }),
      messageWindow([](const QString& title, const QString& text) {
          // Not modal and not waited for: it may come up in the middle of an action.
          auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok);
          box->setAttribute(Qt::WA_DeleteOnClose);
          box->setWindowModality(Qt::NonModal);
          box->show();
      }),
      steps_(std::move(steps)),
      mainMenu_([this] { quit(); }) {}

AppDelegate::~AppDelegate() {
    // The steps the observers run belong to the program's parts, which may go after the delegate.
    if (NotificationCenter* center = services().notifications)
        for (NotificationCenter::Token t : observed_) center->remove(t);
}

void AppDelegate::launch() {
    if (state_ != State::starting) return;
    // 1. One copy per user: a second one hands over to the first before it creates anything.
    if (steps_.anotherCopyRuns && steps_.anotherCopyRuns()) {
        state_ = State::duplicate;
        call(steps_.terminate);
        return;
    }
    // 2. The window and editing commands, as shortcuts of the program's windows.
    mainMenu_.install();
    // 3. The tray icon and its menu, filled each time it opens; in GNOME Shell's top bar too.
    createStatusItem();
    // 4 to 6. Hot keys, drag snapping, placement of new windows of remembered applications; what
    // is remembered of a window goes with it. With a layout per workspace the shown workspace's
    // layouts come first, since the hot keys of switched-off zones depend on them.
    PerWorkspace::follow([refresh = steps_.refreshSettings] { call(refresh); });
    call(steps_.followWindows);
    call(steps_.registerHotKeys);
    call(steps_.startDragTracker);
    call(steps_.startAppPlacer);
    // 7. Announced changes re-register the hot keys and refresh the icon.
    observeSettingsChanges();
    // 8. The update check, at most once a day; its answer comes later.
    call(steps_.checkIfDue);
    state_ = State::running;
    // A record that could not be read is told of now that the icon can say it.
    tellSaveProblem();
    // 9 and 10. What the desktop takes from the program is said once, with an offer around it:
    // at a first run inside the one welcome, later in an alert of its own.
    const auto taken = steps_.takenShortcuts ? steps_.takenShortcuts() : std::vector<ActionID>{};
    if (!Store::shared().settings.hasOnboarded)
        showWelcome(taken);
    else
        DesktopOffers::offerFreeShortcuts(taken);
    // Offered only once the user has turned edge snapping on, so never at a first start.
    if (steps_.edgeTiling) DesktopOffers::offerEdgeTilingOff(*steps_.edgeTiling);
}

void AppDelegate::willQuit() {
    if (state_ == State::terminating) return;
    const bool started = state_ == State::running;
    state_ = State::terminating;
    // Nothing to save: every change was saved when it was made.
    if (started) call(steps_.stopDragTracker);
}

bool AppDelegate::reopen() {
    call(steps_.showSettings);
    return true;
}

void AppDelegate::createStatusItem() {
    // Where the top bar shows the menu no tray icon stands beside it (a tray extension would
    // show a second one).
    if (topBar_) return refreshTopBar();
    menu_ = std::make_unique<QMenu>();
    connect(menu_.get(), &QMenu::aboutToShow, this, [this] { menuNeedsUpdate(menu_.get()); });
    statusItem_ = std::make_unique<QSystemTrayIcon>();
    statusItem_->setContextMenu(menu_.get());
    // A click opens the menu too, as the secondary button does.
    connect(statusItem_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
        if (why == QSystemTrayIcon::Trigger && menu_ && !menu_->isVisible()) menu_->popup(QCursor::pos());
    });
    refreshStatusIcon();
    // Without a tray the icon waits; it appears as soon as a tray does.
    statusItem_->show();
}

void AppDelegate::observeSettingsChanges() {
    NotificationCenter* center = services().notifications;
    if (!center) return;
    QPointer<AppDelegate> weak(this);
    observed_.push_back(center->observe(settingsChangedNotification, [weak, steps = steps_] {
        const auto taken = [&] { return steps.takenShortcuts ? steps.takenShortcuts() : std::vector<ActionID>{}; };
        const auto takenBefore = taken();
        call(steps.registerHotKeys);
        if (weak) weak->refreshStatusIcon();
        // Rows marked as taken follow the registration just made.
        const auto takenNow = taken();
        if (takenNow != takenBefore) call(steps.refreshSettings);
        MainQueue* queue = services().mainQueue;
        if (!queue) return;
        // A desktop that answers only after the start (GNOME Shell's extension, KWin's bridge)
        // refuses its keys only now; the user may have turned edge snapping on. Each offer is
        // made once, after the handlers of this change have run.
        const bool more = std::any_of(takenNow.begin(), takenNow.end(), [&](ActionID a) {
            return std::find(takenBefore.begin(), takenBefore.end(), a) == takenBefore.end();
        });
        queue->async([weak, more, takenNow, tiling = steps.edgeTiling] {
            if (!weak || weak->state_ != State::running) return;
            if (more) DesktopOffers::offerFreeShortcuts(takenNow);
            if (tiling) DesktopOffers::offerEdgeTilingOff(*tiling);
        });
    }));
    observed_.push_back(center->observe(settingsNotSavedNotification, [weak] {
        if (weak) weak->tellSaveProblem();
    }));
    observed_.push_back(center->observe(windowTooLargeNotification, [weak] {
        if (weak) weak->tellTooLarge();
    }));
    // Monitors that come and go take their snapped windows along, change which zones the zone
    // keys can reach, and which monitors the settings window chooses from.
    if (steps_.followScreens)
        steps_.followScreens([registerHotKeys = steps_.registerHotKeys, refresh = steps_.refreshSettings] {
            call(registerHotKeys);
            call(refresh);
        });
}

void AppDelegate::tellSaveProblem() {
    while (const auto problem = Store::shared().untoldProblem()) {
        const QString app = Config::appName;
        // The line on stderr stays English, for the developers' logs.
        QString text, title = tr("Settings cannot be saved");
        std::string line;
        if (problem->refused) {
            text = tr("%1 cannot read its settings file, so it runs on fresh settings and saves nothing until it is "
                      "started again; the file is left as it is.")
                       .arg(app);
            line = "cannot read the settings, so nothing is saved and the file is left as it is: ";
        } else if (problem->setAside) {
            title = tr("Settings could not be read");
            text = tr("%1 cannot read its settings file, so it runs on fresh settings; the file is kept beside the "
                      "new one, with \".unreadable\" added to its name.")
                       .arg(app);
            line = "cannot read the settings, so they are fresh and the file is kept aside: ";
        } else {
            text = tr("%1 could not save its settings; it tries again with every change.").arg(app);
            line = "cannot save the settings: ";
        }
        std::fprintf(stderr, "mavelorn: %s%s\n", line.c_str(), problem->why.c_str());
        tell(title, text + "\n" + QString::fromStdString(problem->why));
    }
}

void AppDelegate::tell(const QString& title, const QString& text) {
    // Where no tray shows the icon, its message would reach no one.
    if (trayIsShown()) {
        if (trayMessage) trayMessage(title, text);
    } else if (messageWindow) {
        messageWindow(title, text);
    }
}

void AppDelegate::tellTooLarge() {
    while (const auto notice = ZoneFit::untold()) {
        QString name = QString::fromStdString(notice->appClass);
        if (Dialogs* d = services().dialogs)
            if (auto readable = d->applicationName(notice->appClass)) name = QString::fromStdString(*readable);
        auto px = [](double v) { return QString::number(static_cast<long long>(std::lround(v))); };
        const bool wide = notice->least.width > notice->zone.width + 1;
        const bool high = notice->least.height > notice->zone.height + 1;
        // Whole sentences, each with and without the application's name, so that every language can
        // put the name and the numbers where it needs them.
        const QString w = px(notice->least.width), h = px(notice->least.height), zw = px(notice->zone.width),
                      zh = px(notice->zone.height);
        QString text;
        if (name.isEmpty()) {
            if (wide && high)
                text = tr("An application's window cannot be made smaller than %1 × %2 pixels; the zone is %3 × %4.")
                           .arg(w, h, zw, zh);
            else if (wide)
                text = tr("An application's window cannot be made narrower than %1 pixels; the zone is %2 pixels "
                          "wide.")
                           .arg(w, zw);
            else
                text = tr("An application's window cannot be made lower than %1 pixels; the zone is %2 pixels high.")
                           .arg(h, zh);
        } else {
            //: %1 is the application's name.
            if (wide && high)
                text = tr("%1's window cannot be made smaller than %2 × %3 pixels; the zone is %4 × %5.")
                           .arg(name, w, h, zw, zh);
            else if (wide)
                text = tr("%1's window cannot be made narrower than %2 pixels; the zone is %3 pixels wide.")
                           .arg(name, w, zw);
            else
                text =
                    tr("%1's window cannot be made lower than %2 pixels; the zone is %3 pixels high.").arg(name, h, zh);
        }
        text += " " + tr("It is placed against the zone's outer edge instead, over part of the neighbouring zone.");
        std::fprintf(stderr, "mavelorn: %s\n", text.toStdString().c_str());
        tell(tr("A window is larger than its zone"), text);
    }
}

bool AppDelegate::trayIsShown() const { return !topBar_ && (!trayShown || trayShown()); }

void AppDelegate::showWelcome(const std::vector<ActionID>& taken) {
    Dialogs* dialogs = services().dialogs;
    AlertAnswer answer;
    answer.button = -1;  // nobody to ask: nothing chosen
    const DesktopOffers::Offers offers = DesktopOffers::pending(taken, true);
    if (dialogs) {
        dialogs->activateApp();
        AlertSpec alert;
        alert.title = tr("Welcome to %1").arg(Config::appName).toStdString();
        alert.text = welcomeText(topBar_ ? MenuPlace::topBar : trayIsShown() ? MenuPlace::tray : MenuPlace::none);
        DesktopOffers::describe(offers, alert);
        alert.buttons = {tr("Continue").toStdString(), tr("Open settings").toStdString()};
        // The tray icon, which the text points to, opens its menu while the welcome is up.
        alert.modal = false;
        answer = dialogs->runAlert(alert);
    }
    // Saved before anything else can happen, so the welcome comes once per settings record.
    Store::shared().settings.hasOnboarded = true;
    Store::shared().save();
    // Quit chosen from the tray while the welcome waited ends the wait too: nothing taken, no
    // window then; the offers come again as their own alert at the next start.
    if (answer.button < 0 || quitRequested_) return;
    DesktopOffers::take(offers, answer.choices);
    if (answer.button == 1) call(steps_.showSettings);
}

void AppDelegate::refreshStatusIcon() {
    // The top bar's rows show the pause and the shortcuts too.
    refreshTopBar();
    if (!statusItem_) return;
    QIcon image;
    for (const std::string& name : StatusIcon::symbolNames()) {
        if (symbolImage) image = symbolImage(name);
        if (!image.isNull()) break;
    }
    QIcon shown;
    if (!image.isNull()) {
        shown = image;
        title_.clear();
        // The image's description: what a tray shows on hover and reads out.
        statusItem_->setToolTip(QString::fromUtf8(Config::appName));
    } else {
        // A tray shows images only, so the title is drawn as one.
        shown = StatusIcon::titleIcon(fallbackTitle);
        title_ = fallbackTitle;
        statusItem_->setToolTip(fallbackTitle);
    }
    appearsDisabled_ = Runtime::paused;
    statusItem_->setIcon(appearsDisabled_ ? StatusIcon::paused(shown) : shown);
}

void AppDelegate::menuNeedsUpdate(QMenu* menu) { rebuild(menu); }

void AppDelegate::rebuild(QMenu* menu) {
    if (!menu) return;
    menu->clear();
    menuScreen_ = LayoutSwitch::targetScreen();
    QtMenuOutput out(menu, this, [this](StatusMenu::Handler handler, int tag) { choose(handler, tag); });
    fillMenu(out, menuContents());
}

std::vector<StatusMenu::Item> AppDelegate::menuContents() const {
    const auto taken = steps_.takenShortcuts ? steps_.takenShortcuts() : std::vector<ActionID>{};
    const auto counts = menuScreen_ && steps_.zoneCounts ? steps_.zoneCounts(*menuScreen_) : std::vector<int>{};
    return StatusMenu::contents(menuScreen_, taken, counts);
}

void AppDelegate::showInTopBar(gnome::TopBarMenu* topBar, std::string icon) {
    topBar_ = topBar;
    topBarIcon_ = std::move(icon);
    if (!topBar_) return;
    // As the tray's menu, the rows are made afresh each time the menu opens.
    QPointer<AppDelegate> weak(this);
    topBar_->setOpened([weak] {
        if (weak) weak->refreshTopBar();
    });
    topBar_->setActivated([weak](const std::string& id) {
        if (!weak) return;
        if (const auto row = StatusMenu::parseRowId(id)) weak->choose(row->first, row->second);
    });
    if (state_ == State::running) refreshTopBar();
}

void AppDelegate::refreshTopBar() {
    if (!topBar_ || state_ == State::duplicate) return;
    menuScreen_ = LayoutSwitch::targetScreen();
    TopBarOutput out;
    fillMenu(out, menuContents());
    topBar_->show(topBarIcon_, out.rows());
}

void AppDelegate::choose(StatusMenu::Handler handler, int tag) {
    using H = StatusMenu::Handler;
    switch (handler) {
        case H::none:
            return;
        case H::runMenuAction:
            return runMenuAction(tag);
        case H::applyLayout:
            applyLayout(tag, menuScreen_);
            return;
        case H::togglePause:
            return togglePause();
        case H::openSettings:
            return openSettings();
        case H::checkUpdates:
            return checkUpdates();
        case H::quit:
            return quit();
    }
}

void AppDelegate::runMenuAction(int tag) {
    if (tag < 0 || tag >= ActionID::count) return;
    const ActionID action = ActionID::allCases()[static_cast<std::size_t>(tag)];
    MainQueue* queue = services().mainQueue;
    if (!queue || !steps_.runAction) return;
    queue->after(menuActionDelay, [run = steps_.runAction, action] { run(action); });
}

void AppDelegate::applyLayout(int tag) {
    // As a layout shortcut does: the new zones are shown briefly on that monitor.
    const auto on = LayoutSwitch::targetScreen();
    if (applyLayout(tag, on) && on) LayoutSwitch::flash(*on, LayoutSwitch::zoneItems(CurrentLayout::zones(*on), *on));
}

bool AppDelegate::applyLayout(int tag, const std::optional<Screen>& on) {
    const auto layout = StatusMenu::layoutOfTag(tag);
    if (!layout || !LayoutSwitch::apply(*layout, on)) return false;
    call(steps_.refreshSettings);
    return true;
}

void AppDelegate::togglePause() { setPaused(!Runtime::paused); }

void AppDelegate::setPaused(bool paused) {
    if (Runtime::paused == paused) return;
    Runtime::paused = paused;  // not stored: every launch starts unpaused
    refreshStatusIcon();
    emit pausedChanged(paused);
}

void AppDelegate::openSettings() { call(steps_.showSettings); }

void AppDelegate::checkUpdates() { call(steps_.checkForUpdates); }

void AppDelegate::quit() {
    quitRequested_ = true;
    call(steps_.terminate);
}

}  // namespace mavelorn
