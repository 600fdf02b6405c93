// SPDX-License-Identifier: MIT
// The session's parts in the order a desktop starts them; KWin runs from a copy of its binary,
// since a container refuses the file capability the installed one carries.
#include "support/kwin_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <thread>

namespace mavelorn::wayland {

std::ostream& operator<<(std::ostream& os, const Frame& f) {
    return os << f.x << "," << f.y << " " << f.w << "x" << f.h;
}

namespace {

constexpr const char* connectionName = "mavelorn-harness";

// Reports every window to the harness whenever one comes, goes, moves, is renamed or activated.
constexpr const char* watchScript = R"JS(
var v6 = typeof workspace.windowList === "function";
function all() { return v6 ? workspace.windowList() : workspace.clientList(); }
function active() { return v6 ? workspace.activeWindow : workspace.activeClient; }
function snapshot(without) {
    var list = all(), out = [];
    for (var i = 0; i < list.length; i++) {
        var w = list[i];
        if (w === without || w.deleted) continue;
        var g = w.frameGeometry;
        out.push({id: String(w.internalId), pid: w.pid, cls: String(w.resourceClass), title: String(w.caption),
                  x: g.x, y: g.y, w: g.width, h: g.height, active: w === active(), above: !!w.keepAbove,
                  x11: w.windowId !== undefined && w.windowId !== 0, xid: w.windowId || 0});
    }
    callDBus(HARNESS, "/harness", "org.mavelorn.Harness", "windows", JSON.stringify(out));
}
function watch(w) {
    w.frameGeometryChanged.connect(function() { snapshot(); });
    w.captionChanged.connect(function() { snapshot(); });
    w.keepAboveChanged.connect(function() { snapshot(); });
}
all().forEach(watch);
(v6 ? workspace.windowAdded : workspace.clientAdded).connect(function(w) { watch(w); snapshot(); });
(v6 ? workspace.windowRemoved : workspace.clientRemoved).connect(function(w) { snapshot(w); });
(v6 ? workspace.windowActivated : workspace.clientActivated).connect(function() { snapshot(); });
snapshot();
)JS";

using Steady = std::chrono::steady_clock;

// The widest side border of a stock decoration; a wider one is a fallback decoration's.
constexpr int maxSideBorder = 4;

int millis(double s) { return static_cast<int>(s * 1000); }

std::string tempFolder() {
    char tmpl[] = "/tmp/mavelorn-kwin-XXXXXX";
    if (!::mkdtemp(tmpl)) return "";
    return tmpl;
}

// An X display of the harness's own for KWin's Xwayland, set up as Plasma's wrapper does: the lock
// file and both listening sockets (the path and the abstract one). KWin 6 starts Xwayland on them
// when the first X client connects, and would otherwise choose a display itself.
std::optional<XDisplaySockets> reserveXDisplay() {
    ::mkdir("/tmp/.X11-unix", 01777);
    for (int n = 20; n < 400; ++n) {
        const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        const int lockFd = ::open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
        if (lockFd < 0) continue;
        char pid[16];
        std::snprintf(pid, sizeof pid, "%10d\n", static_cast<int>(::getpid()));
        const bool written = ::write(lockFd, pid, 11) == 11;
        ::close(lockFd);
        XDisplaySockets d;
        d.number = n;
        d.lock = lock;
        d.path = "/tmp/.X11-unix/X" + std::to_string(n);
        // Left open across exec on purpose: KWin takes them over.
        auto listenOn = [&](bool abstract) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (fd < 0) return false;
            sockaddr_un a{};
            a.sun_family = AF_UNIX;
            std::memcpy(a.sun_path + (abstract ? 1 : 0), d.path.c_str(), d.path.size());
            const auto len =
                static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + d.path.size() + (abstract ? 1 : 0));
            if (!abstract) ::unlink(d.path.c_str());  // a socket left without its lock
            if (::bind(fd, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(fd, 16) != 0) {
                ::close(fd);
                return false;
            }
            d.fds.push_back(fd);
            if (!abstract) d.ownsPath = true;
            return true;
        };
        if (written && listenOn(true) && listenOn(false)) return d;
        // The abstract name is taken (a server without a lock file in this network namespace).
        d.release();
    }
    return std::nullopt;
}

