// SPDX-License-Identifier: MIT
// The KWin backend alone in a headless KWin session, without the program: each seam as the
// program uses it, on a native Wayland window and an X one.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "backends/kwin/kwin_backend.h"
#include "backends/kwin/kwin_hot_keys.h"
#include "backends/kwin/kwin_link.h"
#include "backends/kwin/kwin_windows.h"
#include "backends/x11/named_window.h"
#include "seams/services.h"
#include "support/kwin_session.h"

namespace mavelorn::wayland {

namespace {

KWinSession* session = nullptr;

constexpr const char* nativeTitle = "native window";
constexpr const char* xTitle = "xwayland window";

Frame frameOf(const Rect& r) {
    return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width), static_cast<int>(r.height)};
}

// What the seams have told, as the program's listeners hear it.
struct Heard {
    std::vector<WindowNotice> windows;
    std::vector<AppNotice> apps;
    std::vector<DragEvent> drags;
    std::vector<std::uint32_t> keys;
    std::function<void(std::uint32_t)> onKey;  // what the program does at a press
    int screensChanged = 0;

    bool windowNotice(WindowNotice::Kind kind, WindowId w) const {
        for (const WindowNotice& n : windows)
            if (n.kind == kind && n.window == w) return true;
        return false;
    }
    bool appNotice(AppNotice::Kind kind, Pid pid) const {
        for (const AppNotice& n : apps)
            if (n.kind == kind && n.app.pid == pid) return true;
        return false;
    }
};

}  // namespace

class KWinBackendTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The backend talks to the session's bus, as a program started in it does.
        for (const auto& [k, v] : session->clientEnv())
            if (k == "DBUS_SESSION_BUS_ADDRESS") ::setenv(k.c_str(), v.c_str(), 1);
        const std::string runtime = session->folder() + "/backend-runtime";
        std::filesystem::create_directories(runtime);
        backend_ = kwin::KWinBackend::install(MAVELORN_BRIDGE_SCRIPT, runtime).release();
        // As the program does: KWin 6 names no X ids, so Xwayland tells whose window an id is.
        const std::string display = session->clientEnv().at("DISPLAY");
        backend_->setXWindowNamer([display](std::uint64_t xid) -> std::optional<kwin::XWindowName> {
            const auto n = x11::nameWindow(xid, display);
            if (!n) return std::nullopt;
            return kwin::XWindowName{n->pid, n->title, n->wmClass};
        });
        heard_ = new Heard;
        Services& s = services();
        // The tests hold what the answers say, not how soon they come: a loaded machine may keep
        // a client from its next frame for longer than the program's own bound.
        static_cast<kwin::KWinWindows*>(s.windows)->settleBound = 10;
        s.windows->subscribe([](const WindowNotice& n) { heard_->windows.push_back(n); });
        s.apps->subscribe([](const AppNotice& n) { heard_->apps.push_back(n); });
        s.drags->setHandler([](const DragEvent& e) { heard_->drags.push_back(e); });
        s.hotKeys->setHandler([](std::uint32_t id) {
            heard_->keys.push_back(id);
            if (heard_->onKey) heard_->onKey(id);
        });
        s.screens->subscribe([] { ++heard_->screensChanged; });
        backend_->start();
        ASSERT_TRUE(session->waitFor([] { return services().session->windowManagerRuns(); }))
            << "the bridge never came up; start-up at " << kwin::StartUp::name(backend_->link().stage());
        windows_ = new std::vector<desktop::Process>;
        auto native = session->openWaylandWindow(nativeTitle, "mavelorn-backend-native");
        auto x = session->openX11Window(xTitle, "MavelornBackendX");
        ASSERT_TRUE(native && x);
        windows_->push_back(std::move(*native));
        windows_->push_back(std::move(*x));
        ASSERT_TRUE(session->waitFor([] { return idOf(nativeTitle) && idOf(xTitle); }));
    }
    static void TearDownTestSuite() {
        delete windows_;
        delete backend_;
        delete heard_;
    }

    // The seam's id of the window KWin has under that title.
    static std::optional<WindowId> idOf(const std::string& title) {
        const auto k = session->windowTitled(title);
        if (!k) return std::nullopt;
        return backend_->link().read([&](const kwin::Mirror& m) -> std::optional<WindowId> {
            const kwin::WindowRecord* w = m.windowByKWinId(k->id);
            if (!w) return std::nullopt;
            return w->facts.id;
        });
    }
    static WindowId id(const std::string& title) { return idOf(title).value_or(0); }

    static Windows& windows() { return *services().windows; }

    static kwin::KWinBackend* backend_;
    static Heard* heard_;
    static std::vector<desktop::Process>* windows_;
};

