// SPDX-License-Identifier: MIT
// The program in a headless GNOME Shell session of one generation (--generation 43, 48 or 51),
// installed as its package installs it and started as a session starts it: the extension
// switched on at the first start, hot keys and a free alternative for a key GNOME binds, a drag
// with the trigger, `snap --window`, the top-bar menu, the extension switched off and on, quitting.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "model/presets.h"
#include "placement/geo.h"
#include "support/gnome_session.h"
#include "support/shell_values.h"

namespace mavelorn::gnome {
namespace {

namespace fs = std::filesystem;

GnomeSession* session = nullptr;
std::string skipWhy;

GnomeSession& s() { return *session; }

// The program as the package puts it below a prefix, copied into the session's folder (which a
// chroot sees at the same path).
std::string installed() { return s().folder() + "/usr"; }

nlohmann::json js(const std::string& code) {
    const auto out = s().eval(code);
    return out ? nlohmann::json::parse(*out, nullptr, false) : nlohmann::json();
}

Rect workArea() {
    const QDBusMessage r = s().shell("ListMonitors");
    if (r.type() != QDBusMessage::ReplyMessage) return {};
    const auto monitors = mapsOf(r.arguments().at(0));
    return monitors.isEmpty() ? Rect{} : rectOf(monitors.first().value("work-area"));
}

// A zone of the first preset (the factory layout) on the work area.
Rect zoneFrame(int index) {
    const Rect a = workArea();
    const Layout& first = Presets::all().front();
    const mavelorn::Rect r =
        Geo::zoneFrame(Presets::pad(first.zones)[static_cast<std::size_t>(index)], mavelorn::Rect(a.x, a.y, a.w, a.h));
    return {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
            static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height))};
}

std::uint64_t idOf(const std::string& title) {
    const auto f = s().facts(title);
    return f ? f->value("id").toULongLong() : 0;
}

