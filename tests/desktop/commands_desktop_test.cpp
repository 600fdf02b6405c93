// SPDX-License-Identifier: MIT
// The executable's commands and the bus interface against the running program on the test
// desktop (with a session bus of its own): real windows placed, the error cases' words and exit
// statuses, requests the socket does not understand, the bus's calls, errors and signals.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QSignalSpy>
#include <cstring>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>

#include "model/action_id.h"
#include "model/presets.h"
#include "placement/geo.h"
#include "shortcuts/key_names.h"
#include "support/desktop_test.h"
#include "support/program.h"
#include "support/tray_icons.h"

#ifndef MAVELORN_DOCS_DIR
#error "MAVELORN_DOCS_DIR must name the docs folder"
#endif

namespace mavelorn::desktop {
namespace {

using nlohmann::json;

constexpr const char* programClass = "Mavelorn";
const Rect usableArea{0, 25, 1440, 875};

std::string hex(xcb_window_t w) {
    std::ostringstream s;
    s << "0x" << std::hex << w;
    return s.str();
}

// A zone of the factory layout (three on top, two below; the last four switched off) on the
// desktop's usable area.
Rect factoryZone(int number) {
    return Geo::zoneFrame(Presets::all().front().zones[static_cast<std::size_t>(number - 1)], usableArea);
}

class CommandsOnDesktop : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        static int n = 0;
        program = std::make_unique<Program>(desktop(), desktop().folder() + "/commands-" + std::to_string(++n));
        program->returningUser();
    }
    void TearDown() override {
        if (running) running->stop();
        DesktopTest::TearDown();
    }

    // The copy runs once its icon is in the tray: by then it listens on its socket and the bus.
    void startProgram(const std::map<std::string, std::string>& extra = {}) {
        running = program->start(extra);
        ASSERT_TRUE(running);
        ASSERT_TRUE(waitFor([&] { return trayIcons(x(), programClass).size() == 1; }, 15))
            << program->log() << desktop().logs();
    }
    Program::Result run(const std::vector<std::string>& args) { return program->command(args); }

    Client& focusedClient(const Box& at) {
        Client& c = open(clientAt(at.x, at.y, at.w, at.h));
        x().activate(c.window);
        EXPECT_TRUE(waitFor([&] { return x().activeWindow() == c.window; }));
        return c;
    }
    std::optional<Rect> frameOf(const Client& c) { return DesktopTest::frameOf(idOf(c.window)); }
    bool frameBecomes(const Client& c, const Rect& wanted) {
        return waitFor([&] { return frameOf(c) == wanted; });
    }

    std::unique_ptr<Program> program;
    std::optional<Process> running;
};

void expectDone(const Program::Result& r, const char* what) {
    EXPECT_EQ(r.status, 0) << what << ": " << r.err;
    EXPECT_EQ(r.err, "") << what;
}

TEST_F(CommandsOnDesktop, SnapAndActionPlaceTheFocusedWindowOrTheOneNamedByClientOrFrame) {
    startProgram();
    Client& other = open(clientAt(500, 300, 300, 200));
    Client& focused = focusedClient({200, 200, 400, 300});
    const auto otherAtStart = frameOf(other);

    auto r = run({"snap", "3"});
    expectDone(r, "snap 3");
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(frameBecomes(focused, factoryZone(3))) << ::testing::PrintToString(frameOf(focused));
    EXPECT_EQ(frameOf(other), otherAtStart);

    // Named in decimal by its client window: that window moves, the focused one stays.
    expectDone(run({"snap", "1", "--window", std::to_string(other.window)}), "snap 1 --window decimal");
    EXPECT_TRUE(frameBecomes(other, factoryZone(1))) << ::testing::PrintToString(frameOf(other));
    EXPECT_EQ(frameOf(focused), factoryZone(3));

    // Named in hexadecimal by the frame the window manager put around it.
    const xcb_window_t frame = x().frameOf(focused.window);
    ASSERT_NE(frame, focused.window);
    expectDone(run({"action", "rightHalf", "--window", hex(frame)}), "action rightHalf --window frame");
    EXPECT_TRUE(frameBecomes(focused, Geo::zoneFrame(*ActionID(ActionID::rightHalf).fixedZone(), usableArea)))
        << ::testing::PrintToString(frameOf(focused));

    // As a script would take it from the window manager: the active window.
    expectDone(run({"snap", "2", "--window", hex(x().activeWindow())}), "snap 2 --window active");
    EXPECT_TRUE(frameBecomes(focused, factoryZone(2))) << ::testing::PrintToString(frameOf(focused));

    // The listing names both clients, front first, by the X ids --window takes.
    r = run({"windows"});
    expectDone(r, "windows");
    const auto front = r.out.find(hex(focused.window)), back = r.out.find(hex(other.window));
    EXPECT_NE(front, std::string::npos) << r.out;
    EXPECT_NE(back, std::string::npos) << r.out;
    EXPECT_LT(front, back) << r.out;
}