kwin::KWinBackend* KWinBackendTest::backend_ = nullptr;
Heard* KWinBackendTest::heard_ = nullptr;
std::vector<desktop::Process>* KWinBackendTest::windows_ = nullptr;

TEST_F(KWinBackendTest, TheSessionAndItsScreen) {
    EXPECT_EQ(services().session->windowManagerName(), "KWin");
    EXPECT_FALSE(services().session->placesOnlyX11Windows());
    const auto screens = services().screens->screens();
    ASSERT_EQ(screens.size(), 1u);
    // KWin runs without panels here: the whole output is usable.
    EXPECT_EQ(screens[0].frame, (Rect{0, 0, KWinSession::width, KWinSession::height}));
    EXPECT_EQ(screens[0].usable, screens[0].frame);
    EXPECT_GE(heard_->screensChanged, 1);  // the bridge's hello
}

TEST_F(KWinBackendTest, TheWorkspaceShownAndItsSwitches) {
    Workspaces* w = services().workspaces;
    ASSERT_NE(w, nullptr);
    int told = 0;
    w->subscribe([&told] { ++told; });
    // KWin 5 numbers its desktops from 1 and takes a count; KWin 6 makes them one by one.
    const std::string show = R"(
        function show(n) {
            if (workspace.desktops && workspace.desktops.length !== undefined) {
                while (workspace.desktops.length <= n) workspace.createDesktop(workspace.desktops.length, "more");
                workspace.currentDesktop = workspace.desktops[n];
            } else {
                if (workspace.desktops <= n) workspace.desktops = n + 1;
                workspace.currentDesktop = n + 1;
            }
        })";
    ASSERT_TRUE(session->evaluate(show + "show(1); done(true);"));
    ASSERT_TRUE(session->waitFor([&] { return w->current() == 1; })) << w->current().value_or(-1);
    EXPECT_GE(told, 1);
    ASSERT_TRUE(session->evaluate(show + "show(0); done(true);"));
    EXPECT_TRUE(session->waitFor([&] { return w->current() == 0; }));
}

TEST_F(KWinBackendTest, FactsOfBothKindsOfWindow) {
    struct Row {
        const char* title;
        const char* appClass;  // KWin 5 gives an X11 class in lower case, KWin 6 as the client sets it
        std::size_t process;
        bool x11;
    } rows[] = {{nativeTitle, "mavelorn-backend-native", 0, false}, {xTitle, "mavelornbackendx", 1, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.title);
        const auto f = windows().facts(id(r.title));
        ASSERT_TRUE(f);
        std::string appClass = f->appClass;
        for (char& ch : appClass) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(appClass, r.appClass);
        EXPECT_EQ(f->pid, (*windows_)[r.process].pid());
        EXPECT_EQ(f->title, r.title);
        EXPECT_EQ(f->kind, WindowKind::normal);
        EXPECT_FALSE(f->transient || f->minimized || f->fullscreen || f->maximized);
        EXPECT_EQ(frameOf(f->frame), session->windowTitled(r.title)->frame);
        EXPECT_EQ(windows().frame(f->id), f->frame);
        EXPECT_EQ(windows().windowsOf(*f->pid), std::vector<WindowId>{f->id});
        const std::uint64_t xid = session->windowTitled(r.title)->xid;
        if (r.x11)
            EXPECT_EQ(windows().byUserId(xid), f->id);
        else
            EXPECT_EQ(xid, 0u);
    }
    EXPECT_FALSE(windows().facts(0));
    EXPECT_FALSE(windows().byUserId(0x7fffffff));
}