// Opens an X connection to the display and waits until the server answers its set-up: the
// first client, which makes KWin start Xwayland. Empty when it answered; else why not.
std::string greetXServer(KWinSession& s, const std::string& path, double timeout) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return "no socket";
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::memcpy(a.sun_path, path.c_str(), path.size());
    // The connection set-up: little-endian, protocol 11.0, no authorisation.
    const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::write(fd, setup, sizeof setup) != 12) {
        ::close(fd);
        return "cannot connect to " + path;
    }
    QSocketNotifier answer(fd, QSocketNotifier::Read);
    bool answered = false;
    QObject::connect(&answer, &QSocketNotifier::activated, [&] { answered = true; });
    std::string why;
    if (!s.waitFor([&] { return answered; }, timeout)) {
        why = "no answer on " + path;
    } else {
        unsigned char reply[8] = {};
        const auto got = ::read(fd, reply, sizeof reply);
        if (got < 1)
            why = "the X server closed the connection";
        else if (reply[0] != 1)
            why = "the X server refused the connection (" + std::to_string(reply[0]) + ")";
    }
    ::close(fd);
    return why;
}

}  // namespace

// What the harness has heard on the session bus: window reports, evaluated results, the tray.
class Harness : public QObject {
    Q_OBJECT
public:
    std::vector<KWinWindow> windows;
    bool reported = false;
    std::map<std::string, std::string> results;
    QStringList trayItems;
    std::map<std::string, std::uint64_t> xids;  // by title, as the X clients told them

    void take(const QString& report) {
        const auto j = nlohmann::json::parse(report.toStdString(), nullptr, false);
        if (!j.is_array()) return;
        std::vector<KWinWindow> list;
        for (const auto& w : j) {
            KWinWindow k;
            k.id = w.value("id", "");
            k.pid = w.value("pid", 0);
            k.resourceClass = w.value("cls", "");
            k.title = w.value("title", "");
            k.frame = {w.value("x", 0), w.value("y", 0), w.value("w", 0), w.value("h", 0)};
            k.active = w.value("active", false);
            k.keepAbove = w.value("above", false);
            k.x11 = w.value("x11", false);
            k.xid = w.value("xid", std::uint64_t{0});
            if (!k.xid)
                if (auto told = xids.find(k.title); told != xids.end()) k.xid = told->second;
            list.push_back(k);
        }
        windows = std::move(list);
        reported = true;
    }
};

// The calls of the scripts the harness loads into KWin.
class HarnessEndpoint : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mavelorn.Harness")
public:
    explicit HarnessEndpoint(Harness& h) : h_(h) {}
public Q_SLOTS:
    Q_SCRIPTABLE void windows(const QString& report) { h_.take(report); }
    Q_SCRIPTABLE void result(const QString& token, const QString& value) {
        h_.results[token.toStdString()] = value.toStdString();
    }

private:
    Harness& h_;
};

// A tray host as Plasma's panel offers one: programs register their StatusNotifierItem here.
class TrayWatcher : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
public:
    explicit TrayWatcher(Harness& h) : h_(h) {}
    QStringList items() const { return h_.trayItems; }
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

public Q_SLOTS:
    Q_SCRIPTABLE void RegisterStatusNotifierItem(const QString& service) {
        // An item names its service, or only its path on the caller's connection.
        const QString item = service.startsWith('/') ? message().service() + service : service;
        if (!h_.trayItems.contains(item)) h_.trayItems << item;
        emit StatusNotifierItemRegistered(item);
    }
    Q_SCRIPTABLE void RegisterStatusNotifierHost(const QString&) {}