// One row per error: the command, its exit status and what standard error says. Names in braces
// stand for windows of the scene.
struct ErrorCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* says;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

const ErrorCase errorCases[] = {
    {"DisabledZone", {"snap", "6"}, 2, "mavelorn: Zone 6 is switched off in the current layout (3 top + 2 bottom).\n"},
    {"ZoneTooHigh", {"snap", "10"}, 2, "mavelorn: There is no zone 10; zones are numbered 1 to 9.\n"},
    {"ZoneZero", {"snap", "0"}, 2, "There is no zone 0"},
    {"ZoneNotANumber", {"snap", "three"}, 2, "'three' is not a zone number"},
    {"SnapWithoutZone", {"snap"}, 2, "Usage: mavelorn snap N"},
    {"UnknownAction", {"action", "frobnicate"}, 2, "mavelorn: There is no action 'frobnicate'"},
    {"ActionInOtherCase", {"action", "LeftHalf"}, 2, "There is no action 'LeftHalf'"},
    {"UnknownLayout", {"layout", "Pentagons"}, 2, "mavelorn: There is no layout named 'Pentagons'"},
    {"UnknownCommand", {"teleport"}, 2, "Unknown command 'teleport'"},
    {"RootIsNoWindowToMove", {"snap", "1", "--window", "{root}"}, 2, "mavelorn: There is no window 0x"},
    {"ClosedWindow", {"snap", "1", "--window", "{closed}"}, 2, "mavelorn: There is no window 0x"},
    {"WindowNotAnId", {"snap", "1", "--window", "banana"}, 2, "'banana' is not a window id"},
    {"WindowZero", {"action", "center", "--window", "0"}, 2, "'0' is not a window id"},
    {"WindowOnStatus", {"status", "--window", "{focused}"}, 2, "--window goes with 'action' and 'snap' only"},
    {"JsonOnPause", {"pause", "--json"}, 2, "--json goes with 'status', 'layouts', 'actions' and 'windows' only"},
    {"MinimisedWindow", {"snap", "1", "--window", "{minimised}"}, 3, "is minimised, full screen or not an"},
    {"Panel", {"action", "maximize", "--window", "{panel}"}, 3, "is minimised, full screen or not an"},
};

class CommandErrors : public CommandsOnDesktop, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(CommandErrors, SayWhatIsWrongExitWithTheirStatusAndMoveNothing) {
    const ErrorCase& row = GetParam();
    startProgram();
    Client& focused = focusedClient({200, 200, 400, 300});
    std::map<std::string, std::string> windows = {{"{root}", hex(x().root())}, {"{focused}", hex(focused.window)}};
    for (xcb_window_t w : x().clientList())
        if (x().atoms(w, "_NET_WM_WINDOW_TYPE") == std::vector<xcb_atom_t>{x().atom("_NET_WM_WINDOW_TYPE_DOCK")})
            windows["{panel}"] = hex(w);
    if (std::find(row.args.begin(), row.args.end(), "{minimised}") != row.args.end()) {
        Client& small = open(clientAt(700, 500, 200, 150));
        x().minimize(small.window);
        ASSERT_TRUE(waitFor([&] { return x().hasState(small.window, "_NET_WM_STATE_HIDDEN"); }));
        windows["{minimised}"] = hex(small.window);
    }
    if (std::find(row.args.begin(), row.args.end(), "{closed}") != row.args.end()) {
        auto gone = desktop().openTestClient(clientAt(700, 500, 200, 150));
        ASSERT_TRUE(gone);
        windows["{closed}"] = hex(gone->window);
        gone->process.stop();
        ASSERT_TRUE(waitFor([&] {
            const auto list = x().clientList();
            return std::find(list.begin(), list.end(), gone->window) == list.end();
        }));
    }
    std::vector<std::string> args = row.args;
    for (std::string& a : args)
        if (windows.contains(a)) a = windows[a];
    const auto before = frameOf(focused);