TEST_F(KWinBackendTest, FocusAndStackingFollowActivation) {
    for (const char* title : {xTitle, nativeTitle}) {
        SCOPED_TRACE(title);
        ASSERT_TRUE(session->activate(title));
        EXPECT_TRUE(session->waitFor([&] { return windows().focused() == id(title); }));
        EXPECT_TRUE(session->waitFor([&] { return heard_->windowNotice(WindowNotice::focused, id(title)); }));
        std::vector<WindowId> order;
        EXPECT_TRUE(windows().frontToBack([&](const WindowFacts& f) {
            order.push_back(f.id);
            return true;
        }));
        ASSERT_FALSE(order.empty());
        EXPECT_EQ(order.front(), id(title));
    }
    // A scan stops where the visitor says.
    int visited = 0;
    EXPECT_TRUE(windows().frontToBack([&](const WindowFacts&) { return ++visited < 1; }));
    EXPECT_EQ(visited, 1);
}

TEST_F(KWinBackendTest, TheWindowAtAPoint) {
    ASSERT_TRUE(session->activate(nativeTitle));
    const Frame f = session->windowTitled(nativeTitle)->frame;
    EXPECT_EQ(windows().at({f.x + f.w / 2.0, f.y + f.h / 2.0}), id(nativeTitle));
    // The bare desktop: KWin's headless session has no desktop window, so nothing is there.
    const Frame other = session->windowTitled(xTitle)->frame;
    for (Point p : {Point{1, 1}, Point{KWinSession::width - 2.0, KWinSession::height - 2.0}}) {
        if (Rect(f.x, f.y, f.w, f.h).contains(p) || Rect(other.x, other.y, other.w, other.h).contains(p)) continue;
        EXPECT_FALSE(windows().at(p)) << p.x << "," << p.y;
    }
}

// One command to the bridge per placement, answered with the frame the window took.
TEST_F(KWinBackendTest, SetFrameIsOneCommandAnsweredWithTheFrame) {
    for (const char* title : {nativeTitle, xTitle}) {
        SCOPED_TRACE(title);
        for (const Rect& want : {Rect{0, 0, 720, 900}, Rect{720, 0, 720, 450}, Rect{100, 200, 500, 400}}) {
            const auto before = backend_->link().counts();
            const auto got = windows().setFrame(id(title), want);
            const auto after = backend_->link().counts();
            EXPECT_EQ(after.commands - before.commands, 1u);
            EXPECT_EQ(after.unanswered, before.unanswered);
            EXPECT_EQ(got, want);
            EXPECT_TRUE(session->waitForFrame(title, frameOf(want))) << session->windowTitled(title)->frame;
            EXPECT_EQ(windows().frame(id(title)), want);
        }
    }
    EXPECT_FALSE(windows().setFrame(0, {0, 0, 100, 100}));
}

// A terminal grows in steps of its cells: KWin gives it the nearest smaller size, and the answer
// says so at once instead of leaving the wait to run out.
TEST_F(KWinBackendTest, AWindowWithSizeStepsTakesTheNearestSize) {
    if (std::system("command -v xterm >/dev/null") != 0) GTEST_SKIP() << "no xterm";
    desktop::Process::Options o;
    o.env = session->clientEnv();
    auto xterm = desktop::Process::start({"xterm", "-T", "stepped window", "-geometry", "80x24+10+10"}, o);
    ASSERT_TRUE(xterm);
    ASSERT_TRUE(session->waitFor([] { return idOf("stepped window").has_value(); }));
    const WindowId w = id("stepped window");
    // KWin 6 tells scripts no size steps: there the answer is only checked to come in time.
    const bool steps = session->kwinVersion().rfind("5.", 0) == 0;
    if (steps) {
        ASSERT_TRUE(session->waitFor([&] { return windows().facts(w)->hints.increment.width > 1; }));
    }
    const SizeHints hints = windows().facts(w)->hints;
    if (steps) {
        EXPECT_GT(hints.increment.height, 1);
    }
    for (const Rect& want : {Rect{0, 0, 720, 900}, Rect{721, 3, 601, 401}, Rect{721, 3, 601, 401}}) {
        const auto before = backend_->link().counts();
        const auto got = windows().setFrame(w, want);
        ASSERT_TRUE(got);
        EXPECT_EQ(backend_->link().counts().unanswered, before.unanswered);
        EXPECT_EQ(got->origin(), want.origin());
        if (steps) {
            // Whole steps from the base, and no more than a step short of what was asked.
            EXPECT_EQ(std::fmod(got->width - hints.base.width, hints.increment.width), 0) << got->width;
            EXPECT_EQ(std::fmod(got->height - hints.base.height, hints.increment.height), 0) << got->height;
            EXPECT_GT(got->width, want.width - hints.increment.width);
            EXPECT_GT(got->height, want.height - hints.increment.height);
        }
        // What the window has once KWin is done with it: a later round trip finds it so.
        EXPECT_TRUE(session->evaluate("done(true);"));
        EXPECT_EQ(session->windowTitled("stepped window")->frame, frameOf(*got));
    }
    xterm->stop();
}