// One copy of the program with a settings record of its own (the welcome already seen).
class Program {
public:
    explicit Program(nlohmann::json settings = nlohmann::json::object()) {
        static int n = 0;
        folder_ = s().folder() + "/program-" + std::to_string(++n);
        fs::create_directories(folder_ + "/config/mavelorn");
        settings["hasOnboarded"] = true;
        std::ofstream(folder_ + "/config/mavelorn/mavelorn.settings.v1.json") << settings.dump();
        for (const auto& e : fs::recursive_directory_iterator(folder_))
            if (::chown(e.path().c_str(), 65534, 65534) != 0) break;
        if (::chown(folder_.c_str(), 65534, 65534) != 0) return;
    }
    std::map<std::string, std::string> env() const {
        auto e = s().clientEnv();
        e["XDG_CONFIG_HOME"] = folder_ + "/config";
        e["PATH"] = installed() + "/bin:/usr/bin:/bin";
        e["QT_LOGGING_RULES"] = "mavelorn.gnome.debug=true;mavelorn.drag.debug=true";
        return e;
    }
    bool start() {
        auto p = s().launch({installed() + "/bin/mavelorn"}, env(), fs::path(folder_).filename().string() + ".log");
        if (!p) return false;
        process_ = std::move(*p);
        return true;
    }
    bool running() { return process_.running(); }
    pid_t pid() const { return process_.pid(); }
    std::optional<int> wait(double timeout) { return process_.wait(timeout); }
    std::string log() const {
        std::ifstream in(s().folder() + "/" + fs::path(folder_).filename().string() + ".log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A command of the executable, as a terminal of the session runs it: its status and output.
    std::pair<int, std::string> command(const std::vector<std::string>& args) {
        std::vector<std::string> argv{installed() + "/bin/mavelorn"};
        argv.insert(argv.end(), args.begin(), args.end());
        auto p = s().launch(argv, env(), "");
        if (!p) return {-1, ""};
        std::string out;
        while (auto line = p->readLine(10)) out += *line + "\n";
        return {p->wait(10).value_or(-1), out};
    }
    nlohmann::json json(const std::vector<std::string>& args) {
        const auto [status, out] = command(args);
        return status == 0 ? nlohmann::json::parse(out, nullptr, false) : nlohmann::json();
    }

private:
    std::string folder_;
    desktop::Process process_;
};

// The program's windows by title, as the shell has them.
std::string programWindow(pid_t pid, const std::string& title) {
    return "global.get_window_actors().map(a => a.meta_window).find(w => w.get_pid() === " + std::to_string(pid) +
           " && w.get_title() === " + nlohmann::json(title).dump() + ")";
}

class GnomeProgram : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!session) return;
        // A user who installed the package and logged in: the extension is there, and off.
        ASSERT_TRUE(s().setExtensionEnabled(false));
        program_ = new Program();
        ASSERT_TRUE(program_->start());
        native_ = new GnomeSession::Window(*s().openWaylandWindow("native window"));
        x11_ = new GnomeSession::Window(*s().openX11Window("xwayland window", &xid_));
    }
    static void TearDownTestSuite() {
        delete native_;
        delete x11_;
        delete program_;
        native_ = x11_ = nullptr;
        program_ = nullptr;
    }
    void SetUp() override {
        if (!session) GTEST_SKIP() << skipWhy;
        ASSERT_TRUE(program_ && program_->running()) << (program_ ? program_->log() : "");
        s().clearSignals();
    }
    // Raises and focuses a window, and waits until the program's mirror has it as focused.
    void focus(const GnomeSession::Window& w) {
        ASSERT_EQ(s().shell("Activate", {QVariant::fromValue<qulonglong>(idOf(w.title))}).type(),
                  QDBusMessage::ReplyMessage);
        ASSERT_TRUE(
            s().waitFor([&] { return s().shell("GetFocus").arguments().value(0).toULongLong() == idOf(w.title); }));
        ASSERT_TRUE(s().waitForPaint());
    }
    bool at(const GnomeSession::Window& w, const Rect& r) {
        return s().waitFor([&] { return s().frameOf(w.title) == r; });
    }
    void place(const GnomeSession::Window& w, const Rect& r) {
        s().shell("SetFrame", {QVariant::fromValue<qulonglong>(idOf(w.title)), r.x, r.y, r.w, r.h});
        ASSERT_TRUE(at(w, r)) << w.title;
    }

    static Program* program_;
    static GnomeSession::Window* native_;
    static GnomeSession::Window* x11_;
    static std::uint64_t xid_;
};

Program* GnomeProgram::program_ = nullptr;
GnomeSession::Window* GnomeProgram::native_ = nullptr;
GnomeSession::Window* GnomeProgram::x11_ = nullptr;
std::uint64_t GnomeProgram::xid_ = 0;

constexpr unsigned ctrl = Input::ctrl, alt = Input::alt, comma = 51;

// First, as the suite starts: the program switches the extension on, holds its keys, finds the
// two GNOME binds taken and offers free ones, which the user takes.
TEST_F(GnomeProgram, EnablesTheExtensionAndOffersFreeKeysForTakenOnes) {
    // Switched on by the program, it answers on the bus.
    ASSERT_TRUE(s().waitFor([&] { return s().shell("GetVersion").type() == QDBusMessage::ReplyMessage; }, 20))
        << program_->log();
    nlohmann::json status;
    ASSERT_TRUE(s().waitFor(
        [&] {
            status = program_->json({"status", "--json"});
            return status.value("windowManager", nlohmann::json()) == "GNOME Shell" &&
                   !status["takenShortcuts"].empty();
        },
        20))
        << status.dump() << program_->log();
    std::set<std::string> taken;
    for (const auto& t : status["takenShortcuts"]) taken.insert(t.value("name", ""));
    EXPECT_TRUE(taken.count("leftHalf") && taken.count("rightHalf")) << status.dump();

    // The offer of free combinations is the program's window: the user says yes.
    const std::string alert = programWindow(program_->pid(), "Mavelorn");
    ASSERT_TRUE(s().waitFor([&] { return js("!!" + alert) == true; }, 20)) << program_->log();
    ASSERT_TRUE(s().screenshot("offer"));
    ASSERT_EQ(js("Main.activateWindow(" + alert + "); true"), true);
    ASSERT_TRUE(s().waitFor([&] { return js(alert + " === global.display.focus_window") == true; }));
    s().input().chord({}, Input::enter);
    ASSERT_TRUE(s().waitFor([&] {
        status = program_->json({"status", "--json"});
        return status.is_object() && status["takenShortcuts"].empty();
    })) << status.dump();
    const auto actions = program_->json({"actions", "--json"});
    std::string leftHalf;
    for (const auto& a : actions["actions"])
        if (a.value("name", "") == "leftHalf") leftHalf = a.value("shortcut", "");
    EXPECT_EQ(leftHalf, "Ctrl+Alt+Comma");
}

