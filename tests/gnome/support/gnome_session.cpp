// SPDX-License-Identifier: MIT
// The session's parts in the order a login starts them. Everything of the session runs as an
// unprivileged user inside one holder's namespaces (its own network, so mutter's choice of an X
// display among :0 to :49 meets no other; its own mounts, for a private /tmp/.X11-unix and, for a
// chroot, the session folder at the same path inside). The harness talks to the session bus from
// outside through the socket in the session folder.
#include "support/gnome_session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "support/shell_values.h"

namespace mavelorn::gnome {

std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << r.x << "," << r.y << " " << r.w << "x" << r.h;
}

namespace {

namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;

constexpr const char* connectionName = "mavelorn-gnome-harness";
constexpr const char* uuid = MAVELORN_GNOME_UUID;
constexpr const char* harnessUuid = "mavelorn-harness@mavelorn.org";
// The session's user: nobody, which every Debian root has.
constexpr int user = 65534;

// The harness's own extension: the shell's unsafe mode, so that its Eval and Screenshot answer
// the harness, and the overview that the shell opens at its start closed.
constexpr const char* harnessBody = R"JS(
function harnessEnable(Main) {
    global.context.unsafe_mode = true;
    const close = () => Main.overview.hide();
    if (Main.layoutManager._startingUp)
        Main.layoutManager.connect('startup-complete', close);
    else
        close();
}
)JS";

std::string tempFolder() {
    char tmpl[] = "/tmp/mavelorn-gnome-XXXXXX";
    if (!::mkdtemp(tmpl)) return "";
    return tmpl;
}

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

std::string busConfig(const std::string& type, const std::string& socket) {
    // Anyone on the machine may connect (the harness is root, the session nobody); nothing else
    // listens on this socket.
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n<busconfig>\n  <type>" +
           type + "</type>\n  <listen>unix:path=" + socket +
           "</listen>\n  <auth>EXTERNAL</auth>\n"
           "  <policy context=\"default\">\n    <allow user=\"*\"/>\n    <allow send_destination=\"*\" "
           "eavesdrop=\"true\"/>\n    <allow eavesdrop=\"true\"/>\n    <allow own=\"*\"/>\n  </policy>\n" +
           (type == "session" ? "  <standard_session_servicedirs/>\n" : "") + "</busconfig>\n";
}

// An X authority file of mutter's cookie for one display: mutter writes its entries without a
// display number, which the older libXau of Debian 12 matches against no display.
bool rewriteXauthority(const std::string& from, const std::string& to, const std::string& number) {
    std::ifstream in(from, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), {});
    std::size_t at = 0;
    auto u16 = [&](std::uint16_t& v) {
        if (at + 2 > data.size()) return false;
        v = static_cast<std::uint16_t>((static_cast<unsigned char>(data[at]) << 8) |
                                       static_cast<unsigned char>(data[at + 1]));
        at += 2;
        return true;
    };
    auto field = [&](std::string& s) {
        std::uint16_t n = 0;
        if (!u16(n) || at + n > data.size()) return false;
        s = data.substr(at, n);
        at += n;
        return true;
    };
    std::string out;
    auto put16 = [&](std::size_t v) {
        out += static_cast<char>((v >> 8) & 0xff);
        out += static_cast<char>(v & 0xff);
    };
    auto put = [&](const std::string& s) {
        put16(s.size());
        out += s;
    };
    while (at < data.size()) {
        std::uint16_t family = 0;
        std::string address, num, name, cookie;
        if (!u16(family) || !field(address) || !field(num) || !field(name) || !field(cookie)) return false;
        put16(0xffff);  // any host
        put("");
        put(number);
        put(name);
        put(cookie);
        break;
    }
    if (out.empty()) return false;
    std::ofstream(to, std::ios::binary) << out;
    return ::chown(to.c_str(), user, user) == 0;
}

void chownAll(const fs::path& top) {
    if (::chown(top.c_str(), user, user) != 0) return;
    for (const auto& e : fs::recursive_directory_iterator(top)) {
        if (::lchown(e.path().c_str(), user, user) != 0) return;
    }
}

}  // namespace