Q_SIGNALS:
    Q_SCRIPTABLE void StatusNotifierItemRegistered(const QString& service);
    Q_SCRIPTABLE void StatusNotifierItemUnregistered(const QString& service);
    Q_SCRIPTABLE void StatusNotifierHostRegistered();

private:
    Harness& h_;
};

std::unique_ptr<KWinSession> KWinSession::start(std::string* error, int outputs) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return nullptr;
    };
    std::unique_ptr<KWinSession> s(new KWinSession());
    s->folder_ = tempFolder();
    if (s->folder_.empty()) return fail("no temporary folder");
    const std::string runtime = s->folder_ + "/runtime", home = s->folder_ + "/home";
    ::mkdir(runtime.c_str(), 0700);
    ::mkdir(home.c_str(), 0700);

    desktop::Process::Options busOptions;
    busOptions.pipeStdout = true;
    busOptions.logFile = "";
    auto bus = desktop::Process::start({"dbus-daemon", "--session", "--nofork", "--print-address=1"}, busOptions);
    if (!bus) return fail("dbus-daemon did not start");
    s->busDaemon_ = std::move(*bus);
    const auto address = s->busDaemon_.readLine(10);
    if (!address || address->empty()) return fail("dbus-daemon gave no address");
    s->bus_ = *address;

    // Without the installed binary's file capability, which a container does not grant.
    const std::string kwin = s->folder_ + "/kwin_wayland";
    std::error_code ec;
    std::filesystem::copy_file("/usr/bin/kwin_wayland", kwin, ec);
    if (ec) return fail("cannot copy kwin_wayland: " + ec.message());
    ::chmod(kwin.c_str(), 0755);

    QDBusConnection c = QDBusConnection::connectToBus(QString::fromStdString(s->bus_), connectionName);
    if (!c.isConnected()) return fail("cannot reach the session bus");
    s->harness_ = std::make_unique<Harness>();
    auto* endpoint = new HarnessEndpoint(*s->harness_);
    endpoint->setParent(s->harness_.get());
    c.registerObject("/harness", endpoint, QDBusConnection::ExportScriptableSlots);
    auto* tray = new TrayWatcher(*s->harness_);
    tray->setParent(s->harness_.get());
    c.registerObject("/StatusNotifierWatcher", tray,
                     QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableSignals |
                         QDBusConnection::ExportAllProperties);
    c.registerService("org.kde.StatusNotifierWatcher");

    bool kwinUp = false;
    QDBusServiceWatcher watcher("org.kde.KWin", c, QDBusServiceWatcher::WatchForRegistration);
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceRegistered, [&] { kwinUp = true; });

    auto x = reserveXDisplay();
    if (!x) return fail("no free X display for Xwayland");
    s->xSockets_ = std::move(*x);
    s->xDisplay_ = ":" + std::to_string(s->xSockets_.number);

    s->socket_ = "wayland-mavelorn";
    desktop::Process::Options o;
    o.env = {{"XDG_RUNTIME_DIR", runtime},
             {"HOME", home},
             {"XDG_CONFIG_HOME", home + "/.config"},
             {"XDG_DATA_HOME", home + "/.local/share"},
             {"DBUS_SESSION_BUS_ADDRESS", s->bus_},
             {"KWIN_WAYLAND_NO_PERMISSION_CHECKS", "1"},
             {"WAYLAND_DISPLAY", ""},
             {"DISPLAY", ""}};
    o.logFile = s->folder_ + "/kwin.log";
    std::vector<std::string> argv{kwin,
                                  "--virtual",
                                  "--width",
                                  std::to_string(width),
                                  "--height",
                                  std::to_string(height),
                                  "--output-count",
                                  std::to_string(outputs),
                                  "--xwayland",
                                  "--socket",
                                  s->socket_,
                                  "--xwayland-display",
                                  s->xDisplay_};
    for (int fd : s->xSockets_.fds) {
        argv.push_back("--xwayland-fd");
        argv.push_back(std::to_string(fd));
    }
    auto k = desktop::Process::start(argv, o);
    // KWin has them now; no later child is to inherit them.
    s->xSockets_.closeSockets();
    if (!k) return fail("kwin_wayland did not start");
    s->kwin_ = std::move(*k);
    if (!s->waitFor([&] { return kwinUp || !s->kwin_.running(); }, 20) || !kwinUp)
        return fail("KWin did not come up; see " + o.logFile);

    // The first X client: Xwayland is up once it answers.
    const std::string why = greetXServer(*s, s->xSockets_.path, 20);
    if (!why.empty()) return fail("KWin's Xwayland did not start: " + why + "; see " + o.logFile);

    s->input_ = FakeInput::connect(runtime + "/" + s->socket_);
    if (!s->input_) return fail("KWin offers no fake input");

    const std::string script = s->folder_ + "/harness-watch.js";
    {
        std::ofstream out(script);
        out << "var HARNESS = \"" << c.baseService().toStdString() << "\";\n" << watchScript;
    }
    if (!s->loadScript(script, reportPlugin)) return fail("KWin did not load the report script");
    if (!s->waitFor([&] { return s->harness_->reported; }, 10)) return fail("the report script said nothing");
    return s;
}

