// SPDX-License-Identifier: MIT
// The program's entry point: the one place that picks the real desktop, then the event loop.
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/app_delegate.h"
#include "app/app_icon.h"
#include "app/command_center.h"
#include "app/command_client.h"
#include "app/command_line.h"
#include "app/dbus_service.h"
#include "app/desktop_offers.h"
#include "app/program.h"
#include "app/single_instance.h"
#include "backends/gnome/gnome_backend.h"
#include "backends/gnome/gnome_probe.h"
#include "backends/gnome/gnome_tiling.h"
#include "backends/kwin/kwin_backend.h"
#include "backends/kwin/kwin_probe.h"
#include "backends/kwin/kwin_windows.h"
#include "backends/posix/installation.h"
#include "backends/qt/qt_dialogs.h"
#include "backends/qt/qt_log.h"
#include "backends/qt/qt_translations.h"
#include "backends/qt/qt_url_loader.h"
#include "backends/x11/compositing.h"
#include "backends/x11/display_probe.h"
#include "backends/x11/named_window.h"
#include "backends/x11/x11_backend.h"
#include "dragsnap/overlay_controller.h"
#include "model/action_id.h"
#include "seams/services.h"

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &c, 1);
}

// A polite request to end (logout, kill, Ctrl-C in a terminal) quits like the menu's quit does.
void quitOnSignals(QApplication& app) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char c;
        [[maybe_unused]] const ssize_t n = ::read(signalPipe[0], &c, 1);
        QCoreApplication::quit();
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
}

// A command goes to the running copy of this user through its socket; it needs no display.
int sendCommand(const mavelorn::CommandProtocol::Command& command) {
    using namespace mavelorn;
    std::string error;
    const auto folder = SingleInstance::runtimeFolder({std::getenv("XDG_RUNTIME_DIR")}, &error);
    if (!folder) {
        std::fprintf(stderr, "mavelorn: Mavelorn is not running (no runtime folder: %s).\n", error.c_str());
        return CommandClient::notRunningStatus;
    }
    const CommandClient::Printed printed = CommandClient::run(command, SingleInstance::socketPath(*folder));
    std::fputs(printed.out.c_str(), stdout);
    std::fputs(printed.err.c_str(), stderr);
    return printed.status;
}

// The symbolic icon for GNOME Shell's top bar: the build tree's copy beside the executable, the
// installed one by its file, or its name in the icon theme.
std::string topBarIcon() {
    using namespace mavelorn;
    const std::string exe = posix::ownExecutable();
    const std::string file = std::string(Config::appId) + "-symbolic.svg";
    const std::string beside = exe.substr(0, exe.find_last_of('/')) + "/icons/" + file;
    if (::access(beside.c_str(), R_OK) == 0) return beside;
    if (const auto data = posix::installedDataFolder(exe))
        if (const std::string installed = *data + "/icons/hicolor/symbolic/apps/" + file;
            ::access(installed.c_str(), R_OK) == 0)
            return installed;
    return std::string(Config::appId) + "-symbolic";
}

}  // namespace