std::optional<Generation> findGeneration(int version, std::string* why) {
    auto no = [&](const std::string& w) -> std::optional<Generation> {
        if (why) *why = w;
        return std::nullopt;
    };
    if (::geteuid() != 0) return no("the GNOME sessions need root (namespaces, chroots)");
    Generation g;
    g.version = version;
    const std::string var = "MAVELORN_GNOME_ROOT_" + std::to_string(version);
    if (const char* r = std::getenv(var.c_str()); r && *r) {
        g.root = r;
    } else if (version == 43) {
        g.root = "/";
    } else {
        const std::map<int, std::string> releases = {{48, "trixie"}, {51, "sid"}};
        const auto it = releases.find(version);
        if (it == releases.end()) return no("no Debian release has GNOME " + std::to_string(version));
        // Where scripts/chroot keeps its chroots.
        const char* cache = std::getenv("MAVELORN_CHROOT_CACHE");
        g.root = std::string(cache && *cache ? cache : MAVELORN_GNOME_CHROOTS) + "/" + it->second;
    }
    if (!fs::exists(fs::path(g.root) / "usr/bin/gnome-shell"))
        return no("no gnome-shell in " + g.root + " (scripts/chroot builds it; " + var + " names another)");
    // The shell's own word on its version.
    desktop::Process::Options o;
    o.pipeStdout = true;
    const std::vector<std::string> argv = g.root == "/"
                                              ? std::vector<std::string>{"gnome-shell", "--version"}
                                              : std::vector<std::string>{"chroot", g.root, "gnome-shell", "--version"};
    auto p = desktop::Process::start(argv, o);
    const auto line = p ? p->readLine(20) : std::nullopt;
    if (!line || line->rfind("GNOME Shell " + std::to_string(version), 0) != 0)
        return no("the shell in " + g.root + " is not GNOME " + std::to_string(version) + ": " + line.value_or("?"));
    return g;
}

// What the harness hears on the session bus.
class GnomeSession::Listener : public QObject {
    Q_OBJECT
public:
    std::vector<ShellSignal> heard;
public Q_SLOTS:
    void take(const QDBusMessage& m) { heard.push_back({m.member(), m.arguments()}); }
};