void XDisplaySockets::closeSockets() {
    for (int fd : fds) ::close(fd);
    fds.clear();
}

void XDisplaySockets::release() {
    closeSockets();
    if (ownsPath) ::unlink(path.c_str());
    ownsPath = false;
    if (!lock.empty()) ::unlink(lock.c_str());
    path.clear();
    lock.clear();
}

KWinSession::~KWinSession() {
    input_.reset();
    kwin_.stop(5);
    xSockets_.release();
    {
        QDBusConnection c(connectionName);
        c.unregisterService("org.kde.StatusNotifierWatcher");
    }
    QDBusConnection::disconnectFromBus(connectionName);
    busDaemon_.stop(5);
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
}

std::map<std::string, std::string> KWinSession::clientEnv() const {
    return {{"XDG_RUNTIME_DIR", folder_ + "/runtime"},
            {"DBUS_SESSION_BUS_ADDRESS", bus_},
            {"WAYLAND_DISPLAY", socket_},
            {"DISPLAY", xDisplay_},
            {"XDG_SESSION_TYPE", "wayland"},
            {"XDG_CURRENT_DESKTOP", "KDE"},
            {"HOME", folder_ + "/home"}};
}

bool KWinSession::waitFor(const std::function<bool()>& done, double timeout) {
    const auto until = Steady::now() + std::chrono::milliseconds(millis(timeout));
    QEventLoop loop;
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    while (!done()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Steady::now()).count();
        if (left <= 0) return false;
        // Wakes on the next event of any kind (a D-Bus call, a child's output) or at the bound.
        bound.start(static_cast<int>(left));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, static_cast<int>(left));
        bound.stop();
    }
    return true;
}

void KWinSession::freeze(bool frozen) { ::kill(kwin_.pid(), frozen ? SIGSTOP : SIGCONT); }

const std::vector<KWinWindow>& KWinSession::windows() const { return harness_->windows; }

std::optional<KWinWindow> KWinSession::windowTitled(const std::string& title) const {
    for (const KWinWindow& w : harness_->windows)
        if (w.title == title) return w;
    return std::nullopt;
}

bool KWinSession::waitForFrame(const std::string& title, const Frame& f, double timeout) {
    return waitFor(
        [&] {
            const auto w = windowTitled(title);
            return w && w->frame == f;
        },
        timeout);
}

namespace {

QDBusMessage scripting(const char* method) {
    return QDBusMessage::createMethodCall("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", method);
}

}  // namespace

bool KWinSession::scriptLoaded(const std::string& plugin) {
    auto m = scripting("isScriptLoaded");
    m << QString::fromStdString(plugin);
    const QDBusMessage r = QDBusConnection(connectionName).call(m, QDBus::Block, 5000);
    return r.type() == QDBusMessage::ReplyMessage && !r.arguments().isEmpty() && r.arguments().at(0).toBool();
}

