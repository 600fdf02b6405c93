// SPDX-License-Identifier: MIT
// A throwaway desktop on a display of its own: Xvfb, the window manager with the test
// configuration, a top panel with a tray, a compositor, RandR monitors, and client windows.
#pragma once

#include <xcb/xcb.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/window_managers.h"
#include "support/x_session.h"

namespace mavelorn::desktop {

struct MonitorSpec {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
    bool primary = false;
};

struct DesktopOptions {
    int width = 1440, height = 900;     // the root window
    std::vector<MonitorSpec> monitors;  // none: the server's one monitor covers the root
    bool windowManager = true;
    std::string windowManagerConfig;  // empty: the test configuration, with no key bindings
    // A window manager of the matrix in its stock settings (window_managers.h) instead of the
    // test configuration; with edgeOff, its own reaction to edge drags is turned off.
    std::string stockWindowManager;
    bool edgeOff = false;
    bool panel = true;  // 25 pixels at the top, with a tray
    bool compositor = true;
    // A session bus of its own (dbus-daemon); without one the desktop's programs are pointed at
    // none, never at the bus of the session the tests run in.
    bool sessionBus = false;

    // An X server alone at 1024 by 768: no window manager, panel or compositor.
    static DesktopOptions bare() {
        DesktopOptions o;
        o.width = 1024;
        o.height = 768;
        o.windowManager = false;
        o.panel = false;
        o.compositor = false;
        return o;
    }
    // The test desktop on two monitors: MAIN (1440 by 900, primary) with RIGHT (1280 by 1024)
    // beside it.
    static DesktopOptions mainAndRight() {
        DesktopOptions o;
        o.width = 2720;
        o.height = 1024;
        o.monitors = {{"MAIN", 0, 0, 1440, 900, true}, {"RIGHT", 1440, 0, 1280, 1024, false}};
        return o;
    }
};

// A client started by the harness with its window as the window manager manages it.
struct Client {
    Process process;
    xcb_window_t window = XCB_WINDOW_NONE;
};

// The test client's options: a window that takes focus and any size.
struct TestClientOptions {
    std::string wmClass = "MavelornTestClient";
    std::string instance = "mavelorn-test-client";  // the other part of WM_CLASS
    std::string title = "test client";
    std::optional<Box> geometry;  // client size and, when given, position
    std::string type;             // "", "normal", "dialog", "utility"
    xcb_window_t transientFor = XCB_WINDOW_NONE;
    bool setPid = true;
    std::optional<std::array<int, 4>> shadow;   // left, right, top, bottom
    std::optional<std::array<int, 2>> minimum;  // the least client size it takes
    bool grips = false;                         // a press near a side has the window manager resize it by that side

    TestClientOptions& at(const Box& b) { return geometry = b, *this; }
    TestClientOptions& named(std::string c) { return wmClass = std::move(c), *this; }
    TestClientOptions& instanceNamed(std::string i) { return instance = std::move(i), *this; }
    TestClientOptions& titled(std::string t) { return title = std::move(t), *this; }
    TestClientOptions& ofType(std::string t) { return type = std::move(t), *this; }
    TestClientOptions& transientTo(xcb_window_t w) { return transientFor = w, *this; }
    TestClientOptions& withoutPid() { return setPid = false, *this; }
    TestClientOptions& withShadow(int l, int r, int t, int b) { return shadow = std::array<int, 4>{l, r, t, b}, *this; }
    TestClientOptions& withGrips() { return grips = true, *this; }
    TestClientOptions& atLeast(int w, int h) { return minimum = std::array<int, 2>{w, h}, *this; }
};
// A test client window of this client size at this place.
inline TestClientOptions clientAt(int x, int y, int w, int h) { return TestClientOptions().at(Box{x, y, w, h}); }

class VirtualDesktop {
public:
    // Starts everything and waits until each piece is ready; null and a reason otherwise.
    static std::unique_ptr<VirtualDesktop> start(const DesktopOptions& options, std::string* error);
    ~VirtualDesktop();  // stops every process it started, the server last

    const std::string& display() const { return display_; }
    const std::string& xauthority() const { return xauthority_; }
    const std::string& folder() const { return folder_; }
    // The address of its session bus; empty without one.
    const std::string& busAddress() const { return busAddress_; }
    // The environment clients of this desktop run with.
    std::map<std::string, std::string> env() const;
    XSession& x() { return *x_; }
    // The X server's process, for tests of a server that stops answering.
    pid_t serverPid() const { return server_ ? server_->pid() : -1; }
    // The window manager's process, for benchmarks that set its costs beside the program's.
    pid_t windowManagerPid() const { return wm_ ? wm_->pid() : -1; }
    const DesktopOptions& options() const { return options_; }
    // The window manager of the matrix that runs, or null for the test configuration.
    const WindowManager* stockWindowManager() const { return stock_; }

    // Has the window manager take its key bindings again, where it can be told to; false when it
    // cannot or did not finish within the bound.
    bool reloadWindowManager(double timeout = 5.0);
    // Starts a program and waits until its new window is managed and shown.
    std::optional<Client> launch(const std::vector<std::string>& argv, double timeout = 15.0);
    std::optional<Client> openTestClient(const TestClientOptions& options = {}, double timeout = 15.0);
    // The last lines of the desktop's logs, for failure messages.
    std::string logs() const;

private:
    VirtualDesktop() = default;
    bool startServer(std::string* error);
    bool startMonitors(std::string* error);
    bool startWindowManager(std::string* error);
    // The window sits in its frame, title bar and all.
    bool framed(xcb_window_t w);
    // Whether the window asks for the window manager's frame at all.
    bool wantsFrame(xcb_window_t w);
    bool writeConfig(const ConfigFile& file, std::string* error);
    bool startBus(std::string* error);
    std::optional<Process> spawn(const std::vector<std::string>& argv, const std::string& log, bool pipeStdout = false,
                                 bool pipeStdin = false, const std::map<std::string, std::string>& extra = {});

    DesktopOptions options_;
    const WindowManager* stock_ = nullptr;
    std::string folder_, display_, xauthority_, cookie_, busAddress_;
    // The window manager's own session bus (its settings daemon, its shortcuts), apart from the
    // desktop's: the clients under test never see it.
    std::optional<Process> server_, monitors_, wmBus_, wm_, panel_, compositor_, bus_;
    std::map<std::string, std::string> wmEnv_;
    std::unique_ptr<XSession> x_;
};

}  // namespace mavelorn::desktop