std::unique_ptr<GnomeSession> GnomeSession::start(const Generation& g, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return nullptr;
    };
    std::unique_ptr<GnomeSession> s(new GnomeSession());
    s->generation_ = g;
    s->folder_ = tempFolder();
    if (s->folder_.empty()) return fail("no temporary folder");
    const fs::path f = s->folder_;
    ::chmod(f.c_str(), 0755);
    const fs::path home = f / "home", run = f / "run";
    fs::create_directories(run);
    ::chmod(run.c_str(), 0700);
    const fs::path extensions = home / ".local/share/gnome-shell/extensions";
    fs::create_directories(extensions);

    // Our extension in the form this shell loads, and the harness's own.
    std::error_code ec;
    fs::copy(g.esm() ? MAVELORN_GNOME_EXTENSION_ESM : MAVELORN_GNOME_EXTENSION_LEGACY, extensions / uuid,
             fs::copy_options::recursive, ec);
    if (ec) return fail("cannot copy the extension: " + ec.message());
    const fs::path harness = extensions / harnessUuid;
    write(harness / "metadata.json", std::string("{\"uuid\": \"") + harnessUuid +
                                         "\", \"name\": \"Mavelorn test harness\", "
                                         "\"description\": \"The tests' access to the shell\", \"shell-version\": [\"" +
                                         std::to_string(g.version) + "\"]}\n");
    if (g.esm())
        write(harness / "extension.js",
              std::string("import * as Main from 'resource:///org/gnome/shell/ui/main.js';\n"
                          "import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';\n") +
                  harnessBody +
                  "export default class H extends Extension { enable() { harnessEnable(Main); } disable() {} }\n");
    else
        write(harness / "extension.js", std::string(harnessBody) +
                                            "function init() { return { enable() { harnessEnable(imports.ui.main); }, "
                                            "disable() {} }; }\n");

    // Both extensions on before the start, no welcome tour, no animations to wait for.
    write(f / "dconf/00-session",
          std::string("[org/gnome/shell]\nenabled-extensions=['") + uuid + "', '" + harnessUuid +
              "']\ndisable-user-extensions=false\nwelcome-dialog-last-shown-version='999'\n\n"
              "[org/gnome/desktop/interface]\nenable-animations=false\n"
              // The pointer's first jump may pass the top-left corner, which opens the overview.
              "enable-hot-corners=false\n\n"
              // Banners (the shell announces its unsafe mode with one) would cover windows' title bars.
              "[org/gnome/desktop/notifications]\nshow-banners=false\n");
    fs::create_directories(home / ".config/dconf");
    auto compile = desktop::Process::start(
        {"dconf", "compile", (home / ".config/dconf/user").string(), (f / "dconf").string()}, {});
    if (!compile || compile->wait(20).value_or(1) != 0) return fail("dconf compile failed (is dconf-cli installed?)");
    write(f / "system.conf", busConfig("system", (f / "system_bus").string()));
    write(f / "session.conf", busConfig("session", (f / "session_bus").string()));
    // The tests' clients, where the chroot sees them.
    fs::create_directories(f / "bin");
    for (const char* client : {MAVELORN_WAYLAND_CLIENT, MAVELORN_X11_CLIENT}) {
        fs::copy_file(client, f / "bin" / fs::path(client).filename(), ec);
        if (ec) return fail("cannot copy " + std::string(client) + ": " + ec.message());
    }
    chownAll(f);

    // A chroot's stored tree stays as it is: the session runs on an overlay of it whose changes
    // live in the session folder (made after the chown: root's, as overlayfs wants).
    const bool chrooted = g.root != "/";
    const std::string overlay = s->folder_ + "/overlay", root = chrooted ? overlay + "/root" : "";
    if (chrooted)
        for (const char* d : {"/upper", "/work", "/root"}) fs::create_directories(overlay + d);
    std::string script = "set -e\n";
    if (chrooted)
        script += "mount -t overlay overlay -o 'lowerdir=" + g.root + ",upperdir=" + overlay +
                  "/upper,workdir=" + overlay + "/work' '" + root + "'\nmkdir -p '" + root + s->folder_ +
                  "'\nmount --bind '" + s->folder_ + "' '" + root + s->folder_ + "'\nmount -t proc proc '" + root +
                  "/proc'\nmount --rbind /dev '" + root + "/dev'\nmount --rbind /sys '" + root + "/sys'\n";
    script += "mkdir -p '" + root + "/tmp/.X11-unix'\nmount -t tmpfs -o mode=1777 tmpfs '" + root + "/tmp/.X11-unix'\n";
    script += chrooted ? "exec chroot '" + root + "' sh -c 'echo $$; exec sleep infinity'\n"
                       : "echo $$\nexec sleep infinity\n";
    desktop::Process::Options holderOptions;
    holderOptions.pipeStdout = true;
    holderOptions.logFile = s->folder_ + "/holder.log";
    auto holder = desktop::Process::start(
        {"unshare", "--net", "--mount", "--fork", "--kill-child", "--", "sh", "-c", script}, holderOptions);
    if (!holder) return fail("unshare did not start");
    s->holder_ = std::move(*holder);
    const auto pid = s->holder_.readLine(20);
    if (!pid || pid->empty()) return fail("the namespaces were not made; see " + holderOptions.logFile);
    s->holderPid_ = std::stoi(*pid);
    if (!s->startInside(error)) return nullptr;
    return s;
}