int main(int argc, char** argv) {
    using namespace mavelorn;
    // In the user's language from the first word on; gone after the application object.
    qt::Translations translations;

    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine::Request request = CommandLine::parse(arguments);
    switch (request.kind) {
        case CommandLine::Request::Kind::help:
            std::fputs(CommandLine::usage().c_str(), stdout);
            return 0;
        case CommandLine::Request::Kind::version:
            std::fputs(CommandLine::versionLine().c_str(), stdout);
            return 0;
        case CommandLine::Request::Kind::misuse:
            std::fprintf(stderr, "mavelorn: %s\n%s", request.message.c_str(),
                         request.showUsage ? CommandLine::usage().c_str() : "");
            return CommandLine::misuseStatus;
        case CommandLine::Request::Kind::command:
            return sendCommand(request.command);
        case CommandLine::Request::Kind::run:
            break;
    }

    // In KWin's and GNOME Shell's Wayland sessions no client may move another's windows: KWin
    // itself does, through the bridge script, and GNOME Shell through the program's extension.
    // Everywhere else the program works on X11, also inside a session that offers other
    // platforms, GNOME's X11 session among them (see docs/desktops.md).
    const bool onKWin = kwin::kwinWaylandSession();
    const gnome::ShellSession shell = onKWin ? gnome::ShellSession{} : gnome::probeSession();
    const bool onGnome = shell.gnome && shell.wayland;
    std::string error;
    if (onKWin || onGnome) {
        // Xwayland serves the program's own windows where Qt's Wayland platform is missing.
        ::setenv("QT_QPA_PLATFORM", "wayland;xcb", 1);
    } else {
        // Qt's X11 platform would abort without a display; say so plainly instead.
        if (!x11::probeDisplay(&error)) {
            std::fprintf(stderr, "mavelorn: cannot start without an X display: %s\n", error.c_str());
            return 1;
        }
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    }

    // The lock and the socket keep one copy running and carry the commands: without a folder
    // no one else can enter, a second copy could start beside this one, so none starts.
    const SingleInstance::Places places{std::getenv("XDG_RUNTIME_DIR")};
    const auto folder = SingleInstance::runtimeFolder(places, &error);
    if (!folder) {
        std::fprintf(stderr,
                     "mavelorn: cannot start: there is no private folder for the lock and the socket that keep one "
                     "copy running (%s).\nSet XDG_RUNTIME_DIR to a folder of yours that only you can enter, or have "
                     "%s removed (it may take its owner or the administrator), then start Mavelorn again.\n",
                     error.c_str(), SingleInstance::sharedFolder(places).c_str());
        return 1;
    }
    // Room for the connections of the socket beside the desktop's own descriptors.
    SingleInstance::raiseDescriptorLimit();

    QApplication app(argc, argv);
    qt::installLogSink();
    translations.addToApplication();
    QApplication::setApplicationName(QString::fromUtf8(Config::appName));
    QApplication::setApplicationVersion(QString::fromStdString(Config::version()));
    QApplication::setDesktopFileName(QString::fromUtf8(Config::appId));
    // Every window shows the installed icon; a build tree's the drawn glyph.
    if (const auto data = posix::installedDataFolder(posix::ownExecutable())) AppIcon::addDataFolder(*data);
    QApplication::setWindowIcon(AppIcon::application());
    // It lives in the tray: closing the settings window does not end it.
    QApplication::setQuitOnLastWindowClosed(false);

    // Made after the application object and gone before it, as every window of the program.
    OverlayController overlay;
    std::unique_ptr<x11::X11Backend> x11Platform;
    std::unique_ptr<kwin::KWinBackend> kwinBackend;
    std::unique_ptr<gnome::GnomeBackend> gnomeBackend;
    if (onGnome) {
        // The shell draws the overlay too.
        gnomeBackend = gnome::GnomeBackend::install();
    } else if (onKWin) {
        const auto bridge = kwin::KWinBackend::findBridgeScript();
        if (!bridge) {
            std::fprintf(stderr, "mavelorn: cannot use KWin: the bridge script is not installed\n");
            return 1;
        }
        kwinBackend = kwin::KWinBackend::install(*bridge, *folder);
        kwin::KWinBackend* k = kwinBackend.get();
        // KWin 6 names no X ids: an Xwayland window given by one is found by what Xwayland says of it.
        k->setXWindowNamer([](std::uint64_t id) -> std::optional<kwin::XWindowName> {
            const auto n = x11::nameWindow(id);
            if (!n) return std::nullopt;
            return kwin::XWindowName{n->pid, n->title, n->wmClass};
        });
        overlay.setCompositingQuery([] { return true; });  // KWin always composites
        overlay.setPlacer([k](const Rect& frame) { k->placeOverlay(frame); });
    } else {
        x11Platform = x11::X11Backend::install(&error);
        if (!x11Platform) {
            std::fprintf(stderr, "mavelorn: cannot use the X display: %s\n", error.c_str());
            return 1;
        }
        overlay.setCompositingQuery(x11::compositingQuery(*x11Platform, [&overlay] { overlay.compositingChanged(); }));
    }
    qt::QtUrlLoader urlLoader;
    qt::QtDialogs dialogs;
    services().urlLoader = &urlLoader;
    services().dialogs = &dialogs;
    if (!gnomeBackend) services().overlay = &overlay;

    // The program's parts, made once the desktop's seams stand, and gone before them.
    Program program;
    // Its tabs wait until something shows or refreshes them: the first key grab does not.
    SettingsOnDemand settings([&program] {
        return std::make_unique<SettingsWindowController>(
            [&program](ActionID a) { return program.hotKeys.isTaken(a); });
    });
    SingleInstance instance(*folder);
    int exitStatus = 0;
    LaunchSteps steps = LaunchSteps::real(program, settings);
    if (gnomeBackend)
        steps.edgeTiling = DesktopOffers::EdgeTiling{"GNOME", [] { return gnome::mutterEdgeTiling(); },
                                                     [] { return gnome::setMutterEdgeTiling(false); }};
    AppDelegate* running = nullptr;
    CommandCenter commands({
        [&](int tag) { running->applyLayout(tag); },
        [&](bool paused) { running->setPaused(paused); },
        [&] { running->openSettings(); },
        // Once the answer is written: ending the event loop at once could leave it unsent.
        [&] { QTimer::singleShot(0, running, [&] { running->quit(); }); },
        [&program](ActionID a, WindowId w) { program.runner.run(a, w); },
        [&program] { return program.hotKeys.refused(); },
    });
    instance.commands = [&](const std::string& line) { return commands.answer(line); };
    std::unique_ptr<DBusService> bus;
    steps.anotherCopyRuns = [&] {
        switch (instance.claim()) {
            case SingleInstance::Claim::first:
                break;
            case SingleInstance::Claim::duplicate:
                return true;
            case SingleInstance::Claim::unanswered:
                std::fprintf(stderr,
                             "mavelorn: Mavelorn already runs, but did not answer; it may be busy, or stopped (see "
                             "'mavelorn status').\n");
                exitStatus = 1;
                return true;
            case SingleInstance::Claim::unavailable:
                // Without the lock nothing keeps a second copy from running beside this one.
                std::fprintf(stderr, "mavelorn: cannot start: no lock for one running copy: %s\n",
                             instance.problem().c_str());
                exitStatus = 1;
                return true;
        }
        // Holding the lock, this copy is the only writer: saves that a kill cut short leave nothing.
        services().storage->removeInterruptedWrites();
        // Only the one copy loads the bridge: a second would replace the first one's.
        if (kwinBackend) kwinBackend->start();
        // Only the one copy shows its menu in the top bar, enables the extension and tells why it
        // does not run.
        if (gnomeBackend) gnomeBackend->start();
        // The one copy also owns the name on the session bus, when there is one.
        bus = DBusService::publish(commands);
        if (bus) QObject::connect(running, &AppDelegate::pausedChanged, bus.get(), &DBusService::PausedChanged);
        return false;
    };

    AppDelegate delegate(steps);
    running = &delegate;
    // GNOME Shell shows no tray: the same menu goes to the top bar.
    if (gnomeBackend) delegate.showInTopBar(&gnomeBackend->menu(), topBarIcon());
    QObject::connect(&instance, &SingleInstance::reopenRequested, &delegate, [&delegate] { delegate.reopen(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, [&delegate] { delegate.willQuit(); });
    quitOnSignals(app);
    QTimer::singleShot(0, &delegate, [&delegate] { delegate.launch(); });
    const int status = app.exec();
    // Its queries must not reach the closed connection while the rest goes.
    overlay.setCompositingQuery(nullptr);
    overlay.setPlacer(nullptr);
    return exitStatus ? exitStatus : status;
}