TEST_F(KWinBackendTest, ActivateFocusesTheWindow) {
    ASSERT_TRUE(session->activate(nativeTitle));
    EXPECT_TRUE(windows().activate(id(xTitle)));
    EXPECT_TRUE(session->waitFor([] { return session->windowTitled(xTitle)->active; }));
    EXPECT_FALSE(windows().activate(0));
}

TEST_F(KWinBackendTest, WindowsAndApplicationsComeAndGo) {
    auto p = session->openWaylandWindow("short-lived", "mavelorn-short-lived");
    ASSERT_TRUE(p);
    const Pid pid = p->pid();
    ASSERT_TRUE(session->waitFor([] { return idOf("short-lived").has_value(); }));
    const WindowId w = id("short-lived");
    EXPECT_TRUE(session->waitFor([&] { return heard_->windowNotice(WindowNotice::came, w); }));
    EXPECT_TRUE(session->waitFor([&] { return heard_->appNotice(AppNotice::launched, pid); }));
    const auto app = services().apps->app(pid);
    ASSERT_TRUE(app);
    EXPECT_EQ(app->appClass, "mavelorn-short-lived");
    bool listed = false;
    for (const RunningApp& a : services().apps->running()) listed |= a.pid == pid;
    EXPECT_TRUE(listed);
    p->stop();
    EXPECT_TRUE(session->waitFor([&] { return heard_->windowNotice(WindowNotice::went, w); }));
    EXPECT_TRUE(session->waitFor([&] { return heard_->appNotice(AppNotice::terminated, pid); }));
    EXPECT_FALSE(windows().facts(w));
    EXPECT_FALSE(services().apps->app(pid));
}

TEST_F(KWinBackendTest, HotKeysHeldPressedAndReleased) {
    HotKeys& keys = *services().hotKeys;
    const Shortcut ctrlAltLeft{105, Modifier::ctrl | Modifier::alt};
    const Shortcut altTab{15, Modifier::alt};
    const QString name = QString::fromStdString(kwin::KWinHotKeys::nameFor(9));
    constexpr int qtCtrlAltLeft = 0x04000000 | 0x08000000 | 0x01000012;

    const HoldResult held = keys.hold(ctrlAltLeft, 9);
    ASSERT_TRUE(held);
    EXPECT_TRUE(session->shortcutKeys(name).contains(qtCtrlAltLeft));
    EXPECT_TRUE(keys.isFree(ctrlAltLeft));  // this program's own
    // Once per combination; and one of KWin's own stays KWin's.
    const HoldResult again = keys.hold(ctrlAltLeft, 10);
    EXPECT_FALSE(again);
    EXPECT_EQ(again.refusal, HoldRefusal::taken);
    EXPECT_FALSE(keys.isFree(altTab));
    const HoldResult kwins = keys.hold(altTab, 11);
    EXPECT_FALSE(kwins);
    EXPECT_EQ(kwins.refusal, HoldRefusal::taken);
    EXPECT_EQ(keys.hold({86, Modifier::ctrl}, 12).refusal, HoldRefusal::noSuchKey);

    ASSERT_TRUE(session->activate(nativeTitle));
    session->input().chord({Key::ctrl, Key::alt, Key::left});
    EXPECT_TRUE(session->waitFor([] { return !heard_->keys.empty(); }));
    EXPECT_EQ(heard_->keys, std::vector<std::uint32_t>{9});

    keys.release(*held.token);
    EXPECT_TRUE(session->waitFor([&] { return session->shortcutKeys(name).isEmpty(); }));
}