std::map<std::string, std::string> GnomeSession::clientEnv() const {
    const std::string home = folder_ + "/home";
    std::map<std::string, std::string> env = {
        {"PATH", "/usr/bin:/bin"},
        {"HOME", home},
        {"XDG_RUNTIME_DIR", folder_ + "/run"},
        {"XDG_CONFIG_HOME", home + "/.config"},
        {"XDG_DATA_HOME", home + "/.local/share"},
        {"XDG_CACHE_HOME", home + "/.cache"},
        {"DBUS_SESSION_BUS_ADDRESS", bus_},
        {"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + folder_ + "/system_bus"},
        {"XDG_SESSION_TYPE", "wayland"},
        {"XDG_CURRENT_DESKTOP", "GNOME"},
        {"WAYLAND_DISPLAY", wayland_},
        {"LANG", "C.UTF-8"},
        {"NO_AT_BRIDGE", "1"},
    };
    if (!xDisplay_.empty()) {
        env["DISPLAY"] = xDisplay_;
        env["XAUTHORITY"] = xauthority_;
    }
    return env;
}

std::optional<desktop::Process> GnomeSession::launch(const std::vector<std::string>& argv,
                                                     const std::map<std::string, std::string>& env,
                                                     const std::string& log) {
    std::vector<std::string> all = {"nsenter",
                                    "-t",
                                    std::to_string(holderPid_),
                                    "-n",
                                    "-m",
                                    "-r",
                                    "-w",
                                    "--",
                                    "setpriv",
                                    "--reuid=" + std::to_string(user),
                                    "--regid=" + std::to_string(user),
                                    "--clear-groups",
                                    "--",
                                    "env",
                                    "-i"};
    for (const auto& [k, v] : env) all.push_back(k + "=" + v);
    all.insert(all.end(), argv.begin(), argv.end());
    desktop::Process::Options o;
    o.logFile = log.empty() ? "" : folder_ + "/" + log;
    o.pipeStdout = log.empty();
    return desktop::Process::start(all, o);
}

bool GnomeSession::startInside(std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    bus_ = "unix:path=" + folder_ + "/session_bus";
    auto env = clientEnv();
    env.erase("WAYLAND_DISPLAY");
    auto sys =
        launch({"dbus-daemon", "--config-file=" + folder_ + "/system.conf", "--nofork", "--print-address=1"}, env, "");
    if (!sys || !sys->readLine(10)) return fail("the system bus did not start");
    systemBus_ = std::move(*sys);
    auto ses =
        launch({"dbus-daemon", "--config-file=" + folder_ + "/session.conf", "--nofork", "--print-address=1"}, env, "");
    if (!ses || !ses->readLine(10)) return fail("the session bus did not start");
    sessionBus_ = std::move(*ses);

    QDBusConnection c = QDBusConnection::connectToBus(QString::fromStdString(bus_), connectionName);
    if (!c.isConnected()) return fail("cannot reach the session bus");
    registerShellTypes();
    listener_ = std::make_unique<Listener>();
    for (const char* name :
         {"WindowAdded", "WindowRemoved", "WindowChanged", "FrameChanged", "FocusChanged", "StackingChanged",
          "MonitorsChanged", "WorkAreasChanged", "WorkspaceChanged", "AcceleratorActivated", "GrabOpBegin",
          "GrabOpStep", "GrabOpModifiers", "GrabOpEnd", "MenuOpened", "MenuActivated"})
        c.connect("", "/org/mavelorn/Shell", "org.mavelorn.Shell1", name, listener_.get(), SLOT(take(QDBusMessage)));

    auto pw = launch({"pipewire"}, env, "pipewire.log");
    if (!pw) return fail("pipewire did not start");
    pipewire_ = std::move(*pw);
    const std::string pwSocket = folder_ + "/run/pipewire-0";
    if (!waitFor([&] { return fs::exists(pwSocket); }, 10)) return fail("pipewire made no socket");

    bool up = false;
    QDBusServiceWatcher watcher("org.mavelorn.Shell", c, QDBusServiceWatcher::WatchForRegistration);
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceRegistered, [&] { up = true; });
    auto sh = launch({"gnome-shell", "--headless", "--virtual-monitor",
                      std::to_string(width) + "x" + std::to_string(height), "--wayland-display", wayland_},
                     env, "shell.log");
    if (!sh) return fail("gnome-shell did not start");
    shell_ = std::move(*sh);
    if (!waitFor(
            [&] { return up || c.interface()->isServiceRegistered("org.mavelorn.Shell").value() || !shell_.running(); },
            30) ||
        !shell_.running())
        return fail("our extension did not come up in the shell; see " + folder_ + "/shell.log");

    // The overview the shell opens at its start is closed by the harness's extension.
    // Ready once the overview is gone and the top bar holds its strut.
    if (!waitFor(
            [&] {
                return eval(
                           "Main.overview.visible || Main.layoutManager._startingUp || "
                           "global.workspace_manager.get_active_workspace().get_work_area_for_monitor(0).y === 0") ==
                       "false";
            },
            20))
        return fail("the shell stayed in its overview or its start");

    // Xwayland listens from the start in the holder's /tmp/.X11-unix; mutter's cookie is in the
    // runtime folder.
    const fs::path sockets = "/proc/" + std::to_string(holderPid_) + "/root/tmp/.X11-unix";
    std::string authFile;
    waitFor(
        [&] {
            std::error_code ec;
            int lowest = -1;
            for (const auto& e : fs::directory_iterator(sockets, ec)) {
                const std::string n = e.path().filename();
                if (n.size() > 1 && n[0] == 'X') {
                    const int d = std::atoi(n.c_str() + 1);
                    if (lowest < 0 || d < lowest) lowest = d;
                }
            }
            for (const auto& e : fs::directory_iterator(folder_ + "/run", ec))
                if (e.path().filename().string().rfind(".mutter-Xwaylandauth.", 0) == 0) authFile = e.path();
            if (lowest >= 0) xDisplay_ = ":" + std::to_string(lowest);
            return lowest >= 0 && !authFile.empty() && fs::file_size(authFile, ec) > 0;
        },
        10);
    if (xDisplay_.empty() || authFile.empty()) return fail("the shell started no Xwayland");
    xauthority_ = folder_ + "/xauthority";
    if (!rewriteXauthority(authFile, xauthority_, xDisplay_.substr(1))) return fail("cannot read mutter's X cookie");

    input_ = std::make_unique<Input>(*this);
    if (!input_->start(error)) return false;
    return true;
}