bool KWinSession::loadScript(const std::string& file, const std::string& plugin) {
    QDBusConnection c(connectionName);
    auto m = scripting("loadScript");
    m << QString::fromStdString(file) << QString::fromStdString(plugin);
    const QDBusMessage r = c.call(m, QDBus::Block, 5000);
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty() || r.arguments().at(0).toInt() < 0)
        return false;
    return c.call(scripting("start"), QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
}

bool KWinSession::unloadScript(const std::string& plugin) {
    auto m = scripting("unloadScript");
    m << QString::fromStdString(plugin);
    return QDBusConnection(connectionName).call(m, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
}

QStringList KWinSession::shortcutNames(const QString& prefix) {
    auto m = QDBusMessage::createMethodCall("org.kde.kglobalaccel", "/component/kwin", "org.kde.kglobalaccel.Component",
                                            "shortcutNames");
    const QDBusMessage r = QDBusConnection(connectionName).call(m, QDBus::Block, 5000);
    QStringList out;
    if (r.type() == QDBusMessage::ReplyMessage && !r.arguments().isEmpty())
        for (const QString& n : r.arguments().at(0).toStringList())
            if (n.startsWith(prefix)) out << n;
    return out;
}

QList<int> KWinSession::shortcutKeys(const QString& name) {
    auto m =
        QDBusMessage::createMethodCall("org.kde.kglobalaccel", "/kglobalaccel", "org.kde.KGlobalAccel", "shortcut");
    m << QStringList{QStringLiteral("kwin"), name, QString(), QString()};
    const QDBusMessage r = QDBusConnection(connectionName).call(m, QDBus::Block, 5000);
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty()) return {};
    return qdbus_cast<QList<int>>(r.arguments().at(0));
}

std::optional<std::string> KWinSession::evaluate(const std::string& js, double timeout) {
    const std::string token = std::to_string(++probes_);
    const std::string plugin = "mavelorn-harness-probe-" + token;
    const std::string file = folder_ + "/" + plugin + ".js";
    {
        std::ofstream out(file);
        out << "function done(v) { callDBus(\"" << QDBusConnection(connectionName).baseService().toStdString()
            << "\", \"/harness\", \"org.mavelorn.Harness\", \"result\", \"" << token << "\", JSON.stringify(v)); }\n"
            << "var v6 = typeof workspace.windowList === \"function\";\n"
            << js << "\n";
    }
    std::optional<std::string> out;
    if (loadScript(file, plugin) && waitFor([&] { return harness_->results.count(token) != 0; }, timeout))
        out = harness_->results[token];
    auto m = scripting("unloadScript");
    m << QString::fromStdString(plugin);
    QDBusConnection(connectionName).call(m, QDBus::Block, 5000);
    return out;
}

std::string KWinSession::kwinVersion() {
    auto m = QDBusMessage::createMethodCall("org.kde.KWin", "/KWin", "org.kde.KWin", "supportInformation");
    const QDBusMessage r = QDBusConnection(connectionName).call(m, QDBus::Block, 5000);
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty()) return "";
    const std::string info = r.arguments().at(0).toString().toStdString();
    const std::string label = "KWin version: ";
    const auto at = info.find(label);
    if (at == std::string::npos) return "";
    const auto from = at + label.size();
    return info.substr(from, info.find('\n', from) - from);
}