// A hot key costs one exchange with the bridge: the placement decided at the press goes out as
// the press's answer, without waking the bridge for it.
TEST_F(KWinBackendTest, APlacementAtAPressIsThePresssAnswer) {
    const HoldResult held = services().hotKeys->hold({106, Modifier::ctrl | Modifier::alt}, 20);
    ASSERT_TRUE(held);
    for (const char* title : {nativeTitle, xTitle}) {
        SCOPED_TRACE(title);
        ASSERT_TRUE(session->activate(title));
        const Rect want{720, 0, 720, 900};
        std::optional<Rect> got;
        heard_->onKey = [&](std::uint32_t pressed) {
            if (pressed == 20) got = windows().setFrame(*windows().focused(), want);
        };
        const auto before = backend_->link().counts();
        session->input().chord({Key::ctrl, Key::alt, Key::right});
        EXPECT_TRUE(session->waitFor([&] { return got.has_value(); }));
        const auto after = backend_->link().counts();
        EXPECT_EQ(got, want);
        EXPECT_EQ(after.commands - before.commands, 1u);
        EXPECT_EQ(after.wakes, before.wakes);
        EXPECT_EQ(after.unanswered, before.unanswered);
        EXPECT_TRUE(session->waitForFrame(title, frameOf(want))) << session->windowTitled(title)->frame;
        // Back where the other tests expect it.
        ASSERT_TRUE(windows().setFrame(id(title), {100, 100, 400, 337}));
    }
    heard_->onKey = nullptr;
    services().hotKeys->release(*held.token);
}

TEST_F(KWinBackendTest, ADragBeginsStepsAndEnds) {
    ASSERT_TRUE(session->activate(nativeTitle));
    const WindowId w = id(nativeTitle);
    const Rect start = *windows().frame(w);
    heard_->drags.clear();
    session->dragTitleBar(nativeTitle, 700, 400, true);
    EXPECT_TRUE(session->waitFor([&] { return heard_->drags.size() >= 2; }));
    session->input().button(false);
    EXPECT_TRUE(
        session->waitFor([&] { return !heard_->drags.empty() && heard_->drags.back().phase == DragEvent::end; }));
    ASSERT_GE(heard_->drags.size(), 3u);
    EXPECT_EQ(heard_->drags.front().phase, DragEvent::begin);
    EXPECT_EQ(heard_->drags[1].phase, DragEvent::step);
    for (const DragEvent& e : heard_->drags) {
        EXPECT_EQ(e.window, w);
        EXPECT_EQ(e.op, GrabOp::move);
        EXPECT_EQ(e.startFrame, start);
        EXPECT_TRUE(e.mods.empty());
    }
    EXPECT_EQ(heard_->drags.back().pointer, (Point{700, 400}));
    EXPECT_FALSE(services().drags->reportsModifiers());
    // The work after a move runs once the event loop turns, KWin's end being the end.
    bool ran = false;
    services().drags->afterMoveEnds(5, [&] { ran = true; });
    EXPECT_TRUE(session->waitFor([&] { return ran; }, 1));
}

}  // namespace mavelorn::wayland

int main(int argc, char** argv) {
    // The backend's own windows are none here; Qt needs no display for it.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    std::string error;
    auto s = mavelorn::wayland::KWinSession::start(&error, 1);
    if (!s) {
        std::fprintf(stderr, "no KWin session: %s\n", error.c_str());
        return 1;
    }
    mavelorn::wayland::session = s.get();
    const int status = RUN_ALL_TESTS();
    mavelorn::wayland::session = nullptr;
    return status;
}