GnomeSession::~GnomeSession() {
    input_.reset();
    // A test shell that hangs on its way out (seen with GNOME 43) is not waited for long.
    shell_.stop(3);
    pipewire_.stop(5);
    QDBusConnection::disconnectFromBus(connectionName);
    sessionBus_.stop(5);
    systemBus_.stop(5);
    holder_.stop(5);
    std::error_code ec;
    if (!folder_.empty()) {
        // MAVELORN_GNOME_KEEP=1 keeps the logs and screenshots for a look afterwards.
        if (const char* keep = std::getenv("MAVELORN_GNOME_KEEP"); keep && *keep)
            std::fprintf(stderr, "the session's folder is kept: %s\n", folder_.c_str());
        else
            fs::remove_all(folder_, ec);
    }
}

bool GnomeSession::waitFor(const std::function<bool()>& done, double timeout) {
    const auto until = Steady::now() + std::chrono::milliseconds(static_cast<int>(timeout * 1000));
    // Conditions that ask the shell are asked again after each event, and at least every 20 ms.
    QTimer tick;
    tick.start(20);
    while (!done()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Steady::now()).count();
        if (left <= 0) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, static_cast<int>(std::min<long>(left, 50)));
    }
    return true;
}

QDBusMessage GnomeSession::call(const QString& service, const QString& path, const QString& interface,
                                const QString& method, const QVariantList& args, int timeoutMs) {
    auto m = QDBusMessage::createMethodCall(service, path, interface, method);
    m.setArguments(args);
    return QDBusConnection(connectionName).call(m, QDBus::Block, timeoutMs);
}

QDBusMessage GnomeSession::shell(const QString& method, const QVariantList& args) {
    return call("org.mavelorn.Shell", "/org/mavelorn/Shell", "org.mavelorn.Shell1", method, args);
}

const std::vector<ShellSignal>& GnomeSession::heard() const { return listener_->heard; }
void GnomeSession::clearSignals() { listener_->heard.clear(); }

std::optional<ShellSignal> GnomeSession::waitForSignal(const QString& name,
                                                       const std::function<bool(const ShellSignal&)>& pred,
                                                       double timeout) {
    std::optional<ShellSignal> found;
    waitFor(
        [&] {
            for (const ShellSignal& sig : listener_->heard)
                if (sig.name == name && (!pred || pred(sig))) {
                    found = sig;
                    return true;
                }
            return false;
        },
        timeout);
    return found;
}