bool KWinSession::callProgram(const QString& method, const QVariantList& args) {
    auto m = QDBusMessage::createMethodCall("org.mavelorn.Mavelorn", "/org/mavelorn/Mavelorn", "org.mavelorn.Mavelorn1",
                                            method);
    m.setArguments(args);
    return QDBusConnection(connectionName).call(m, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
}

QStringList KWinSession::trayItems() const { return harness_->trayItems; }

QVariant KWinSession::trayItemProperty(const QString& item, const QString& name) {
    const auto slash = item.indexOf('/');
    const QString service = slash < 0 ? item : item.left(slash);
    const QString path = slash < 0 ? QStringLiteral("/StatusNotifierItem") : item.mid(slash);
    auto m = QDBusMessage::createMethodCall(service, path, "org.freedesktop.DBus.Properties", "Get");
    m << QStringLiteral("org.kde.StatusNotifierItem") << name;
    const QDBusMessage r = QDBusConnection(connectionName).call(m, QDBus::Block, 5000);
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty()) return {};
    return r.arguments().at(0).value<QDBusVariant>().variant();
}

bool KWinSession::shownWhole(const std::string& title) const {
    // Both clients ask for 400 by 300; KWin's decoration comes around that once it has the
    // window: a title bar on top, and side borders as thin as the decoration draws them (none
    // with KWin 5's Breeze, a pixel each with KWin 6's).
    const auto w = windowTitled(title);
    return w && w->frame.w >= 400 && w->frame.w <= 400 + 2 * maxSideBorder && w->frame.h >= 300 + 20;
}

std::optional<desktop::Process> KWinSession::notShown(const std::string& title) const {
    const auto w = windowTitled(title);
    if (!w)
        std::fprintf(stderr, "KWin has no window \"%s\"\n", title.c_str());
    else
        std::fprintf(stderr, "the window \"%s\" is not shown whole: its frame is %d,%d %dx%d\n", title.c_str(),
                     w->frame.x, w->frame.y, w->frame.w, w->frame.h);
    return std::nullopt;
}

std::optional<desktop::Process> KWinSession::openWaylandWindow(const std::string& title, const std::string& appId) {
    desktop::Process::Options o;
    o.env = clientEnv();
    o.env["QT_QPA_PLATFORM"] = "wayland";
    o.logFile = folder_ + "/client-" + appId + ".log";
    auto p = desktop::Process::start({MAVELORN_WAYLAND_CLIENT, "--title", title, "--app-id", appId}, o);
    if (!p || !waitFor([&] { return shownWhole(title); }, 10)) return notShown(title);
    return p;
}

std::optional<desktop::Process> KWinSession::openX11Window(const std::string& title, const std::string& cls) {
    desktop::Process::Options o;
    o.env = clientEnv();
    o.logFile = folder_ + "/client-" + cls + ".log";
    o.pipeStdout = true;
    auto p = desktop::Process::start({MAVELORN_X11_CLIENT, "--title", title, "--class", cls}, o);
    if (!p) return notShown(title);
    // The client says its window's X id once mapped: KWin 6 names none.
    const auto line = p->readLine(10);
    if (!line || line->rfind("mapped 0x", 0) != 0) return notShown(title);
    harness_->xids[title] = std::stoull(line->substr(7), nullptr, 16);
    if (!waitFor([&] { return shownWhole(title); }, 10)) return notShown(title);
    return p;
}

std::optional<desktop::Process> KWinSession::openX11Panel(const std::string& title, int height) {
    desktop::Process::Options o;
    o.env = clientEnv();
    o.logFile = folder_ + "/client-panel.log";
    o.pipeStdout = true;
    const std::string h = std::to_string(height);
    auto p = desktop::Process::start({MAVELORN_X11_CLIENT, "--title", title, "--class", "MavelornPanel", "--type",
                                      "dock", "--geometry", std::to_string(width) + "x" + h + "+0+0", "--strut-top", h},
                                     o);
    if (!p) return std::nullopt;
    const auto line = p->readLine(10);
    if (!line || line->rfind("mapped 0x", 0) != 0) return std::nullopt;
    harness_->xids[title] = std::stoull(line->substr(7), nullptr, 16);
    if (!waitFor([&] { return windowTitled(title).has_value(); })) return notShown(title);
    return p;
}