TEST_F(GnomeProgram, HotKeysPlaceNativeAndXwaylandWindows) {
    for (const GnomeSession::Window* w : {native_, x11_}) {
        SCOPED_TRACE(w->title);
        place(*w, {300, 250, 500, 350});
        focus(*w);
        s().input().chord({ctrl, alt}, Input::digit(1));
        EXPECT_TRUE(at(*w, zoneFrame(0))) << s().frameOf(w->title).value_or(Rect{});
        // The free alternative of a key GNOME binds.
        s().input().chord({ctrl, alt}, comma);
        const Rect a = workArea();
        EXPECT_TRUE(at(*w, {a.x, a.y, a.w / 2, a.h})) << s().frameOf(w->title).value_or(Rect{});
    }
}

TEST_F(GnomeProgram, SnapWithWindowIdPlacesEitherKind) {
    // The id a user finds with `mavelorn windows`: an Xwayland window's X id, the shell's own id
    // of a native one.
    const auto [status, listing] = program_->command({"windows"});
    ASSERT_EQ(status, 0) << listing;
    const std::uint64_t shellId = idOf(native_->title);
    const std::string nativeId = std::to_string(shellId < (1ull << 32) ? shellId + (1ull << 32) : shellId);
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%llx", static_cast<unsigned long long>(xid_));
    EXPECT_NE(listing.find(nativeId), std::string::npos) << listing;
    EXPECT_NE(listing.find(hex), std::string::npos) << listing;
    for (const auto& [w, id] : {std::pair{native_, nativeId}, std::pair{x11_, std::string(hex)}}) {
        SCOPED_TRACE(w->title);
        place(*w, {350, 300, 480, 320});
        EXPECT_EQ(program_->command({"snap", "3", "--window", id}).first, 0);
        EXPECT_TRUE(at(*w, zoneFrame(2))) << s().frameOf(w->title).value_or(Rect{});
    }
}

TEST_F(GnomeProgram, ADragWithTheTriggerDropsIntoZoneFive) {
    for (const GnomeSession::Window* w : {native_, x11_}) {
        SCOPED_TRACE(w->title);
        const Rect start{200, 200, 500, 350};
        place(*w, start);
        focus(*w);
        s().clearSignals();
        const Rect five = zoneFrame(4);
        const int fx = start.x + start.w / 2, fy = start.y + 18;
        const int tx = five.x + five.w / 2, ty = five.y + five.h / 2;
        bool overlaid = false;
        EXPECT_TRUE(s().input().drag(
            fx, fy, tx, ty, [&] { return s().waitForSignal("GrabOpBegin", {}, 0).has_value(); },
            [&] {
                s().input().key(Input::shift, true);
                s().input().pointerTo(tx + 1, ty);
                s().input().pointerTo(tx, ty);
                // The zones are drawn by the shell while the trigger is held.
                overlaid = s().waitFor([&] {
                    return js("!!Main.layoutManager.uiGroup.get_children().find(c => c.name === 'mavelorn-overlay' && "
                              "c.visible)") == true;
                });
                if (overlaid) s().screenshot("drag-" + std::to_string(idOf(w->title)));
            }));
        s().input().key(Input::shift, false);
        EXPECT_TRUE(overlaid);
        // The program's log tells the drag's begin, keys and end, and the frame it asked for.
        EXPECT_TRUE(at(*w, five)) << s().frameOf(w->title).value_or(Rect{}) << "\n" << program_->log();
        EXPECT_TRUE(s().waitFor([&] {
            return js("!Main.layoutManager.uiGroup.get_children().find(c => c.name === 'mavelorn-overlay')") == true;
        }));
    }
}

