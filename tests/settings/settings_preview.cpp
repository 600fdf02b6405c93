// SPDX-License-Identifier: MIT
// Shows the settings window on the simulated desktop with sample settings, for screenshots:
//   settings_preview [layouts|shortcuts|general|appearance|about]
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>

#include "model/presets.h"
#include "model/store.h"
#include "settings/settings_window_controller.h"
#include "support/sim/sim_desktop.h"

using namespace mavelorn;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(true);
    sim::SimDesktop desktop;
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

    using Tab = SettingsWindowController::Tab;
    Tab tab = Tab::layouts;
    if (argc > 1) {
        const char* names[] = {"layouts", "shortcuts", "general", "appearance", "about"};
        for (int i = 0; i < 5; ++i)
            if (std::strcmp(argv[1], names[i]) == 0) tab = static_cast<Tab>(i);
    }
    auto controller = std::make_unique<SettingsWindowController>();
    controller->show(tab);
    // Tells the screenshot script when the window has been painted.
    struct PaintWatch : QObject {
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint && !said) {
                said = true;
                QTimer::singleShot(0, [] { std::printf("painted\n"), std::fflush(stdout); });
            }
            return false;
        }
        bool said = false;
    } watch;
    controller->tabs()->currentWidget()->installEventFilter(&watch);
    const int code = app.exec();
    controller.reset();
    return code;
}