std::optional<std::string> GnomeSession::eval(const std::string& js) {
    const QDBusMessage r =
        call("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell", "Eval", {QString::fromStdString(js)});
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().size() != 2 || !r.arguments().at(0).toBool())
        return std::nullopt;
    return r.arguments().at(1).toString().toStdString();
}

bool GnomeSession::waitForPaint() {
    const auto asked = eval(
        "global.__mavelornPainted = false; "
        "const id = global.stage.connect_after('after-paint', () => { global.__mavelornPainted = true; "
        "global.stage.disconnect(id); }); global.stage.queue_redraw(); true");
    return asked && waitFor([&] { return eval("global.__mavelornPainted") == "true"; }, 5);
}

std::optional<QImage> GnomeSession::screenshot(const std::string& name) {
    const std::string file = folder_ + "/" + name + ".png";
    // A stage that nothing repaints (newer shells paint a headless monitor only on demand) would
    // give its last picture.
    waitForPaint();
    const QDBusMessage r =
        call("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot", "org.gnome.Shell.Screenshot", "Screenshot",
             {false, false, QString::fromStdString(file)}, 10000);
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty() || !r.arguments().at(0).toBool())
        return std::nullopt;
    QImage image(QString::fromStdString(file));
    if (image.isNull()) return std::nullopt;
    return image;
}

std::optional<Rect> GnomeSession::frameOf(const std::string& title) {
    const nlohmann::json t = title;
    const auto out = eval(
        "(() => { const w = global.get_window_actors().map(a => a.meta_window)"
        ".find(w => w.get_title() === " +
        t.dump() +
        "); if (!w) return null; const r = w.get_frame_rect(); "
        "return [r.x, r.y, r.width, r.height]; })()");
    if (!out) return std::nullopt;
    const auto j = nlohmann::json::parse(*out, nullptr, false);
    if (!j.is_array() || j.size() != 4) return std::nullopt;
    return Rect{j[0], j[1], j[2], j[3]};
}

std::optional<QVariantMap> GnomeSession::facts(const std::string& title) {
    const QDBusMessage r = shell("ListWindows");
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty()) return std::nullopt;
    for (const QVariantMap& w : mapsOf(r.arguments().at(0)))
        if (w.value("title").toString().toStdString() == title) return w;
    return std::nullopt;
}

namespace {

// A window counts as shown once the shell gives it its first size.
bool shown(const std::optional<QVariantMap>& w, int minWidth) {
    return w && rectOf(w->value("frame")).w >= minWidth && rectOf(w->value("frame")).h > 0;
}

// And once the shell paints it: its actor is visible.
std::string actorShown(std::uint64_t id) {
    return "(() => { const a = global.get_window_actors().find(a => a.meta_window.get_id() === " + std::to_string(id) +
           "); return !!a && a.visible && a.meta_window.showing_on_its_workspace(); })()";
}

}  // namespace

std::optional<GnomeSession::Window> GnomeSession::openWaylandWindow(const std::string& title) {
    auto env = clientEnv();
    env["QT_QPA_PLATFORM"] = "wayland";
    env.erase("DISPLAY");
    if (std::getenv("MAVELORN_GNOME_WAYLAND_DEBUG")) env["WAYLAND_DEBUG"] = "1";
    const std::string appId = "org.mavelorn.TestClient" + std::to_string(++windows_);
    auto p = launch({folder_ + "/bin/" + fs::path(MAVELORN_WAYLAND_CLIENT).filename().string(), "--title", title,
                     "--app-id", appId},
                    env, "client-" + std::to_string(windows_) + ".log");
    if (!p || !waitFor([&] { return shown(facts(title), 400); }, 20)) return std::nullopt;
    const std::uint64_t id = facts(title)->value("id").toULongLong();
    if (!waitFor([&] { return eval(actorShown(id)) == "true"; }) || !waitForPaint()) return std::nullopt;
    const auto now = facts(title);
    if (!now || now->value("id").toULongLong() != id)
        std::fprintf(stderr, "the window \"%s\" came again with another id\n", title.c_str());
    if (!now) return std::nullopt;
    return Window{std::move(*p), now->value("id").toULongLong(), title};
}