std::optional<int> KWinSession::usableTop() {
    const auto top = evaluate(
        "var a = workspace.clientArea(KWin.MaximizeArea, v6 ? workspace.screens[0] : 0, workspace.currentDesktop);\n"
        "done(a.y);");
    if (!top) return std::nullopt;
    return std::atoi(top->c_str());
}

bool KWinSession::growPanel(const std::string& title, int height) {
    const auto w = windowTitled(title);
    const auto xid = harness_->xids.find(title);
    if (!w || xid == harness_->xids.end()) return false;
    // The strut as the panel itself would set it, on the server's copy of its window.
    char id[16];
    std::snprintf(id, sizeof id, "0x%llx", static_cast<unsigned long long>(xid->second));
    desktop::Process::Options o;
    o.env = clientEnv();
    auto set = desktop::Process::start(
        {"xprop", "-id", id, "-f", "_NET_WM_STRUT_PARTIAL", "32c", "-set", "_NET_WM_STRUT_PARTIAL",
         "0,0," + std::to_string(height) + ",0,0,0,0,0,0," + std::to_string(width - 1) + ",0,0"},
        o);
    if (!set || set->wait(10).value_or(-1) != 0) return false;
    // KWin takes the strut into its areas in its own time; then the panel's window grows.
    if (!waitFor([&] { return usableTop() == height; })) return false;
    const nlohmann::json key = w->id;
    evaluate(
        "var list = v6 ? workspace.windowList() : workspace.clientList();\n"
        "for (var i = 0; i < list.length; i++) if (String(list[i].internalId) === " +
        key.dump() + ") list[i].frameGeometry = {x: 0, y: 0, width: " + std::to_string(width) +
        ", height: " + std::to_string(height) + "};\ndone(true);");
    return waitFor([&] {
        const auto now = windowTitled(title);
        return now && now->frame.h == height;
    });
}

void KWinSession::dragTitleBar(const std::string& title, double x, double y, bool hold) {
    const auto w = windowTitled(title);
    if (!w) return;
    // The middle of the title bar, a little below the frame's top edge.
    const double fromX = w->frame.x + w->frame.w / 2.0, fromY = w->frame.y + 12;
    input_->pointerTo(fromX, fromY);
    input_->button(true);
    // A hand starts slowly: KWin begins the move after a few pixels, still on the title bar.
    double atX = fromX, atY = fromY;
    const double towards = std::hypot(x - fromX, y - fromY);
    for (int i = 1; i <= 4 && towards > 0; ++i) {
        atX = fromX + (x - fromX) * 4 * i / towards;
        atY = fromY + (y - fromY) * 4 * i / towards;
        input_->pointerTo(atX, atY);
    }
    // Each step has reached KWin (a round trip) before the next.
    constexpr int steps = 12;
    for (int i = 1; i <= steps; ++i) input_->pointerTo(atX + (x - atX) * i / steps, atY + (y - atY) * i / steps);
    if (!hold) input_->button(false);
}

bool KWinSession::activate(const std::string& title) {
    const auto w = windowTitled(title);
    if (!w) return false;
    const nlohmann::json id = w->id;
    auto isActive = [&] {
        const auto now = windowTitled(title);
        return now && now->active;
    };
    // KWin may let an Xwayland window go again right after activating it (seen after the overlay
    // had had the focus during a drag), and then has no active window at all. Active counts once
    // a later round trip through KWin still finds it so; otherwise it is asked again, as a user
    // would click again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // As a task bar does: KWin is asked to, through a script.
        evaluate(
            "var list = v6 ? workspace.windowList() : workspace.clientList();\n"
            "for (var i = 0; i < list.length; i++) if (String(list[i].internalId) === " +
            id.dump() +
            ") { if (v6) workspace.activeWindow = list[i]; else workspace.activeClient = list[i]; }\n"
            "done(true);");
        if (!waitFor(isActive)) return false;
        evaluate("done(true);");
        if (isActive()) return true;
    }
    return false;
}

}  // namespace mavelorn::wayland

#include "kwin_session.moc"
