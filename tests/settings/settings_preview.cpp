// SPDX-License-Identifier: MIT
// Shows the settings window, or one of the program's dialogs, on the simulated desktop with sample
// settings, for screenshots (scripts/screenshots):
//   settings_preview [layouts|shortcuts|general|appearance|about|refused|saveas|welcome|traymenu]
//                    [--keyboard us|de] [--real-keys]
// --real-keys records shortcuts from the real key presses of the X server (xdotool can send them).
// "refused" is the Layouts tab with a value typed that does not fit; "saveas" and "welcome" are
// the real dialogs of those names. Prints "painted" and the window's id once it is drawn.
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/menu_outputs.h"
#include "app/status_menu.h"
#include "backends/qt/qt_dialogs.h"
#include "backends/qt/qt_key_monitor.h"
#include "backends/qt/qt_translations.h"
#include "model/presets.h"
#include "model/store.h"
#include "placement/layout_switch.h"
#include "settings/settings_window_controller.h"
#include "support/sim/sim_desktop.h"

using namespace mavelorn;

namespace {

// Tells the screenshot script which window to take, once it has been painted.
class PaintWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(watched);
        if (e->type() == QEvent::Paint && !said && w && w->isVisible()) {
            said = true;
            const unsigned long long id = w->window()->winId();
            QTimer::singleShot(0, [id] { std::printf("painted %llu\n", id), std::fflush(stdout); });
        }
        return false;
    }
    bool said = false;
};

// What the keys print on a German layout, as the X11 backend reads them from the keymap.
void germanKeyboard(sim::SimHotKeys& keys) {
    keys.labels = {{21, "Z"},      {44, "Y"}, {12, "\u00df"}, {13, "\u00b4"}, {26, "\u00dc"}, {27, "+"}, {39, "\u00d6"},
                   {40, "\u00c4"}, {41, "^"}, {43, "#"},      {51, ","},      {52, "."},      {53, "-"}, {86, "<"}};
}

}  // namespace

int main(int argc, char** argv) {
    // In the language of the locale, as the program is (LANG=de_DE.UTF-8 scripts/screenshots).
    qt::Translations translations;
    QApplication app(argc, argv);
    translations.addToApplication();
    app.setQuitOnLastWindowClosed(true);
    sim::SimDesktop desktop;
    std::string mode = "layouts";
    std::unique_ptr<qt::QtKeyMonitor> realKeys;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--real-keys") == 0) {
            realKeys = std::make_unique<qt::QtKeyMonitor>();
            services().ownKeys = realKeys.get();
        } else if (std::strcmp(argv[i], "--keyboard") == 0 && i + 1 < argc) {
            if (std::strcmp(argv[++i], "de") == 0) germanKeyboard(desktop.hotKeys);
        } else {
            mode = argv[i];
        }
    }
    desktop.session.name = "Openbox";
    desktop.dialogs.installedApps = {{"org.sample.Editor", "Text Editor"}, {"org.sample.Player", "Music Player"}};
    // Two monitors, so the Layouts tab shows its monitor chooser.
    desktop.world.addScreen({0, 0, 1920, 1080}, Rect{0, 0, 1920, 1050}, "DP-1");
    desktop.world.addScreen({1920, 0, 1440, 900}, Rect{1920, 0, 1440, 900}, "HDMI-1");
    AppSettings& s = Store::shared().settings;
    s.gap = 8;
    s.margin = 4;
    s.ignoredApps = {"org.sample.Editor", "org.sample.Player", "com.example.retired"};
    s.appZones = {{"org.sample.Terminal", 0}, {"org.sample.Browser", 3}};
    s.userLayouts = {Layout{"Desk", Presets::pad({Presets::z(0, 0, 60, 100), Presets::z(60, 0, 40, 100)})}};
    Store::shared().layouts.layoutShortcuts = {
        {{false, "3 top + 2 bottom"}, {20, Modifier::ctrl | Modifier::alt | Modifier::super}}};  // Ctrl+Alt+Super+T
    // The free combinations offered for the halves, and one row marked as taken.
    s.bindings["leftHalf"] = {51, Modifier::ctrl | Modifier::alt};
    s.bindings["topHalf"] = {26, Modifier::ctrl | Modifier::alt};
    const auto taken = [](ActionID a) { return a == ActionID::nextDisplay; };

    PaintWatch watch;
    if (mode == "saveas" || mode == "welcome") {
        QApplication::setApplicationDisplayName(Config::appName);
        // The program's icon, as the installed program shows it beside its alerts.
        QApplication::setWindowIcon(QIcon(QStringLiteral(MAVELORN_SOURCE_DIR "/data/icons/org.mavelorn.Mavelorn.svg")));
        qt::QtDialogs dialogs;
        AlertSpec spec;
        if (mode == "saveas") {
            spec.title = "Save layout";
            spec.text = "\u201cHalves\u201d is the name of a built-in layout. Choose another name:";
            spec.buttons = {"Save", "Cancel"};
            spec.hasTextField = true;
            spec.fieldText = "Halves";
        } else {
            spec.title = std::string("Welcome to ") + Config::appName;
            // As the first start under KWin shows it, with two of the factory shortcuts taken.
            spec.text =
                "Mavelorn puts windows into zones through the desktop's window manager; most window managers work "
                "with it.\n\nTry it: press Ctrl+Alt+1 to 5 to snap the focused window into a zone, or hold Shift "
                "while dragging a window to see the zones. Click the Mavelorn icon in the panel's tray, then "
                "Settings, to design your own layout.\n\nAnother program (often the window manager) already uses "
                "some shortcuts, so they do nothing in Mavelorn; free ones can take their place:\nLeft half: "
                "Ctrl+Alt+Left \u2192 Ctrl+Alt+Comma\nRight half: Ctrl+Alt+Right \u2192 Ctrl+Alt+Period\n\nKWin puts a "
                "window dragged with Shift held into its own tiles, so Mavelorn's zones would not get it.";
            spec.choices = {{"Use the free shortcuts", true},
                            {"Show the zones while Ctrl is held during a drag", true}};
            spec.buttons = {"Continue", "Open settings"};
        }
        app.installEventFilter(&watch);
        dialogs.runAlert(spec);
        return 0;
    }

    // The tray menu as it opens, its rows in the locale's language.
    if (mode == "traymenu") {
        QMenu menu;
        QtMenuOutput out(&menu, &app, [](StatusMenu::Handler, int) {});
        fillMenu(out, StatusMenu::contents(LayoutSwitch::targetScreen(), {ActionID::nextDisplay}));
        menu.installEventFilter(&watch);
        menu.popup(QPoint(40, 40));
        return app.exec();
    }

    using Tab = SettingsWindowController::Tab;
    Tab tab = Tab::layouts;
    const char* names[] = {"layouts", "shortcuts", "general", "appearance", "about"};
    for (int i = 0; i < 5; ++i)
        if (mode == names[i]) tab = static_cast<Tab>(i);
    auto controller = std::make_unique<SettingsWindowController>(taken);
    controller->show(tab);
    if (mode == "refused") {
        QLineEdit* x = controller->layouts().fields()[0];
        x->setFocus();
        x->selectAll();
        QTest::keyClicks(x, "150");
    }
    controller->tabs()->currentWidget()->installEventFilter(&watch);
    const int code = app.exec();
    controller.reset();
    return code;
}