    const auto r = run(args);
    EXPECT_EQ(r.status, row.status) << r.err;
    EXPECT_NE(r.err.find(row.says), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(frameOf(focused), before);
    EXPECT_TRUE(running->running());
}

INSTANTIATE_TEST_SUITE_P(Table, CommandErrors, ::testing::ValuesIn(errorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandsOnDesktop, WhilePausedWindowCommandsSaySoAndAfterResumeTheyAct) {
    startProgram();
    Client& c = focusedClient({200, 200, 400, 300});
    const auto start = frameOf(c);
    expectDone(run({"pause"}), "pause");
    EXPECT_NE(run({"status"}).out.find("Paused: yes\n"), std::string::npos);
    const auto refused = run({"snap", "1"});
    EXPECT_EQ(refused.status, 3);
    EXPECT_EQ(refused.err, "mavelorn: Mavelorn is paused; 'mavelorn resume' turns it back on.\n");
    EXPECT_EQ(frameOf(c), start);

    expectDone(run({"resume"}), "resume");
    expectDone(run({"snap", "1"}), "snap 1");
    EXPECT_TRUE(frameBecomes(c, factoryZone(1))) << ::testing::PrintToString(frameOf(c));
}

TEST_F(CommandsOnDesktop, LayoutsAreListedChosenByNameAndTheStatusTellsAll) {
    startProgram();
    Client& c = focusedClient({200, 200, 400, 300});
    EXPECT_EQ(run({"layout"}).out, "3 top + 2 bottom\n");
    std::string names;
    for (const Layout& l : Presets::all()) names += l.name + "\n";
    EXPECT_EQ(run({"layouts"}).out, names);

    expectDone(run({"layout", "Halves"}), "layout Halves");
    EXPECT_EQ(run({"layout"}).out, "Halves\n");
    // As the menu's choice does: stored at once, and the zone hot keys follow.
    EXPECT_NE(program->settingsRecord().find(R"({"enabled":true,"h":100.0,"w":50.0,"x":50.0,"y":0.0})"),
              std::string::npos)
        << program->settingsRecord();
    expectDone(run({"snap", "2"}), "snap 2 of Halves");
    EXPECT_TRUE(frameBecomes(c, Geo::zoneFrame(Presets::all()[1].zones[1], usableArea)))
        << ::testing::PrintToString(frameOf(c));

    const json layouts = json::parse(run({"layouts", "--json"}).out);
    ASSERT_EQ(layouts.at("layouts").size(), Presets::all().size());
    EXPECT_EQ(layouts["layouts"][1], json({{"name", "Halves"}, {"builtIn", true}, {"current", true}}));
    EXPECT_EQ(layouts["layouts"][0]["current"], false);

    const json status = json::parse(run({"status", "--json"}).out);
    EXPECT_EQ(status.at("running"), true);
    EXPECT_EQ(status.at("paused"), false);
    EXPECT_EQ(status.at("layout"), "Halves");
    EXPECT_EQ(status.at("windowManager"), "Openbox");
    EXPECT_EQ(status.at("takenShortcuts"), json::array());
    const std::string text = run({"status"}).out;
    EXPECT_NE(text.find("is running.\nPaused: no\nLayout: Halves\nWindow manager: Openbox\n"), std::string::npos)
        << text;

    const json actions = json::parse(run({"actions", "--json"}).out);
    ASSERT_EQ(actions.at("actions").size(), static_cast<std::size_t>(ActionID::count));
    const ActionID left = ActionID::leftHalf;
    EXPECT_EQ(
        actions["actions"][9],
        json({{"name", "leftHalf"}, {"title", "Left half"}, {"shortcut", KeyNames::describe(left.factoryShortcut())}}));
    // Columns: name, title, shortcut.
    const std::string lines = std::regex_replace(run({"actions"}).out, std::regex(" +"), " ");
    EXPECT_NE(lines.find("\nleftHalf Left half " + KeyNames::describe(left.factoryShortcut()) + "\n"),
              std::string::npos)
        << lines;
}

TEST_F(CommandsOnDesktop, AShortcutAnotherProgramHoldsIsInTheStatus) {
    // Another client grabs Ctrl+Alt+Left first, as a desktop's own binding would.
    const xcb_keycode_t left = x().keycode(Keysym::left);
    xcb_grab_key(x().raw(), 1, x().root(), XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1, left, XCB_GRAB_MODE_ASYNC,
                 XCB_GRAB_MODE_ASYNC);
    x().sync();
    startProgram();
    const json status = json::parse(run({"status", "--json"}).out);
    xcb_ungrab_key(x().raw(), left, x().root(), XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1);
    x().sync();
    ASSERT_EQ(status.at("takenShortcuts").size(), 1u) << status.dump();
    EXPECT_EQ(status["takenShortcuts"][0]["name"], "leftHalf");
}

TEST_F(CommandsOnDesktop, SettingsOpensItsWindowAndQuitEndsTheCopyWhichNoCommandStartsAgain) {
    startProgram();
    expectDone(run({"settings"}), "settings");
    EXPECT_TRUE(waitFor([&] { return shownWindows(x(), programClass, "Mavelorn Settings").size() == 1; }))
        << program->log();
    expectDone(run({"quit"}), "quit");
    EXPECT_EQ(running->wait(15), 0) << program->log();
    for (const auto& args : std::vector<std::vector<std::string>>{{"status"}, {"snap", "1"}, {"layouts", "--json"}}) {
        const auto r = run(args);
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_EQ(r.err, "mavelorn: Mavelorn is not running.\n") << args[0];
        EXPECT_EQ(r.out, "") << args[0];
    }
    EXPECT_TRUE(waitFor([&] { return trayIcons(x(), programClass).empty(); }));
    EXPECT_EQ(program->log(), "");
}

// The answer line to one request written straight to the socket; empty when the copy hung up.
std::string exchange(const std::string& socketPath, const std::string& bytes) {
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
    std::string answer;
    if (::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::send(s, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size())) {
        // The copy closes the connection after its answer; the bound is the copy's own time-out.
        timeval bound{10, 0};
        ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
        char buf[512];
        for (ssize_t n; (n = ::recv(s, buf, sizeof buf, 0)) > 0;) answer.append(buf, static_cast<std::size_t>(n));
    }
    ::close(s);
    return answer;
}

TEST_F(CommandsOnDesktop, RequestsTheSocketDoesNotUnderstandGetAnErrorAnswer) {
    startProgram();
    struct Row {
        const char* name;
        std::string request;
        const char* error;
    };
    const Row rows[] = {
        {"garbage", "\x01\x02 not json at all\n", "BadRequest"},
        {"not UTF-8", "{\"command\":\"snap\",\"zone\":\"\xff\"}\n", "BadRequest"},
        {"an array", "[1, 2, 3]\n", "BadRequest"},
        {"a verb of a newer copy",
         R"({"command":"teleport","where":"moon"})"
         "\n",
         "UnknownCommand"},
        {"a zone as text",
         R"({"command":"snap","zone":"3"})"
         "\n",
         "BadRequest"},
        {"a negative window",
         R"({"command":"snap","zone":1,"window":-5})"
         "\n",
         "BadRequest"},
        {"too long", std::string(5000, 'x') + "\n", "BadRequest"},
    };
    for (const Row& row : rows) {
        const std::string answer = exchange(program->socketPath(), row.request);
        ASSERT_FALSE(answer.empty()) << row.name;
        EXPECT_EQ(answer.back(), '\n') << row.name;
        const json a = json::parse(answer, nullptr, false);
        EXPECT_EQ(a.value("ok", true), false) << row.name << ": " << answer;
        EXPECT_EQ(a.value("error", ""), row.error) << row.name << ": " << answer;
        EXPECT_FALSE(a.value("message", "").empty()) << row.name;
    }
    // The plain second start's request still has its old answer, and the copy goes on answering.
    EXPECT_EQ(exchange(program->socketPath(), "reopen\n"), "ok\n");
    EXPECT_EQ(run({"status"}).status, 0);
    EXPECT_TRUE(running->running());
}

TEST_F(CommandsOnDesktop, WithoutASessionBusTheCommandsWorkAndNothingIsSaid) {
    startProgram({{"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + desktop().folder() + "/no-such-bus"}});
    EXPECT_EQ(run({"status"}).status, 0);
    EXPECT_EQ(program->log(), "");
}

// The interface's element of an introspection document, without comments and the blanks
// between tags.
std::string interfaceElement(const std::string& xml) {
    const std::string bare = std::regex_replace(xml, std::regex("<!--[\\s\\S]*?-->"), "");
    const auto from = bare.find("<interface name=\"org.mavelorn.Mavelorn1\">");
    const auto to = bare.find("</interface>", from);
    if (from == std::string::npos || to == std::string::npos) return "";
    return std::regex_replace(bare.substr(from, to - from), std::regex(">\\s+<"), "><");
}

class BusOnDesktop : public CommandsOnDesktop {
protected:
    void SetUp() override {
        CommandsOnDesktop::SetUp();
        ASSERT_FALSE(desktop().busAddress().empty());
        static int n = 0;
        name = QStringLiteral("test-%1").arg(++n);
        bus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QString::fromStdString(desktop().busAddress()), name));
        ASSERT_TRUE(bus->isConnected());
        startProgram();
        iface = std::make_unique<QDBusInterface>(QStringLiteral("org.mavelorn.Mavelorn"),
                                                 QStringLiteral("/org/mavelorn/Mavelorn"),
                                                 QStringLiteral("org.mavelorn.Mavelorn1"), *bus);
        ASSERT_TRUE(iface->isValid()) << iface->lastError().message().toStdString();
    }
    void TearDown() override {
        iface.reset();
        bus.reset();
        QDBusConnection::disconnectFromBus(name);
        CommandsOnDesktop::TearDown();
    }
    QDBusMessage call(const char* method, const QVariant& a = {}, const QVariant& b = {}) {
        QList<QVariant> args;
        for (const QVariant& v : {a, b})
            if (v.isValid()) args << v;
        return iface->callWithArgumentList(QDBus::Block, QString::fromUtf8(method), args);
    }

    QString name;
    std::unique_ptr<QDBusConnection> bus;
    std::unique_ptr<QDBusInterface> iface;
};

TEST_F(BusOnDesktop, CallsPlaceTheFocusedOrTheNamedWindowAndTellTheLayout) {
    Client& other = open(clientAt(500, 300, 300, 200));
    Client& focused = focusedClient({200, 200, 400, 300});
    EXPECT_EQ(call("Snap", 3, qulonglong(0)).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(frameBecomes(focused, factoryZone(3))) << ::testing::PrintToString(frameOf(focused));
    EXPECT_EQ(call("Snap", 1, qulonglong(x().frameOf(other.window))).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(frameBecomes(other, factoryZone(1))) << ::testing::PrintToString(frameOf(other));
    EXPECT_EQ(call("RunAction", QStringLiteral("maximize"), qulonglong(other.window)).type(),
              QDBusMessage::ReplyMessage);
    EXPECT_TRUE(frameBecomes(other, usableArea)) << ::testing::PrintToString(frameOf(other));

    EXPECT_EQ(QDBusReply<QString>(call("Layout")).value(), QStringLiteral("3 top + 2 bottom"));
    QStringList names;
    for (const Layout& l : Presets::all()) names << QString::fromStdString(l.name);
    EXPECT_EQ(QDBusReply<QStringList>(call("Layouts")).value(), names);
    const QVariantMap status = QDBusReply<QVariantMap>(call("Status")).value();
    EXPECT_EQ(status.value("paused"), false);
    EXPECT_EQ(status.value("layout"), QStringLiteral("3 top + 2 bottom"));
    EXPECT_EQ(status.value("windowManager"), QStringLiteral("Openbox"));
    EXPECT_EQ(call("ShowSettings").type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(waitFor([&] { return shownWindows(x(), programClass, "Mavelorn Settings").size() == 1; }));
}

TEST_F(BusOnDesktop, FailuresAreNamedErrors) {
    focusedClient({200, 200, 400, 300});
    struct Row {
        const char* method;
        QVariant a, b;
        const char* error;
    };
    const Row rows[] = {
        {"Snap", 6, qulonglong(0), "ZoneDisabled"},
        {"Snap", 12, qulonglong(0), "UnknownZone"},
        {"Snap", -1, qulonglong(0), "UnknownZone"},
        {"RunAction", QStringLiteral("frobnicate"), qulonglong(0), "UnknownAction"},
        {"Snap", 1, qulonglong(x().root()), "UnknownWindow"},
        {"RunAction", QStringLiteral("center"), qulonglong(0xfffffffffull), "UnknownWindow"},
        {"SetLayout", QStringLiteral("Pentagons"), {}, "UnknownLayout"},
    };
    for (const Row& row : rows) {
        const QDBusMessage m = call(row.method, row.a, row.b);
        EXPECT_EQ(m.type(), QDBusMessage::ErrorMessage) << row.method << " " << row.error;
        EXPECT_EQ(m.errorName().toStdString(), std::string("org.mavelorn.Mavelorn1.Error.") + row.error)
            << row.method << ": " << m.errorMessage().toStdString();
        EXPECT_FALSE(m.errorMessage().isEmpty());
    }
    EXPECT_EQ(call("Pause").type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(call("Snap", 1, qulonglong(0)).errorName().toStdString(), "org.mavelorn.Mavelorn1.Error.Paused");
}

TEST_F(BusOnDesktop, SignalsTellOfLayoutAndPauseChangesWhicheverWayTheyCame) {
    QSignalSpy layoutChanged(iface.get(), SIGNAL(LayoutChanged(QString)));
    QSignalSpy pausedChanged(iface.get(), SIGNAL(PausedChanged(bool)));
    ASSERT_TRUE(layoutChanged.isValid() && pausedChanged.isValid());

    EXPECT_EQ(call("SetLayout", QStringLiteral("Thirds")).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(waitFor([&] { return layoutChanged.count() == 1; }));
    EXPECT_EQ(layoutChanged.at(0).at(0).toString(), QStringLiteral("Thirds"));
    expectDone(run({"layout", "Quarters"}), "layout Quarters");
    ASSERT_TRUE(waitFor([&] { return layoutChanged.count() == 2; }));
    EXPECT_EQ(layoutChanged.at(1).at(0).toString(), QStringLiteral("Quarters"));
    // Choosing the layout that is current already changes nothing, so nothing is told.
    expectDone(run({"layout", "Quarters"}), "layout Quarters again");

    EXPECT_EQ(call("Pause").type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(waitFor([&] { return pausedChanged.count() == 1; }));
    EXPECT_EQ(pausedChanged.at(0).at(0).toBool(), true);
    expectDone(run({"resume"}), "resume");
    ASSERT_TRUE(waitFor([&] { return pausedChanged.count() == 2; }));
    EXPECT_EQ(pausedChanged.at(1).at(0).toBool(), false);
    // The bus keeps the order of one sender's messages: a signal sent before this answer has
    // been handed to this thread when the answer is, and is delivered by the events handled here.
    EXPECT_EQ(QDBusReply<QString>(call("Layout")).value(), QStringLiteral("Quarters"));
    QCoreApplication::processEvents();
    EXPECT_EQ(layoutChanged.count(), 2);
    EXPECT_EQ(pausedChanged.count(), 2);
}

TEST_F(BusOnDesktop, TheInterfaceIsTheOneTheDocumentsDescribe) {
    QDBusInterface introspectable(QStringLiteral("org.mavelorn.Mavelorn"), QStringLiteral("/org/mavelorn/Mavelorn"),
                                  QStringLiteral("org.freedesktop.DBus.Introspectable"), *bus);
    const QDBusReply<QString> live = introspectable.call(QStringLiteral("Introspect"));
    ASSERT_TRUE(live.isValid());
    std::ifstream file(MAVELORN_DOCS_DIR "/org.mavelorn.Mavelorn1.xml");
    std::stringstream documented;
    documented << file.rdbuf();
    const std::string written = interfaceElement(documented.str());
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(interfaceElement(live.value().toStdString()), written);
}

}  // namespace
}  // namespace mavelorn::desktop

int main(int argc, char** argv) {
    mavelorn::desktop::DesktopOptions options;
    options.sessionBus = true;
    return mavelorn::desktop::runDesktopTests(argc, argv, options);
}