std::optional<GnomeSession::Window> GnomeSession::openX11Window(const std::string& title, std::uint64_t* xid) {
    auto env = clientEnv();
    env.erase("WAYLAND_DISPLAY");
    auto p = launch({folder_ + "/bin/" + fs::path(MAVELORN_X11_CLIENT).filename().string(), "--title", title, "--class",
                     "MavelornX" + std::to_string(++windows_)},
                    env, "");
    if (!p) return std::nullopt;
    // It says its X id once the window is mapped.
    const auto line = p->readLine(20);
    if (!line || line->rfind("mapped ", 0) != 0) return std::nullopt;
    if (xid) *xid = std::stoull(line->substr(7), nullptr, 16);
    if (!waitFor([&] { return shown(facts(title), 400); }, 20)) return std::nullopt;
    const std::uint64_t id = facts(title)->value("id").toULongLong();
    if (!waitFor([&] { return eval(actorShown(id)) == "true"; }) || !waitForPaint()) return std::nullopt;
    const auto now = facts(title);
    if (!now || now->value("id").toULongLong() != id)
        std::fprintf(stderr, "the window \"%s\" came again with another id\n", title.c_str());
    if (!now) return std::nullopt;
    return Window{std::move(*p), now->value("id").toULongLong(), title};
}

std::optional<GnomeSession::Window> GnomeSession::openTerminal(const std::string& title) {
    auto env = clientEnv();
    env.erase("WAYLAND_DISPLAY");
    auto p = launch({"xterm", "-title", title}, env, "xterm-" + std::to_string(++windows_) + ".log");
    if (!p || !waitFor([&] { return shown(facts(title), 100); }, 20)) return std::nullopt;
    const std::uint64_t id = facts(title)->value("id").toULongLong();
    if (!waitFor([&] { return eval(actorShown(id)) == "true"; }) || !waitForPaint()) return std::nullopt;
    const auto now = facts(title);
    if (!now || now->value("id").toULongLong() != id)
        std::fprintf(stderr, "the window \"%s\" came again with another id\n", title.c_str());
    if (!now) return std::nullopt;
    return Window{std::move(*p), now->value("id").toULongLong(), title};
}

std::vector<std::string> GnomeSession::shellLogLines(const std::string& needle) const {
    std::vector<std::string> out;
    std::ifstream in(folder_ + "/shell.log");
    for (std::string line; std::getline(in, line);)
        if (line.find(needle) != std::string::npos) out.push_back(line);
    return out;
}

bool GnomeSession::setExtensionEnabled(bool on) {
    QDBusConnection c(connectionName);
    const QDBusMessage r = call("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell.Extensions",
                                on ? "EnableExtension" : "DisableExtension", {QString::fromUtf8(uuid)});
    if (r.type() != QDBusMessage::ReplyMessage) return false;
    return waitFor([&] { return c.interface()->isServiceRegistered("org.mavelorn.Shell").value() == on; }, 10);
}

// --- input ---------------------------------------------------------------------------------

namespace {
constexpr const char* rdSession = "org.gnome.Mutter.RemoteDesktop.Session";
}

