// SPDX-License-Identifier: MIT
// A headless KWin Wayland session for the tests: its own D-Bus session bus, KWin with Xwayland,
// a tray host, fake input, and a script that reports every window's frame back to the harness.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/fake_input.h"
#include "support/process.h"

namespace mavelorn::wayland {

struct Frame {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const Frame&, const Frame&) = default;
};
std::ostream& operator<<(std::ostream& os, const Frame& f);

struct KWinWindow {
    std::string id;
    int pid = 0;
    std::string resourceClass;
    std::string title;
    Frame frame;
    bool active = false;
    bool keepAbove = false;
    bool x11 = false;
    std::uint64_t xid = 0;  // an Xwayland window's X id (KWin 6 names none: the client's own word)
};

class Harness;

// The X display the harness reserves for Xwayland: its number, lock file, socket path and the
// listening sockets that KWin takes over.
struct XDisplaySockets {
    int number = -1;
    std::string lock, path;
    bool ownsPath = false;
    std::vector<int> fds;
    void closeSockets();
    void release();  // the sockets closed, the lock file and socket path removed
};

class KWinSession {
public:
    static constexpr int width = 1440, height = 900;

    // Starts everything, with that many outputs of width by height side by side, and waits
    // until KWin has said what windows it has; null with the reason when it cannot.
    static std::unique_ptr<KWinSession> start(std::string* error, int outputs = 1);
    ~KWinSession();

    // Variables for a program started inside the session (its bus, its Wayland and X displays).
    std::map<std::string, std::string> clientEnv() const;
    const std::string& folder() const { return folder_; }
    FakeInput& input() { return *input_; }

    // Stops KWin as a hung compositor is stopped, or lets it go on; nothing of KWin answers
    // meanwhile, so a frozen session must not be asked anything.
    void freeze(bool frozen);

    // Runs the event loop until done() holds, at most timeout seconds; the windows' reports,
    // the tray's registrations and every D-Bus answer arrive meanwhile.
    bool waitFor(const std::function<bool()>& done, double timeout = 10.0);

    // The windows as the report script saw them last, in KWin's order.
    const std::vector<KWinWindow>& windows() const;
    std::optional<KWinWindow> windowTitled(const std::string& title) const;
    // Waits for the window's frame to be exactly f.
    bool waitForFrame(const std::string& title, const Frame& f, double timeout = 10.0);

    // KWin's scripting and shortcut services, each call bounded.
    bool scriptLoaded(const std::string& plugin);
    bool loadScript(const std::string& file, const std::string& plugin);
    bool unloadScript(const std::string& plugin);
    // The plugin name of the script that reports the windows; without it windows() stays as it
    // was last (for a flood of windows, whose every report would hold all of them).
    static constexpr const char* reportPlugin = "mavelorn-harness-watch";
    QStringList shortcutNames(const QString& prefix);
    // The keys of one of KWin's global shortcuts, by its name.
    QList<int> shortcutKeys(const QString& name);
    // Runs js inside KWin; it calls done(value) with a JSON-able value, whose text is returned.
    std::optional<std::string> evaluate(const std::string& js, double timeout = 5.0);

    // KWin's version as it says in its support information ("6.3.6"); empty when it does not say.
    std::string kwinVersion();

    // Calls a method of the running program on the session bus; false for an error or no answer.
    bool callProgram(const QString& method, const QVariantList& args);

    // Items registered with the session's tray host.
    QStringList trayItems() const;
    // A property of a tray item's StatusNotifierItem object.
    QVariant trayItemProperty(const QString& item, const QString& name);

    // A window of the tests' own Qt client on Wayland, or of the X client through Xwayland;
    // returns once KWin has it.
    std::optional<desktop::Process> openWaylandWindow(const std::string& title, const std::string& appId);
    std::optional<desktop::Process> openX11Window(const std::string& title, const std::string& cls);

    // A panel of the X client along the top of the first output, keeping height pixels for
    // itself; returns once KWin has it.
    std::optional<desktop::Process> openX11Panel(const std::string& title, int height);
    // The panel reserves height pixels from now on, and KWin gives it that height.
    bool growPanel(const std::string& title, int height);
    // The top of the first output's usable area, as KWin has it.
    std::optional<int> usableTop();

    // Makes a window the active one, as a task bar does, and waits until it is.
    bool activate(const std::string& title);
    // A press on the title bar, a move in steps to (x, y) and, unless hold, the release.
    void dragTitleBar(const std::string& title, double x, double y, bool hold = false);

private:
    KWinSession() = default;
    // The window has its first size and KWin's frame around it.
    bool shownWhole(const std::string& title) const;
    // Says on standard error why the window did not come, and returns nothing.
    std::optional<desktop::Process> notShown(const std::string& title) const;

    std::string folder_;
    std::string socket_;
    std::string xDisplay_;
    XDisplaySockets xSockets_;
    std::string bus_;
    desktop::Process busDaemon_;
    desktop::Process kwin_;
    std::unique_ptr<FakeInput> input_;
    std::unique_ptr<Harness> harness_;
    int probes_ = 0;
};

}  // namespace mavelorn::wayland
