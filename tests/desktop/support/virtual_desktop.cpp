// SPDX-License-Identifier: MIT
// Start-up order: server, monitors, window manager, compositor, panel (which looks for a
// compositor when it starts, and would remake its window for one coming later); each waited for on the
// condition that shows it is ready. Display numbers are tried until a free one is found.
#include "support/virtual_desktop.h"

#include <fcntl.h>
#include <ftw.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

#ifndef MAVELORN_DESKTOP_CONFIG_DIR
#error "MAVELORN_DESKTOP_CONFIG_DIR must name tests/desktop/config"
#endif
#ifndef MAVELORN_TEST_CLIENT
#error "MAVELORN_TEST_CLIENT must name the test client program"
#endif
#ifndef MAVELORN_MONITORS_HELPER
#error "MAVELORN_MONITORS_HELPER must name the monitors helper program"
#endif

namespace mavelorn::desktop {

namespace {

constexpr double kReady = 20.0;  // bound of each start-up step

bool writeAuthority(const std::string& path, int display, const std::string& cookie) {
    // One entry of the Xauthority format for any host, this display number.
    auto u16 = [](std::string& out, std::size_t v) {
        out += static_cast<char>((v >> 8) & 0xff);
        out += static_cast<char>(v & 0xff);
    };
    const std::string number = std::to_string(display), name = "MIT-MAGIC-COOKIE-1";
    std::string e;
    u16(e, 0xffff);  // FamilyWild
    u16(e, 0);
    u16(e, number.size());
    e += number;
    u16(e, name.size());
    e += name;
    u16(e, cookie.size());
    e += cookie;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool ok = ::write(fd, e.data(), e.size()) == static_cast<ssize_t>(e.size());
    return (::close(fd) == 0) && ok;
}

std::optional<std::string> randomCookie() {
    std::string c(16, '\0');
    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    const bool ok = ::read(fd, c.data(), c.size()) == 16;
    ::close(fd);
    if (!ok) return std::nullopt;
    return c;
}

std::string tail(const std::string& path, int lines) {
    std::ifstream in(path);
    std::vector<std::string> all;
    for (std::string l; std::getline(in, l);) all.push_back(l);
    std::string out;
    for (std::size_t i = all.size() > std::size_t(lines) ? all.size() - lines : 0; i < all.size(); ++i)
        out += "  " + all[i] + "\n";
    return out;
}

}  // namespace

std::unique_ptr<VirtualDesktop> VirtualDesktop::start(const DesktopOptions& options, std::string* error) {
    std::unique_ptr<VirtualDesktop> d(new VirtualDesktop());
    d->options_ = options;
    char tmpl[] = "/tmp/mavelorn-desktop-XXXXXX";
    if (!::mkdtemp(tmpl)) {
        if (error) *error = "cannot make a folder for the desktop";
        return nullptr;
    }
    d->folder_ = tmpl;
    for (const char* sub : {"/config", "/cache", "/data", "/runtime"}) ::mkdir((d->folder_ + sub).c_str(), 0700);

    auto fail = [&](const std::string& why) {
        if (error) *error = why + "\n" + d->logs();
        return nullptr;
    };
    if (options.sessionBus && !d->startBus(error)) return nullptr;
    if (!d->startServer(error)) return nullptr;
    std::string why;
    d->x_ = XSession::open(d->display_, &why, d->cookie_);
    if (!d->x_) return fail("the test server does not take connections: " + why);
    if (!options.monitors.empty() && !d->startMonitors(error)) return nullptr;

    XSession& x = *d->x_;
    if (options.windowManager && !d->startWindowManager(error)) return nullptr;
    if (options.compositor && d->stock_ && d->stock_->ownCompositor) {
        if (!x.waitFor([&] { return x.selectionOwner("_NET_WM_CM_S0") != XCB_WINDOW_NONE; }, kReady))
            return fail("the window manager's compositor did not start");
    } else if (options.compositor) {
        d->compositor_ = d->spawn({"xcompmgr"}, "xcompmgr.log");
        if (!d->compositor_ || !x.waitFor([&] { return x.selectionOwner("_NET_WM_CM_S0") != XCB_WINDOW_NONE; }, kReady))
            return fail("the compositor did not start");
    }
    if (options.panel) {
        d->panel_ = d->spawn({"tint2", "-c", MAVELORN_DESKTOP_CONFIG_DIR "/tint2rc"}, "tint2.log");
        // Ready when its strut is in the work area (with a window manager) and the tray is up.
        auto ready = [&] {
            if (!x.selectionOwner("_NET_SYSTEM_TRAY_S0")) return false;
            if (!options.windowManager) return true;
            // A panel on each monitor, each with its strut, before the window manager's sum of them.
            if (options.monitors.size() > 1) {
                std::size_t struts = 0;
                for (xcb_window_t w : x.clientList()) {
                    const auto s = x.cardinals(w, "_NET_WM_STRUT_PARTIAL");
                    if (s.size() >= 3 && s[2] > 0) ++struts;
                }
                if (struts < options.monitors.size()) return false;
            }
            if (d->stock_ && !d->stock_->workAreaHasStruts) return true;
            auto wa = x.workArea();
            return wa.size() == 4 && wa[1] == 25;
        };
        if (!d->panel_ || !x.waitFor(ready, kReady)) return fail("the panel did not start");
    }
    // Ready once the window manager holds its own keys (looked for last, when its start-up is
    // likely over): a program started earlier would race it for them.
    if (d->stock_) {
        // All of them: some take their keys in more than one step (mutter).
        for (ActionID a : d->stock_->takesFactoryKeys)
            if (!x.waitLooking([&] { return x.factoryKeyTaken(a); }, kReady))
                return fail(d->stock_->name + " did not take the factory keys of " + a.rawValue());
    }
    return d;
}

bool VirtualDesktop::writeConfig(const ConfigFile& file, std::string* error) {
    const std::string path = folder_ + "/home/" + file.path;
    for (std::size_t slash = path.find('/', folder_.size() + 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
    std::string text = file.text;
    if (!file.from.empty()) {
        std::ifstream in(file.from);
        std::stringstream all;
        all << in.rdbuf();
        text = all.str();
        if (!in || text.empty()) {
            if (error) *error = "cannot read " + file.from;
            return false;
        }
        for (const auto& [pattern, by] : file.replace) {
            const std::regex re(pattern);
            if (!std::regex_search(text, re)) {
                if (error) *error = file.from + " has nothing like " + pattern;
                return false;
            }
            text = std::regex_replace(text, re, by);
        }
    }
    std::ofstream out(path, std::ios::trunc);
    out << text;
    if (!out.flush()) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

bool VirtualDesktop::startWindowManager(std::string* error) {
    XSession& x = *x_;
    auto fail = [&](const std::string& why) {
        if (error) *error = why + "\n" + logs();
        return false;
    };
    if (options_.stockWindowManager.empty()) {
        const std::string config = options_.windowManagerConfig.empty()
                                       ? std::string(MAVELORN_DESKTOP_CONFIG_DIR "/openbox-rc.xml")
                                       : options_.windowManagerConfig;
        wm_ = spawn({"openbox", "--sm-disable", "--config-file", config}, "openbox.log");
        if (!wm_ || !x.waitFor([&] { return x.wmRunning(); }, kReady)) return fail("the window manager did not start");
        return true;
    }
    stock_ = windowManager(options_.stockWindowManager);
    if (!stock_) return fail("no such window manager: " + options_.stockWindowManager);
    // Its settings live in a home folder of its own, so that nothing of the user's reaches it.
    const std::string home = folder_ + "/home";
    ::mkdir(home.c_str(), 0700);
    for (const ConfigFile& f : stock_->files)
        if (!writeConfig(f, error)) return false;
    if (options_.edgeOff)
        for (const ConfigFile& f : stock_->edgeOff)
            if (!writeConfig(f, error)) return false;
    wmEnv_ = {{"HOME", home},
              {"XDG_CONFIG_HOME", home + "/.config"},
              {"GSETTINGS_BACKEND", "keyfile"},  // settings in a file under that home, no daemon
              {"NO_AT_BRIDGE", "1"}};
    if (stock_->softwareGL) wmEnv_["LIBGL_ALWAYS_SOFTWARE"] = "1";
    if (stock_->sessionBus) {
        wmBus_ = spawn({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"}, "wm-dbus.log",
                       true, false, wmEnv_);
        const auto address = wmBus_ ? wmBus_->readLine(kReady) : std::nullopt;
        if (!address || address->empty()) return fail("the session bus did not start");
        wmEnv_["DBUS_SESSION_BUS_ADDRESS"] = *address;
    }
    wm_ = spawn(stock_->command, "wm.log", false, false, wmEnv_);
    if (!wm_ || !x.waitFor([&] { return x.wmRunning(); }, kReady)) return fail(stock_->name + " did not start");
    return true;
}

bool VirtualDesktop::startServer(std::string* error) {
    const auto cookie = randomCookie();
    if (!cookie) {
        if (error) *error = "no random numbers for the server's cookie";
        return false;
    }
    cookie_ = *cookie;
    xauthority_ = folder_ + "/Xauthority";
    const std::string screen = std::to_string(options_.width) + "x" + std::to_string(options_.height) + "x24";
    // Numbers far above those of real sessions; a taken one makes the server quit at once.
    for (int n = 90 + (::getpid() % 400); n < 1000; ++n) {
        if (::access(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), F_OK) == 0) continue;
        if (::access(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), F_OK) == 0) continue;
        if (!writeAuthority(xauthority_, n, *cookie)) break;
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0) break;
        // The server writes its display number to this descriptor once it takes connections;
        // the descriptor must survive the exec, so it is passed without close-on-exec.
        const int fd = ::fcntl(ready[1], F_DUPFD, 10);
        ::close(ready[1]);
        display_ = ":" + std::to_string(n);
        server_ = spawn({"Xvfb", display_, "-screen", "0", screen, "-nolisten", "tcp", "-auth", xauthority_, "-noreset",
                         "-dpi", "96", "-displayfd", std::to_string(fd)},
                        "Xvfb.log");
        ::close(fd);
        bool up = false;
        if (server_) {
            // The number and its newline may come in two writes; the pipe stays open until
            // both are read, or the server dies of the broken pipe.
            std::string got;
            pollfd p{ready[0], POLLIN, 0};
            while (got.find('\n') == std::string::npos && ::poll(&p, 1, int(kReady * 1000)) > 0) {
                char buf[32];
                const ssize_t n = ::read(ready[0], buf, sizeof buf);
                if (n <= 0) break;
                got.append(buf, static_cast<std::size_t>(n));
            }
            up = got.find('\n') != std::string::npos;
        }
        ::close(ready[0]);
        if (up) return true;
        if (server_) server_->stop();
        server_.reset();
    }
    if (error) *error = "no display number could be used for the test server\n" + logs();
    return false;
}

bool VirtualDesktop::startMonitors(std::string* error) {
    std::vector<std::string> argv = {MAVELORN_MONITORS_HELPER};
    for (const MonitorSpec& m : options_.monitors)
        argv.push_back(m.name + ":" + std::to_string(m.w) + "x" + std::to_string(m.h) + "+" + std::to_string(m.x) +
                       "+" + std::to_string(m.y) + (m.primary ? ":primary" : ""));
    monitors_ = spawn(argv, "monitors.log", true, true);
    const auto line = monitors_ ? monitors_->readLine(kReady) : std::nullopt;
    if (line != "ready") {
        if (error) *error = "the monitors helper did not set the monitors\n" + logs();
        return false;
    }
    return true;
}

bool VirtualDesktop::startBus(std::string* error) {
    // The daemon prints its address once it listens.
    bus_ = spawn({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + folder_ + "/bus",
                  "--print-address=1"},
                 "dbus.log", true);
    const auto line = bus_ ? bus_->readLine(kReady) : std::nullopt;
    if (!line || line->empty()) {
        if (error) *error = "the session bus did not start\n" + logs();
        return false;
    }
    busAddress_ = *line;
    return true;
}

std::optional<Process> VirtualDesktop::spawn(const std::vector<std::string>& argv, const std::string& log,
                                             bool pipeStdout, bool pipeStdin,
                                             const std::map<std::string, std::string>& extra) {
    Process::Options o;
    o.env = env();
    for (const auto& [k, v] : extra) o.env[k] = v;
    o.logFile = folder_ + "/" + log;
    o.pipeStdout = pipeStdout;
    o.pipeStdin = pipeStdin;
    return Process::start(argv, o);
}

bool VirtualDesktop::reloadWindowManager(double timeout) {
    if (!stock_ || stock_->reload.empty()) return false;
    auto p = spawn(stock_->reload, "wm-reload.log", false, false, wmEnv_);
    if (!p) return false;
    const auto status = p->wait(timeout);
    if (!status) p->stop();
    return status == 0;
}

std::map<std::string, std::string> VirtualDesktop::env() const {
    // The desktop's programs keep their settings and caches inside its folder.
    return {{"DISPLAY", display_},
            {"XAUTHORITY", xauthority_},
            {"XDG_CONFIG_HOME", folder_ + "/config"},
            {"XDG_CACHE_HOME", folder_ + "/cache"},
            {"XDG_DATA_HOME", folder_ + "/data"},
            {"XDG_RUNTIME_DIR", folder_ + "/runtime"},
            {"DBUS_SESSION_BUS_ADDRESS", busAddress_.empty() ? "unix:path=" + folder_ + "/no-bus" : busAddress_}};
}

VirtualDesktop::~VirtualDesktop() {
    x_.reset();
    for (auto* p : {&compositor_, &panel_, &wm_, &wmBus_, &monitors_}) {
        if (*p) {
            (*p)->closeStdin();
            (*p)->stop();
        }
        p->reset();
    }
    if (server_) server_->stop();
    server_.reset();
    if (bus_) bus_->stop();
    bus_.reset();
    // MAVELORN_KEEP_DESKTOP_LOGS keeps the folder with the programs' logs for a look later.
    if (!folder_.empty() && !std::getenv("MAVELORN_KEEP_DESKTOP_LOGS"))
        ::nftw(
            folder_.c_str(), [](const char* path, const struct stat*, int, FTW*) { return ::remove(path); }, 16,
            FTW_DEPTH | FTW_PHYS);
}

bool VirtualDesktop::framed(xcb_window_t w) {
    // Reparented into a frame with its title bar, around the client (the frame is first made
    // at the root's corner with the client's size).
    XSession& x = *x_;
    if (x.frameOf(w) == w) return false;
    const auto client = x.clientBox(w), outer = x.outerBox(w);
    return client && outer && outer->h > client->h && outer->x <= client->x && outer->y < client->y &&
           outer->x + outer->w >= client->x + client->w && outer->y + outer->h >= client->y + client->h;
}

bool VirtualDesktop::wantsFrame(xcb_window_t w) {
    // A window that draws its own title bar says so in its Motif hints (decorations flag set,
    // no decorations), and a window manager frames it with nothing, or not at all (mutter).
    const auto hints = x_->cardinals(w, "_MOTIF_WM_HINTS");
    return !(hints.size() >= 3 && (hints[0] & 2u) && hints[2] == 0);
}

std::optional<Client> VirtualDesktop::launch(const std::vector<std::string>& argv, double timeout) {
    XSession& x = *x_;
    const auto before = x.clientList();
    auto p = spawn(argv, "clients.log");
    if (!p) return std::nullopt;
    const pid_t pid = p->pid();
    xcb_window_t found = XCB_WINDOW_NONE;
    // The program's window: new in the list, shown, and carrying its pid when it sets one.
    auto ready = [&] {
        for (xcb_window_t w : x.clientList()) {
            if (std::find(before.begin(), before.end(), w) != before.end() || !x.isShown(w)) continue;
            const auto owner = x.pidOf(w);
            if (owner && pid_t(*owner) != pid) continue;
            if (stock_ && stock_->framesAfterShowing && wantsFrame(w) && !framed(w)) continue;
            found = w;
            return true;
        }
        return false;
    };
    if (!x.waitFor(ready, timeout)) return std::nullopt;
    return Client{std::move(*p), found};
}

std::optional<Client> VirtualDesktop::openTestClient(const TestClientOptions& o, double timeout) {
    std::vector<std::string> argv = {MAVELORN_TEST_CLIENT, "--class", o.wmClass, "--instance",
                                     o.instance,           "--title", o.title};
    if (o.geometry)
        argv.insert(argv.end(),
                    {"--geometry", std::to_string(o.geometry->w) + "x" + std::to_string(o.geometry->h) + "+" +
                                       std::to_string(o.geometry->x) + "+" + std::to_string(o.geometry->y)});
    if (!o.type.empty()) argv.insert(argv.end(), {"--type", o.type});
    if (o.transientFor) argv.insert(argv.end(), {"--transient-for", std::to_string(o.transientFor)});
    if (!o.setPid) argv.push_back("--no-pid");
    if (o.grips) argv.push_back("--grips");
    if (o.shadow)
        argv.insert(argv.end(),
                    {"--shadow", std::to_string((*o.shadow)[0]) + "," + std::to_string((*o.shadow)[1]) + "," +
                                     std::to_string((*o.shadow)[2]) + "," + std::to_string((*o.shadow)[3])});
    if (o.minimum)
        argv.insert(argv.end(), {"--min", std::to_string((*o.minimum)[0]) + "x" + std::to_string((*o.minimum)[1])});
    return launch(argv, timeout);
}

std::string VirtualDesktop::logs() const {
    std::string out;
    for (const char* name : {"Xvfb.log", "dbus.log", "wm-dbus.log", "monitors.log", "openbox.log", "wm.log",
                             "tint2.log", "xcompmgr.log", "clients.log"}) {
        const std::string t = tail(folder_ + "/" + name, 8);
        if (!t.empty()) out += std::string(name) + ":\n" + t;
    }
    return out;
}

}  // namespace mavelorn::desktop
