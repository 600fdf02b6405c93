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
#include "app/single_instance.h"
#include "backends/kwin/kwin_accessibility.h"
#include "backends/kwin/kwin_platform.h"
#include "backends/kwin/kwin_probe.h"
#include "backends/posix/installation.h"
#include "backends/qt/qt_dialogs.h"
#include "backends/qt/qt_url_loader.h"
#include "backends/x11/compositing.h"
#include "backends/x11/display_probe.h"
#include "backends/x11/named_window.h"
#include "backends/x11/real_platform.h"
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
    const auto folder = SingleInstance::runtimeFolder(std::getenv("XDG_RUNTIME_DIR"), "/tmp", &error);
    if (!folder) {
        std::fprintf(stderr, "mavelorn: Mavelorn is not running (no runtime folder: %s).\n", error.c_str());
        return CommandClient::notRunningStatus;
    }
    const CommandClient::Printed printed = CommandClient::run(command, SingleInstance::socketPath(*folder));
    std::fputs(printed.out.c_str(), stdout);
    std::fputs(printed.err.c_str(), stderr);
    return printed.status;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace mavelorn;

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

    // In KWin's Wayland session no client may move another's windows: KWin itself does, through
    // the bridge script. Everywhere else the program works on X11, also inside a session that
    // offers other platforms.
    const bool onKWin = kwin::kwinWaylandSession();
    std::string error;
    if (onKWin) {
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

    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(Config::appName));
    QApplication::setApplicationVersion(QString::fromStdString(Config::version()));
    QApplication::setDesktopFileName(QString::fromUtf8(Config::appId));
    // Every window shows the installed icon; a build tree's the drawn glyph.
    if (const auto data = posix::installedDataFolder(posix::ownExecutable())) AppIcon::addDataFolder(*data);
    QApplication::setWindowIcon(AppIcon::application());
    // It lives in the tray: closing the settings window does not end it.
    QApplication::setQuitOnLastWindowClosed(false);

    const auto folder = SingleInstance::runtimeFolder(std::getenv("XDG_RUNTIME_DIR"), "/tmp");
    std::unique_ptr<x11::RealPlatform> x11Platform;
    std::unique_ptr<kwin::KWinPlatform> kwinPlatform;
    if (onKWin) {
        const auto bridge = kwin::KWinPlatform::findBridgeScript();
        if (!bridge || !folder) {
            std::fprintf(stderr, "mavelorn: cannot use KWin: %s\n",
                         bridge ? "no folder for runtime files" : "the bridge script is not installed");
            return 1;
        }
        kwinPlatform = kwin::KWinPlatform::install(*bridge, *folder);
        kwin::KWinPlatform* k = kwinPlatform.get();
        // KWin 6 names no X ids: an Xwayland window given by one is found by what Xwayland says of it.
        k->setXWindowNamer([](std::uint64_t id) -> std::optional<kwin::XWindowName> {
            const auto n = x11::nameWindow(id);
            if (!n) return std::nullopt;
            return kwin::XWindowName{n->pid, n->title, n->wmClass};
        });
        OverlayController::shared().setCompositingQuery([] { return true; });  // KWin always composites
        OverlayController::shared().setPlacer([k](const Rect& frame) { k->placeOverlay(frame); });
    } else {
        x11Platform = x11::RealPlatform::install(&error);
        if (!x11Platform) {
            std::fprintf(stderr, "mavelorn: cannot use the X display: %s\n", error.c_str());
            return 1;
        }
        OverlayController::shared().setCompositingQuery(x11::compositingQuery(*x11Platform));
    }
    qt::QtUrlLoader urlLoader;
    qt::QtDialogs dialogs;
    services().urlLoader = &urlLoader;
    services().dialogs = &dialogs;
    services().overlay = &OverlayController::shared();

    SingleInstance instance(folder.value_or(""));
    LaunchSteps steps = LaunchSteps::real();
    AppDelegate* running = nullptr;
    CommandCenter commands({
        [&](int tag) { running->applyLayout(tag); },
        [&](bool paused) { running->setPaused(paused); },
        [&] { running->openSettings(); },
        // Once the answer is written: ending the event loop at once could leave it unsent.
        [&] { QTimer::singleShot(0, running, [&] { running->quit(); }); },
    });
    instance.commands = [&](const std::string& line) { return commands.answer(line); };
    std::unique_ptr<DBusService> bus;
    // Without a folder for the lock the test is skipped, as for a program without an identifier.
    steps.anotherCopyRuns = [&] {
        if (folder) {
            const auto claim = instance.claim();
            if (claim == SingleInstance::Claim::duplicate) return true;
            // Holding the lock, this copy is the only writer: saves that a kill cut short leave nothing.
            if (claim == SingleInstance::Claim::first) services().defaults->removeInterruptedWrites();
        }
        // Only the one copy loads the bridge: a second would replace the first one's.
        if (kwinPlatform) kwinPlatform->start();
        // The one copy also owns the name on the session bus, when there is one.
        bus = DBusService::publish(commands);
        if (bus) QObject::connect(running, &AppDelegate::pausedChanged, bus.get(), &DBusService::PausedChanged);
        return false;
    };

    AppDelegate delegate(steps);
    running = &delegate;
    QObject::connect(&instance, &SingleInstance::reopenRequested, &delegate,
                     [&delegate] { delegate.applicationShouldHandleReopen(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate,
                     [&delegate] { delegate.applicationWillTerminate(); });
    quitOnSignals(app);
    QTimer::singleShot(0, &delegate, [&delegate] { delegate.applicationDidFinishLaunching(); });
    const int status = app.exec();
    // The overlay outlives this function; its query must not reach the closed connection.
    OverlayController::shared().setCompositingQuery(nullptr);
    OverlayController::shared().setPlacer(nullptr);
    return status;
}