bool Input::start(std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    QDBusMessage r = s_.call("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop",
                             "org.gnome.Mutter.RemoteDesktop", "CreateSession");
    if (r.type() != QDBusMessage::ReplyMessage)
        return fail("no RemoteDesktop session: " + r.errorMessage().toStdString());
    session_ = qvariant_cast<QDBusObjectPath>(r.arguments().at(0)).path();
    r = s_.call("org.gnome.Mutter.RemoteDesktop", session_, "org.freedesktop.DBus.Properties", "Get",
                {QString::fromUtf8(rdSession), QStringLiteral("SessionId")});
    if (r.type() != QDBusMessage::ReplyMessage) return fail("the RemoteDesktop session has no id");
    const QString id = r.arguments().at(0).value<QDBusVariant>().variant().toString();

    // The monitor's connector and place, as our extension tells them.
    r = s_.shell("ListMonitors");
    if (r.type() != QDBusMessage::ReplyMessage) return fail("ListMonitors: " + r.errorMessage().toStdString());
    const auto monitors = mapsOf(r.arguments().at(0));
    if (monitors.isEmpty()) return fail("no monitor");
    monitor_ = rectOf(monitors.first().value("geometry"));
    const QString connector = monitors.first().value("connector").toString();

    QVariantMap props{{"remote-desktop-session-id", id}};
    r = s_.call("org.gnome.Mutter.ScreenCast", "/org/gnome/Mutter/ScreenCast", "org.gnome.Mutter.ScreenCast",
                "CreateSession", {props});
    if (r.type() != QDBusMessage::ReplyMessage) return fail("no ScreenCast session: " + r.errorMessage().toStdString());
    const QString cast = qvariant_cast<QDBusObjectPath>(r.arguments().at(0)).path();
    r = s_.call("org.gnome.Mutter.ScreenCast", cast, "org.gnome.Mutter.ScreenCast.Session", "RecordMonitor",
                {connector, QVariantMap{}});
    if (r.type() != QDBusMessage::ReplyMessage) return fail("RecordMonitor: " + r.errorMessage().toStdString());
    stream_ = qvariant_cast<QDBusObjectPath>(r.arguments().at(0)).path();
    r = s_.call("org.gnome.Mutter.RemoteDesktop", session_, rdSession, "Start");
    if (r.type() != QDBusMessage::ReplyMessage)
        return fail("the RemoteDesktop session did not start: " + r.errorMessage().toStdString());
    // A headless shell has no pointer and no keyboard until the session first uses them; a
    // client that started before then would learn of them only with the first press, and lose
    // it. Both are made to exist now, before any client starts.
    const int cx = monitor_.x + monitor_.w / 2, cy = monitor_.y + monitor_.h / 2;
    pointerTo(cx - 1, cy);
    pointerTo(cx, cy);
    key(shift, true);
    key(shift, false);
    const std::string at = "\"" + std::to_string(cx) + "," + std::to_string(cy);
    if (!s_.waitFor([&] { return s_.eval("global.get_pointer().join(',')").value_or("").rfind(at, 0) == 0; }))
        return fail("the RemoteDesktop pointer never moved");
    return true;
}

bool Input::notify(const QString& method, const QVariantList& args) {
    return s_.call("org.gnome.Mutter.RemoteDesktop", session_, rdSession, method, args).type() ==
           QDBusMessage::ReplyMessage;
}

void Input::key(unsigned code, bool pressed) { notify("NotifyKeyboardKeycode", {code, pressed}); }

void Input::chord(const std::vector<unsigned>& modifiers, unsigned code) {
    for (unsigned m : modifiers) key(m, true);
    key(code, true);
    key(code, false);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) key(*it, false);
}

void Input::pointerTo(double x, double y) {
    notify("NotifyPointerMotionAbsolute", {stream_, x - monitor_.x, y - monitor_.y});
}

void Input::button(bool pressed, unsigned b) { notify("NotifyPointerButton", {static_cast<int>(b), pressed}); }

void Input::click(double x, double y) {
    // Two motions: the first after a jump may reach the shell before it knows the pointer is there.
    pointerTo(x - 1, y);
    pointerTo(x, y);
    // The shell finds what is under the pointer in what it painted last: a window that moved
    // since then would miss the press.
    s_.waitForPaint();
    button(true);
    button(false);
}

bool Input::drag(double fx, double fy, double tx, double ty, const std::function<bool()>& started,
                 const std::function<void()>& midway, bool hold) {
    pointerTo(fx - 1, fy);
    pointerTo(fx, fy);
    s_.waitForPaint();
    button(true);
    // A hand starts slowly: the drag begins after a few pixels, still on the title bar.
    double ax = fx, ay = fy;
    const double far = std::hypot(tx - fx, ty - fy);
    for (int i = 1; i <= 4 && far > 0; ++i) {
        ax = fx + (tx - fx) * 4 * i / far;
        ay = fy + (ty - fy) * 4 * i / far;
        pointerTo(ax, ay);
    }
    if (started && !s_.waitFor(started, 3)) {
        button(false);
        return false;
    }
    constexpr int steps = 12;
    for (int i = 1; i <= steps; ++i) pointerTo(ax + (tx - ax) * i / steps, ay + (ty - ay) * i / steps);
    if (midway) midway();
    if (!hold) button(false);
    return true;
}

}  // namespace mavelorn::gnome

#include "gnome_session.moc"