TEST_F(GnomeProgram, TheTopBarMenuOpensTheSettingsWindow) {
    const std::string indicator = "Main.panel.statusArea['" MAVELORN_GNOME_UUID "']";
    const auto centre = [](const std::string& actor) {
        return "(() => { const a = " + actor +
               "; if (!a) return null; const [x, y] = a.get_transformed_position(); const [w, h] = "
               "a.get_transformed_size(); return [Math.round(x + w / 2), Math.round(y + h / 2)]; })()";
    };
    const auto click = [&](const std::string& actor) {
        nlohmann::json p;
        if (!s().waitFor([&] { return (p = js(centre(actor))).is_array(); })) return false;
        s().input().click(p[0].get<int>(), p[1].get<int>());
        return true;
    };
    ASSERT_TRUE(click(indicator)) << program_->log();
    ASSERT_TRUE(s().waitFor([&] { return js(indicator + ".menu.isOpen") == true; }));
    const std::string row = indicator + ".menu._getMenuItems().find(i => i.label && i.label.text === 'Settings...')";
    ASSERT_TRUE(s().waitFor([&] { return js("!!" + row) == true; }));
    ASSERT_TRUE(s().screenshot("top-bar-menu"));
    ASSERT_TRUE(click(row));
    const std::string settings = programWindow(program_->pid(), "Mavelorn Settings");
    EXPECT_TRUE(s().waitFor([&] { return js("!!" + settings) == true; })) << program_->log();
    ASSERT_TRUE(s().screenshot("settings"));
    js("(" + settings + ")?.delete(global.get_current_time()); true");
}

TEST_F(GnomeProgram, TheExtensionSwitchedOffIsToldAndSwitchedOnWorksAgain) {
    ASSERT_TRUE(s().setExtensionEnabled(false));
    ASSERT_TRUE(s().waitFor([&] {
        const auto st = program_->json({"status", "--json"});
        return st.is_object() && st["windowManager"].is_null();
    })) << program_->log();
    EXPECT_TRUE(s().waitFor([&] { return program_->log().find("is switched off") != std::string::npos; }))
        << program_->log();
    ASSERT_TRUE(s().setExtensionEnabled(true));
    place(*native_, {300, 250, 500, 350});
    ASSERT_TRUE(s().waitFor([&] {
        const auto st = program_->json({"status", "--json"});
        return st.is_object() && st.value("windowManager", nlohmann::json()) == "GNOME Shell";
    })) << program_->log();
    focus(*native_);
    s().input().chord({ctrl, alt}, Input::digit(1));
    EXPECT_TRUE(at(*native_, zoneFrame(0))) << s().frameOf(native_->title).value_or(Rect{});
}

// The session's gnome-shell, found by its runtime folder among every process of the machine.
pid_t shellPid() {
    const std::string mark = "XDG_RUNTIME_DIR=" + s().folder() + "/run";
    for (const auto& e : fs::directory_iterator("/proc")) {
        const std::string name = e.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream comm(e.path() / "comm");
        std::string c;
        if (!std::getline(comm, c) || c != "gnome-shell") continue;
        std::ifstream env(e.path() / "environ", std::ios::binary);
        const std::string all((std::istreambuf_iterator<char>(env)), {});
        if (all.find(mark + '\0') != std::string::npos) return std::stoi(name);
    }
    return 0;
}

