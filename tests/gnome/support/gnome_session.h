// SPDX-License-Identifier: MIT
// A headless GNOME Shell session for the tests, of one generation (43 on this host, 48 and 51 in
// Debian chroots): private buses, PipeWire, the shell with Xwayland in a network namespace of its
// own, our extension enabled before the start, input through mutter's RemoteDesktop service.
#pragma once

#include <QDBusMessage>
#include <QImage>
#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/process.h"

namespace mavelorn::gnome {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};
std::ostream& operator<<(std::ostream& os, const Rect& r);

// Where a generation's shell lives: the host's root for 43, a chroot for the newer ones.
struct Generation {
    int version = 0;   // 43, 48, 51
    std::string root;  // "/" or the chroot
    bool esm() const { return version >= 45; }
};
// The generation by its number, with its root from MAVELORN_GNOME_ROOT_<version> or the
// cache of scripts/chroot (MAVELORN_CHROOT_CACHE); absent with the reason when its shell is not there.
std::optional<Generation> findGeneration(int version, std::string* why);

// One signal of org.mavelorn.Shell1 as the harness heard it.
struct ShellSignal {
    QString name;
    QVariantList args;
};

class Input;

class GnomeSession {
public:
    static constexpr int width = 1440, height = 900;

    // Starts everything and waits until our extension answers and the overview is closed; null
    // with the reason when it cannot.
    static std::unique_ptr<GnomeSession> start(const Generation& g, std::string* error);
    ~GnomeSession();

    const Generation& generation() const { return generation_; }
    const std::string& folder() const { return folder_; }
    // The session's bus, for connections of a test's own (a stand-in for the program).
    const std::string& busAddress() const { return bus_; }
    // Variables for a client started inside the session (its bus, its Wayland and X displays).
    std::map<std::string, std::string> clientEnv() const;
    // Starts a program inside the session's namespaces and root, as the session's user.
    std::optional<desktop::Process> launch(const std::vector<std::string>& argv,
                                           const std::map<std::string, std::string>& env, const std::string& log);

    // Runs the event loop until done() holds, at most timeout seconds.
    bool waitFor(const std::function<bool()>& done, double timeout = 10.0);

    // A call on the session bus through the harness's connection, bounded; the reply or error.
    QDBusMessage call(const QString& service, const QString& path, const QString& interface, const QString& method,
                      const QVariantList& args = {}, int timeoutMs = 5000);
    // A method of org.mavelorn.Shell1.
    QDBusMessage shell(const QString& method, const QVariantList& args = {});
    // Every signal of org.mavelorn.Shell1 heard since the start or the last clear.
    const std::vector<ShellSignal>& heard() const;
    void clearSignals();
    // Waits for a signal by name that pred accepts; returns it.
    std::optional<ShellSignal> waitForSignal(const QString& name,
                                             const std::function<bool(const ShellSignal&)>& pred = {},
                                             double timeout = 10.0);

    // JavaScript run in the shell through its Eval (the harness's own extension turns on the
    // shell's unsafe mode for that); the result's JSON text, or absent on an error.
    std::optional<std::string> eval(const std::string& js);
    // Asks the shell to paint and waits until it has: it finds what lies under the pointer in
    // what it painted last.
    bool waitForPaint();
    // A screenshot of the whole screen, as painted after everything so far.
    std::optional<QImage> screenshot(const std::string& name);

    // The frames of all windows as the shell itself has them, by title (independent of our
    // extension's answers).
    std::optional<Rect> frameOf(const std::string& title);

    // Windows of clients: the tests' Qt client on Wayland, the X client or xterm through Xwayland;
    // each returns once the shell shows the window, with its id as our extension gives it.
    struct Window {
        desktop::Process process;
        std::uint64_t id = 0;
        std::string title;
    };
    std::optional<Window> openWaylandWindow(const std::string& title);
    std::optional<Window> openX11Window(const std::string& title, std::uint64_t* xid = nullptr);
    std::optional<Window> openTerminal(const std::string& title);

    // Our extension's window facts by title (ListWindows), absent when it has none such.
    std::optional<QVariantMap> facts(const std::string& title);

    Input& input() { return *input_; }

    // The lines of the shell's log that hold needle (GJS names a script's file in every warning
    // and stack it prints).
    std::vector<std::string> shellLogLines(const std::string& needle) const;

    // Switches our extension off and on again through the shell's extension service.
    bool setExtensionEnabled(bool on);

private:
    GnomeSession() = default;
    bool startInside(std::string* error);

    Generation generation_;
    std::string folder_;
    std::string inRoot_;  // the folder as the chroot sees it mounted (the same path)
    std::string bus_;
    std::string wayland_ = "wayland-mavelorn";
    std::string xDisplay_;
    std::string xauthority_;
    pid_t holderPid_ = 0;
    desktop::Process holder_;
    desktop::Process systemBus_;
    desktop::Process sessionBus_;
    desktop::Process pipewire_;
    desktop::Process shell_;
    std::unique_ptr<Input> input_;
    struct Listener;
    std::unique_ptr<Listener> listener_;
    int windows_ = 0;
};

// Keys and the pointer through org.gnome.Mutter.RemoteDesktop, in one session that lives as long
// as the harness's bus connection; pointer motion goes through a ScreenCast stream of the monitor.
class Input {
public:
    explicit Input(GnomeSession& s) : s_(s) {}
    bool start(std::string* error);
    // Evdev key codes.
    static constexpr unsigned shift = 42, ctrl = 29, alt = 56, super = 125, left = 105, right = 106, down = 108,
                              enter = 28, f8 = 66, esc = 1;
    // Evdev button codes.
    static constexpr unsigned leftButton = 0x110, middle = 0x112;
    static unsigned digit(int d) { return d == 0 ? 11 : 1 + d; }
    void key(unsigned code, bool pressed);
    // Presses the modifiers, taps the key, releases them in reverse order.
    void chord(const std::vector<unsigned>& modifiers, unsigned code);
    void pointerTo(double x, double y);
    void button(bool pressed, unsigned button = 0x110);
    void click(double x, double y);
    // A press at (fx, fy), a slow start as a hand makes, then (once started() holds, if given:
    // a client that moves itself asks the shell only later) steps to (tx, ty); before the release
    // (unless hold) midway() runs, if given, with the button still down. False, the button
    // released, when started() never held.
    bool drag(double fx, double fy, double tx, double ty, const std::function<bool()>& started = {},
              const std::function<void()>& midway = {}, bool hold = false);

private:
    bool notify(const QString& method, const QVariantList& args);
    GnomeSession& s_;
    QString session_;
    QString stream_;
    Rect monitor_;
};

}  // namespace mavelorn::gnome