// A shell that stops answering holds the program up for a bounded time once, then the program
// answers at once and says no window manager runs; it carries on when the shell does.
TEST_F(GnomeProgram, AShellThatStopsAnsweringLeavesTheProgramResponsive) {
    const pid_t shell = shellPid();
    ASSERT_GT(shell, 0);
    place(*x11_, {300, 250, 500, 350});
    const std::string id = std::to_string(xid_);
    ASSERT_EQ(::kill(shell, SIGSTOP), 0);
    const auto started = std::chrono::steady_clock::now();
    const auto [snapped, out] = program_->command({"snap", "2", "--window", id});
    const auto status = program_->json({"status", "--json"});
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ::kill(shell, SIGCONT);
    EXPECT_EQ(snapped, 0) << out;
    ASSERT_TRUE(status.is_object()) << program_->log();
    EXPECT_TRUE(status["windowManager"].is_null()) << status.dump();
    // Within the commands' own bound, with room for a loaded machine.
    EXPECT_LT(took, 10) << program_->log();
    EXPECT_TRUE(s().waitFor([&] {
        const auto st = program_->json({"status", "--json"});
        return st.is_object() && st.value("windowManager", nlohmann::json()) == "GNOME Shell";
    })) << program_->log();
    EXPECT_EQ(program_->command({"snap", "1", "--window", id}).first, 0);
    EXPECT_TRUE(at(*x11_, zoneFrame(0))) << s().frameOf(x11_->title).value_or(Rect{});
}

// Last: what the program held goes with it, and no window moves as it goes.
TEST_F(GnomeProgram, QuittingLeavesNoKeyGrabbedAndNoWindowChanged) {
    const auto before = s().frameOf(native_->title), xBefore = s().frameOf(x11_->title);
    EXPECT_EQ(program_->command({"quit"}).first, 0);
    EXPECT_EQ(program_->wait(10), 0) << program_->log();
    for (const char* key : {"<Control><Alt>1", "<Control><Alt>comma", "<Control><Alt>9"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(
            s().waitFor([&] { return s().shell("GrabAccelerator", {QString(key)}).arguments().value(0).toBool(); }));
        s().shell("UngrabAccelerator", {QString(key)});
    }
    EXPECT_EQ(js("!Main.panel.statusArea['" MAVELORN_GNOME_UUID "']"), true);
    EXPECT_EQ(s().frameOf(native_->title), before);
    EXPECT_EQ(s().frameOf(x11_->title), xBefore);
}

}  // namespace
}  // namespace mavelorn::gnome

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    int version = 43;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--generation") == 0) version = std::atoi(argv[i + 1]);
    using namespace mavelorn::gnome;
    std::unique_ptr<GnomeSession> owned;
    if (const auto g = findGeneration(version, &skipWhy)) {
        std::string why;
        owned = GnomeSession::start(*g, &why);
        if (!owned) {
            std::fprintf(stderr, "GNOME %d did not start: %s\n", version, why.c_str());
            return 1;
        }
        session = owned.get();
        // The package's files, as it installs them, with the extension in this shell's form.
        std::error_code ec;
        fs::copy(MAVELORN_STAGED, installed(), fs::copy_options::recursive, ec);
        const fs::path ext = installed() + "/share/gnome-shell/extensions/" MAVELORN_GNOME_UUID;
        fs::remove_all(ext, ec);
        fs::copy(g->esm() ? MAVELORN_GNOME_EXTENSION_ESM : MAVELORN_GNOME_EXTENSION_LEGACY, ext,
                 fs::copy_options::recursive, ec);
        if (ec) {
            std::fprintf(stderr, "cannot copy the installed program: %s\n", ec.message().c_str());
            return 1;
        }
    } else {
        skipWhy = "GNOME " + std::to_string(version) + ": " + skipWhy;
    }
    int result = RUN_ALL_TESTS();
    if (session) {
        const auto lines = session->shellLogLines(MAVELORN_GNOME_UUID "/");
        for (const std::string& line : lines) std::fprintf(stderr, "the shell logged: %s\n", line.c_str());
        if (!lines.empty()) result = 1;
    }
    session = nullptr;
    owned.reset();
    return result;
}
