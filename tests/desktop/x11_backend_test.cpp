// SPDX-License-Identifier: MIT
// The X11 backend of the seams on a real desktop: frames, facts, focus, order, hit tests,
// applications and their notices, hot keys, drags, vanishing windows, a silent server.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <tuple>

#include "backends/x11/window_facts.h"
#include "backends/x11/x11_session.h"
#include "support/desktop_test.h"

namespace mavelorn::desktop {
namespace {

Rect toRect(const Box& b) { return {double(b.x), double(b.y), double(b.w), double(b.h)}; }

class X11Backend : public DesktopTest {
protected:
    Windows& windows() { return *services().windows; }
    // Of these windows, the one highest in the stacking order.
    xcb_window_t topOf(const std::vector<xcb_window_t>& clients) {
        xcb_window_t top = XCB_WINDOW_NONE;
        for (xcb_window_t w : x().stackingBottomFirst())
            if (std::find(clients.begin(), clients.end(), w) != clients.end()) top = w;
        return top;
    }
    std::vector<WindowFacts> frontToBack() {
        std::vector<WindowFacts> out;
        EXPECT_TRUE(windows().frontToBack([&](const WindowFacts& f) {
            out.push_back(f);
            return true;
        }));
        return out;
    }
    // The move-resize requests the window manager got for a window so far, from any client.
    int moveResizes(xcb_window_t w) { return x().messagesAbout(w, "_NET_MOVERESIZE_WINDOW"); }
    // Everything the server sent so far is read by the backend, and what it asked for in return
    // carried out, before the test goes on: on a busy machine the test's own requests may
    // otherwise overtake those of the program, sent on its own connection.
    // A press that starts a move, after which the program has seen it and asks for the
    // pointer's motion: the motions that follow all reach it.
    bool startMoveSeen(xcb_window_t window, int px, int py) {
        const auto presses = parts().drags->presses();
        if (!startMove(window, px, py)) return false;
        if (!waitFor([&] { return parts().drags->presses() > presses; })) return false;
        programCaughtUp();
        return true;
    }
    // The drag events from now on; kept by the fixture, which outlives every delivery.
    void recordDrags() {
        services().drags->setHandler([this](const DragEvent& e) { dragEvents.push_back(e); });
    }
    bool dragSeen(DragEvent::Phase p) const {
        return std::any_of(dragEvents.begin(), dragEvents.end(), [&](const DragEvent& e) { return e.phase == p; });
    }
    std::vector<DragEvent> dragEvents;
    static std::string phasesOf(const std::vector<DragEvent>& events) {
        std::string out;
        for (const DragEvent& e : events)
            out += std::string(1, "bske"[e.phase]) + "(" + std::to_string(int(e.pointer.x)) + "," +
                   std::to_string(int(e.pointer.y)) + " m" + std::to_string(e.mods.bits) + ") ";
        return out;
    }
};

// What Qt selects on the root before any backend is installed (this case runs first): the
// backend leaves all of it to Qt but the pointer's crossings.
TEST(X11Toolkit, QtSelectsOnTheRootWhatTheBackendAssumes) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_TRUE(x11);
    xcb_connection_t* qt = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(qt)).data->root;
    auto mask = [&] {
        auto* a = xcb_get_window_attributes_reply(qt, xcb_get_window_attributes(qt, root), nullptr);
        const std::uint32_t m = a ? a->your_event_mask : 0;
        std::free(a);
        return m;
    };
    EXPECT_EQ(mask(), x11::toolkitRootEvents | XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW);
    std::string error;
    auto backend = x11::X11Backend::install(&error);
    ASSERT_TRUE(backend) << error;
    EXPECT_EQ(mask(), x11::toolkitRootEvents);
}

TEST_F(X11Backend, ScreenIsTheRootLessThePanel) {
    auto screens = services().screens->screens();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].frame, Rect(0, 0, 1440, 900));
    EXPECT_EQ(screens[0].usable, Rect(0, 25, 1440, 875));
}

TEST_F(X11Backend, FactsOfAClientWindow) {
    Client& c = open(clientAt(300, 200, 400, 300));
    const auto outer = x().outerBox(c.window);
    ASSERT_TRUE(outer);
    EXPECT_GT(outer->h, 300);  // a title bar
    const auto f = windows().facts(idOf(c.window));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->id, idOf(c.window));
    EXPECT_EQ(f->frame, toRect(*outer));
    EXPECT_EQ(windows().frame(idOf(c.window)), toRect(*outer));
    EXPECT_EQ(f->pid, c.process.pid());
    EXPECT_EQ(f->appClass, "MavelornTestClient");
    EXPECT_EQ(f->instance, "mavelorn-test-client");
    EXPECT_EQ(f->title, "test client");
    EXPECT_EQ(f->kind, WindowKind::normal);
    EXPECT_FALSE(f->transient);
    EXPECT_FALSE(f->minimized || f->fullscreen || f->maximized || f->above || f->below);
    EXPECT_EQ(f->opacity, 1.0);
    EXPECT_EQ(f->hints, SizeHints{});  // the test client asks for nothing
}

// Every frame is one request to the window manager, also from a maximised window, and the frame
// returned is the one the window took.
TEST_F(X11Backend, SettingTheFrameIsOneRequestAndGivesThatOuterFrame) {
    Client& c = open(clientAt(300, 200, 400, 300));
    const WindowId w = idOf(c.window);
    const auto requests = parts().windows->frameRequests();
    const int seen = moveResizes(c.window);
    // leftHalf with gap 10 and margin 8 on (0, 25, 1440, 875)
    EXPECT_EQ(windows().setFrame(w, Rect(8, 33, 707, 859)), Rect(8, 33, 707, 859));
    EXPECT_EQ(x().outerBox(c.window), (Box{8, 33, 707, 859}));
    EXPECT_EQ(moveResizes(c.window), seen + 1);
    EXPECT_EQ(windows().setFrame(w, Rect(725, 33, 500, 400)), Rect(725, 33, 500, 400));
    EXPECT_EQ(frameOf(w), Rect(725, 33, 500, 400));
    EXPECT_EQ(moveResizes(c.window), seen + 2);
    // Where the window is already, nothing is asked.
    EXPECT_EQ(windows().setFrame(w, Rect(725, 33, 500, 400)), Rect(725, 33, 500, 400));
    EXPECT_EQ(moveResizes(c.window), seen + 2);
    EXPECT_EQ(parts().windows->frameRequests(), requests + 2);
}

// A program that draws its own decoration and shadow: the frame is what the user sees, the
// window less its shadow (and plus the window manager's frame, if it draws one too).
TEST_F(X11Backend, InvisibleShadowIsNotPartOfTheFrame) {
    Client& c = open(clientAt(300, 200, 400, 300).withShadow(10, 12, 6, 14));
    const WindowId w = idOf(c.window);
    const Box outer = *x().outerBox(c.window);
    EXPECT_EQ(frameOf(w), Rect(outer.x + 10, outer.y + 6, outer.w - 22, outer.h - 20));
    EXPECT_EQ(windows().setFrame(w, Rect(8, 33, 707, 859)), Rect(8, 33, 707, 859));
    EXPECT_EQ(x().outerBox(c.window), (Box{8 - 10, 33 - 6, 707 + 22, 859 + 20}));
}

TEST_F(X11Backend, MaximisedWindowIsRestoredBeforeItIsMoved) {
    Client& c = open(clientAt(300, 200, 400, 300));
    x().setState(c.window, true, "_NET_WM_STATE_MAXIMIZED_VERT");
    x().setState(c.window, true, "_NET_WM_STATE_MAXIMIZED_HORZ");
    ASSERT_TRUE(waitFor([&] { return x().outerBox(c.window) == Box{0, 25, 1440, 875}; })) << *x().outerBox(c.window);
    ASSERT_TRUE(waitFor([&] {
        auto f = windows().facts(idOf(c.window));
        return f && f->maximized;
    }));
    const int seen = moveResizes(c.window);
    EXPECT_EQ(windows().setFrame(idOf(c.window), Rect(725, 33, 707, 859)), Rect(725, 33, 707, 859));
    EXPECT_EQ(x().outerBox(c.window), (Box{725, 33, 707, 859}));
    EXPECT_FALSE(x().hasState(c.window, "_NET_WM_STATE_MAXIMIZED_VERT"));
    EXPECT_EQ(moveResizes(c.window), seen + 1);
    EXPECT_FALSE(windows().facts(idOf(c.window))->maximized);
}

// A terminal keeps whole character cells: its size hints, in outer-frame terms, say which sizes
// it takes, and the frame it took is what setFrame gives back.
TEST_F(X11Backend, TerminalTakesANearbySizeAndReadsBackAsTaken) {
    Client& t = launch({"xterm"});
    const WindowId w = idOf(t.window);
    const auto hints = windows().facts(w)->hints;
    EXPECT_GT(hints.increment.width, 1);
    EXPECT_GT(hints.increment.height, 1);
    const auto frame = windows().setFrame(w, Rect(8, 33, 707, 859));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame, toRect(*x().outerBox(t.window)));
    EXPECT_EQ(frame->origin(), Point(8, 33));
    EXPECT_NE(frame->size(), Size(707, 859));
    EXPECT_NEAR(frame->width, 707, hints.increment.width);
    EXPECT_NEAR(frame->height, 859, hints.increment.height);
    // The frame is the base size and whole steps; the smallest frame is no larger.
    EXPECT_EQ(std::fmod(frame->width - hints.base.width, hints.increment.width), 0) << hints.base.width;
    EXPECT_EQ(std::fmod(frame->height - hints.base.height, hints.increment.height), 0) << hints.base.height;
    EXPECT_LE(hints.minimum.width, frame->width);
    EXPECT_GT(hints.minimum.width, 0);
    // It is as near as it gets: the same frame again asks nothing more.
    const int seen = moveResizes(t.window);
    EXPECT_EQ(windows().setFrame(w, Rect(8, 33, 707, 859)), frame);
    EXPECT_EQ(moveResizes(t.window), seen);
}

TEST_F(X11Backend, MinimisedAndFullScreenStates) {
    Client& c = open(clientAt(300, 200, 400, 300));
    const WindowId w = idOf(c.window);
    auto holds = [&](bool WindowFacts::*state, bool value) {
        return waitFor([&] {
            auto f = windows().facts(w);
            return f && (*f).*state == value;
        });
    };
    x().setState(c.window, true, "_NET_WM_STATE_FULLSCREEN");
    EXPECT_TRUE(holds(&WindowFacts::fullscreen, true));
    x().setState(c.window, false, "_NET_WM_STATE_FULLSCREEN");
    EXPECT_TRUE(holds(&WindowFacts::fullscreen, false));
    x().setState(c.window, true, "_NET_WM_STATE_ABOVE");
    EXPECT_TRUE(holds(&WindowFacts::above, true));

    x().minimize(c.window);
    EXPECT_TRUE(holds(&WindowFacts::minimized, true));
    // A minimised window is not shown.
    for (const WindowFacts& f : frontToBack()) EXPECT_NE(f.id, w);
}

TEST_F(X11Backend, KindsFromTheWindowTypeAndTransientFor) {
    Client& main = open(clientAt(100, 100, 400, 300));
    struct Row {
        TestClientOptions options;
        WindowKind kind;
        bool transient;
    };
    const Row rows[] = {
        {clientAt(150, 150, 200, 100).titled("dialog").ofType("dialog"), WindowKind::dialog, false},
        {clientAt(150, 150, 200, 100).titled("utility").ofType("utility"), WindowKind::utility, false},
        {clientAt(200, 200, 200, 100).titled("transient").transientTo(main.window), WindowKind::dialog, true},
        {clientAt(200, 200, 200, 100).titled("normal").ofType("normal"), WindowKind::normal, false},
    };
    for (const Row& r : rows) {
        Client& c = open(r.options);
        const auto f = windows().facts(idOf(c.window));
        ASSERT_TRUE(f) << r.options.title;
        EXPECT_EQ(f->kind, r.kind) << r.options.title;
        EXPECT_EQ(f->transient, r.transient) << r.options.title;
    }
}

TEST_F(X11Backend, FocusedWindowFollowsActivation) {
    Client& a = open(clientAt(100, 100, 400, 300).named("AlphaClient"));
    Client& b = open(clientAt(600, 100, 400, 300).named("BetaClient"));
    for (Client* c : {&a, &b}) {
        x().activate(c->window);
        // The window manager may pass through "no active window" on its way; wait it out.
        EXPECT_TRUE(waitFor([&] { return windows().focused() == idOf(c->window); }));
        const auto app = services().apps->app(c->process.pid());
        ASSERT_TRUE(app);
        EXPECT_EQ(app->appClass, c == &a ? "AlphaClient" : "BetaClient");
        EXPECT_EQ(app->instance, "mavelorn-test-client");
        EXPECT_EQ(windows().windowsOf(c->process.pid()), std::vector<WindowId>{idOf(c->window)});
    }
    // And the other way round: the backend asks for the focus.
    EXPECT_TRUE(windows().activate(idOf(a.window)));
    EXPECT_TRUE(waitFor([&] { return x().activeWindow() == a.window; }));
    EXPECT_TRUE(waitFor([&] { return windows().focused() == idOf(a.window); }));
}

TEST_F(X11Backend, FrontToBackListsTheApplicationWindowsShown) {
    Client& a = open(clientAt(100, 100, 400, 300));
    Client& b = open(clientAt(200, 150, 400, 300));
    for (Client* top : {&a, &b}) {
        x().activate(top->window);
        ASSERT_TRUE(waitFor([&] { return topOf({a.window, b.window}) == top->window; }));
        const auto list = frontToBack();
        // The panel is the desktop's, not an application's.
        ASSERT_EQ(list.size(), 2u);
        Client* below = top == &a ? &b : &a;
        EXPECT_EQ(list[0].id, idOf(top->window));
        EXPECT_EQ(list[0].pid, top->process.pid());
        EXPECT_EQ(list[0].frame, toRect(*x().outerBox(top->window)));
        EXPECT_EQ(list[1].id, idOf(below->window));
    }
    // A scan that stops stops.
    int visited = 0;
    EXPECT_TRUE(windows().frontToBack([&](const WindowFacts&) { return ++visited, false; }));
    EXPECT_EQ(visited, 1);
}

TEST_F(X11Backend, WindowAtAPointIsTheTopmostWindowThere) {
    Client& a = open(clientAt(100, 100, 400, 300));
    Client& b = open(clientAt(300, 200, 400, 300));
    x().activate(b.window);
    ASSERT_TRUE(waitFor([&] { return topOf({a.window, b.window}) == b.window; }));
    const Box ab = *x().outerBox(a.window), bb = *x().outerBox(b.window);
    EXPECT_EQ(windows().at(Point(ab.x + 5, ab.y + 5)), idOf(a.window));
    // Where they overlap, the one in front.
    EXPECT_EQ(windows().at(Point(bb.x + 5, bb.y + 5)), idOf(b.window));
    // The panel and the bare desktop have no window.
    EXPECT_FALSE(windows().at(Point(700, 10)));
    EXPECT_FALSE(windows().at(Point(1400, 850)));
}

TEST_F(X11Backend, ApplicationAndWindowNoticesOfALaunchedClient) {
    std::vector<AppNotice> apps;
    std::vector<WindowNotice> notices;
    services().apps->subscribe([&](const AppNotice& n) {
        if (n.app.appClass == "LaunchProbe") apps.push_back(n);
    });
    services().windows->subscribe([&](const WindowNotice& n) { notices.push_back(n); });
    auto c = desktop().openTestClient(clientAt(100, 100, 300, 200).named("LaunchProbe"));
    ASSERT_TRUE(c);
    const WindowId w = idOf(c->window);
    auto noticed = [&](WindowNotice::Kind k) {
        return std::any_of(notices.begin(), notices.end(),
                           [&](const WindowNotice& n) { return n.kind == k && n.window == w; });
    };
    ASSERT_TRUE(waitFor([&] { return !apps.empty() && noticed(WindowNotice::came); }))
        << apps.size() << " notices of the application, " << notices.size() << " of windows, the window "
        << (noticed(WindowNotice::came) ? "noticed" : "not noticed") << "; applications now: " << [&] {
               std::string out;
               for (const RunningApp& a : services().apps->running())
                   out += std::to_string(a.pid) + " " + a.appClass + ", ";
               return out;
           }();
    EXPECT_EQ(apps[0].kind, AppNotice::launched);
    EXPECT_EQ(apps[0].app.pid, c->process.pid());
    EXPECT_EQ(apps[0].app.instance, "mavelorn-test-client");
    const auto running = services().apps->running();
    EXPECT_TRUE(std::any_of(running.begin(), running.end(),
                            [&](const RunningApp& a) { return a.pid == c->process.pid() && a.name == "LaunchProbe"; }));

    c->process.stop();
    ASSERT_TRUE(waitFor([&] { return apps.back().kind == AppNotice::terminated && noticed(WindowNotice::went); }));
    EXPECT_EQ(apps.back().app.pid, c->process.pid());
    EXPECT_FALSE(services().apps->app(c->process.pid()));
}

TEST_F(X11Backend, VanishedWindowGivesAbsentResults) {
    auto c = desktop().openTestClient(clientAt(100, 100, 300, 200));
    ASSERT_TRUE(c);
    const WindowId w = idOf(c->window);
    const xcb_window_t xid = c->window;
    c->process.stop();
    ASSERT_TRUE(waitFor([&] {
        auto l = x().clientList();
        return std::find(l.begin(), l.end(), xid) == l.end();
    }));
    // Whether or not the destruction has been seen yet, nothing is read and nothing crashes.
    EXPECT_FALSE(windows().frame(w));
    EXPECT_FALSE(windows().facts(w));
    EXPECT_FALSE(windows().setFrame(w, Rect(10, 40, 300, 200)));
    EXPECT_FALSE(windows().activate(w));
    // A later window never shares the id, even where the server hands out the same XID again.
    auto again = desktop().openTestClient(clientAt(100, 100, 300, 200));
    ASSERT_TRUE(again);
    EXPECT_NE(idOf(again->window), w);
    EXPECT_FALSE(windows().frame(w));
}

// Windows of one client of the test's own, mapped in one burst and destroyed in another.
class PassingWindows {
public:
    explicit PassingWindows(const std::string& display) : c_(xcb_connect(display.c_str(), nullptr)) {}
    ~PassingWindows() { xcb_disconnect(c_); }
    bool ok() const { return !xcb_connection_has_error(c_); }
    void map(int n) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        for (int i = 0; i < n; ++i) {
            const xcb_window_t w = xcb_generate_id(c_);
            xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, root, 20 + i % 400, 40 + i % 300, 120, 80, 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
            const char cls[] = "passing\0Passing\0";
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof cls - 1,
                                cls);
            xcb_map_window(c_, w);
            made_.push_back(w);
        }
        xcb_flush(c_);
    }
    const std::vector<xcb_window_t>& made() const { return made_; }
    void destroyAll() {
        for (xcb_window_t w : made_) xcb_destroy_window(c_, w);
        made_.clear();
        xcb_flush(c_);
    }

private:
    xcb_connection_t* c_;
    std::vector<xcb_window_t> made_;
};

// Nothing is kept of a window once it went, so memory stays flat however many come and go.
TEST_F(X11Backend, NothingIsKeptOfWindowsThatWent) {
    PassingWindows passing(desktop().display());
    ASSERT_TRUE(passing.ok());
    // How many of these windows a list holds; the windows of earlier tests may still be going
    // meanwhile, so they are not counted.
    auto among = [](const std::vector<xcb_window_t>& made, const std::vector<xcb_window_t>& list) {
        std::size_t n = 0;
        for (xcb_window_t w : list)
            if (std::find(made.begin(), made.end(), w) != made.end()) ++n;
        return n;
    };
    // Windows that come, are looked at (their facts and frames kept) and go, until the window
    // manager has let go of them too.
    auto comeAndGo = [&](int n) {
        passing.map(n);
        const std::vector<xcb_window_t> made = passing.made();
        ASSERT_TRUE(waitFor([&] { return among(made, parts().tracker->clientList(1.0)) == made.size(); }, 60))
            << among(made, parts().tracker->clientList(1.0)) << " of " << n << " listed, " << x().clientList().size()
            << " in the client list";
        EXPECT_TRUE(windows().frontToBack([](const WindowFacts&) { return true; }));
        passing.destroyAll();
        ASSERT_TRUE(waitFor(
            [&] { return among(made, parts().tracker->clientList(1.0)) == 0 && among(made, x().clientList()) == 0; },
            60));
    };
    comeAndGo(20);
    const auto kept = parts().conn->keptEntries();
    const auto tracked = parts().tracker->tracked();
    comeAndGo(200);
    // Other windows (the panel's clock) may change what is kept of them by a few entries meanwhile.
    EXPECT_LE(parts().conn->keptEntries(), kept + 10);
    EXPECT_LE(parts().tracker->tracked(), tracked);
}

// A change of the client list costs what changed: each window that comes is read once, however
// many changes of the list follow, and windows that go are read not at all, though the window
// manager lists them for a while after they were destroyed (it takes them out one by one).
TEST_F(X11Backend, TheClientListCostsTheWindowsThatCameAlone) {
    PassingWindows passing(desktop().display());
    ASSERT_TRUE(passing.ok());
    auto shown = [&] { return parts().tracker->clients(1.0).size(); };
    const std::size_t others = shown();
    constexpr int n = 300;
    const auto before = parts().tracker->factsRead();
    passing.map(n);
    ASSERT_TRUE(waitFor([&] { return shown() == others + n; }, 60));
    const auto came = parts().tracker->factsRead() - before;
    // Another window may say something new of itself meanwhile (the panel).
    EXPECT_GE(came, std::uint64_t(n));
    EXPECT_LE(came, std::uint64_t(n) + 5);
    passing.destroyAll();
    ASSERT_TRUE(waitFor([&] { return shown() == others; }, 60));
    EXPECT_LE(parts().tracker->factsRead() - before - came, 5u) << "facts read while the windows went";
}

// A script names a window by its X id: the client's, or that of the frame around it.
TEST_F(X11Backend, WindowsByTheIdsUsersGive) {
    Client& c = open(clientAt(100, 100, 300, 200));
    EXPECT_EQ(windows().byUserId(c.window), idOf(c.window));
    const xcb_window_t frame = x().frameOf(c.window);
    ASSERT_NE(frame, c.window);
    EXPECT_EQ(windows().byUserId(frame), idOf(c.window));
    EXPECT_FALSE(windows().byUserId(x().root()));
    EXPECT_FALSE(windows().byUserId(0));
    EXPECT_FALSE(windows().byUserId(0x100000000ull));
}

// The stock clients: the clock takes any size; the eyes name no process (_NET_WM_PID), and the
// server's record of its local clients tells whose they are.
TEST_F(X11Backend, StockClientsWithAndWithoutOwner) {
    Client& clock = launch({"xclock", "-geometry", "200x200+100+100"});
    EXPECT_EQ(windows().setFrame(idOf(clock.window), Rect(8, 33, 707, 859)), Rect(8, 33, 707, 859));
    EXPECT_EQ(x().outerBox(clock.window), (Box{8, 33, 707, 859}));
    EXPECT_EQ(windows().facts(idOf(clock.window))->pid, clock.process.pid());

    Client& eyes = launch({"xeyes", "-geometry", "200x150+900+300"});
    const Box b = *x().outerBox(eyes.window);
    ASSERT_TRUE(waitFor([&] { return windows().at(Point(b.x + 20, b.y + 40)) == idOf(eyes.window); }));
    EXPECT_TRUE(x().cardinals(eyes.window, "_NET_WM_PID").empty());
    EXPECT_EQ(windows().facts(idOf(eyes.window))->pid, eyes.process.pid());
    const auto list = frontToBack();
    const auto entry =
        std::find_if(list.begin(), list.end(), [&](const WindowFacts& f) { return f.frame == toRect(b); });
    ASSERT_NE(entry, list.end());
    EXPECT_EQ(entry->pid, eyes.process.pid());
    const auto app = services().apps->app(eyes.process.pid());
    ASSERT_TRUE(app);
    EXPECT_EQ(app->appClass, "XEyes");
}

TEST_F(X11Backend, AWindowManagerRunsWhichItNames) {
    EXPECT_TRUE(services().session->windowManagerRuns());
    EXPECT_EQ(services().session->windowManagerName(), "Openbox");
}

// A Wayland session, as its variables tell, where this backend reaches only X11 windows.
TEST(X11Session, WaylandByTheSessionTypeOrAWaylandDisplay) {
    EXPECT_FALSE(x11::inWaylandSession(nullptr, nullptr));
    EXPECT_FALSE(x11::inWaylandSession("x11", ""));
    EXPECT_TRUE(x11::inWaylandSession("wayland", nullptr));
    EXPECT_TRUE(x11::inWaylandSession(nullptr, "wayland-0"));
    EXPECT_TRUE(x11::inWaylandSession("x11", "wayland-0")) << "an X11 program started inside a Wayland session";
}

// WM_NORMAL_HINTS as a client writes them: flags, x, y, w, h, min, max, increments, aspects, base,
// gravity.
x11::Property normalHints(std::uint32_t flags, std::array<int, 2> min, std::array<int, 2> max, std::array<int, 2> inc,
                          std::array<int, 2> base) {
    x11::Property p;
    p.answered = p.present = true;
    p.format = 32;
    p.longs = {flags, 0, 0, 0, 0};
    for (auto v : {min, max, inc}) p.longs.insert(p.longs.end(), {std::uint32_t(v[0]), std::uint32_t(v[1])});
    p.longs.insert(p.longs.end(), {0, 0, 0, 0, std::uint32_t(base[0]), std::uint32_t(base[1]), 1});
    return p;
}

TEST(X11SizeHints, ReadAsTheConventionsSay) {
    constexpr std::uint32_t min = 16, max = 32, inc = 64, base = 256;
    struct Row {
        const char* name;
        x11::Property hints;
        x11::ClientHints want;
    };
    const Row rows[] = {
        {"none", normalHints(0, {10, 10}, {20, 20}, {6, 13}, {4, 2}), {}},
        {"terminal",
         normalHints(min | inc | base, {10, 17}, {0, 0}, {6, 13}, {4, 4}),
         {10, 17, 0, 0, 4, 4, 6, 13, true, false}},
        {"base stands for the minimum",
         normalHints(inc | base, {0, 0}, {0, 0}, {6, 13}, {4, 4}),
         {4, 4, 0, 0, 4, 4, 6, 13, true, false}},
        {"minimum stands for the base",
         normalHints(min | inc, {10, 17}, {0, 0}, {6, 13}, {0, 0}),
         {10, 17, 0, 0, 10, 17, 6, 13, true, false}},
        {"fixed size",
         normalHints(min | max, {300, 200}, {300, 200}, {0, 0}, {0, 0}),
         {300, 200, 300, 200, 300, 200, 0, 0, true, true}},
        {"steps of one are none", normalHints(inc, {0, 0}, {0, 0}, {1, 1}, {0, 0}), {}},
        {"a zero maximum is none", normalHints(max, {0, 0}, {0, 0}, {0, 0}, {0, 0}), {}},
        {"nonsense is left out", normalHints(min | inc, {-5, 40000}, {0, 0}, {-1, 13}, {0, 0}), {}},
    };
    for (const Row& r : rows) {
        const x11::ClientHints h = x11::hintsFrom(r.hints);
        EXPECT_EQ(
            std::tie(h.minW, h.minH, h.maxW, h.maxH, h.baseW, h.baseH, h.incW, h.incH, h.hasMinimum, h.hasMaximum),
            std::tie(r.want.minW, r.want.minH, r.want.maxW, r.want.maxH, r.want.baseW, r.want.baseH, r.want.incW,
                     r.want.incH, r.want.hasMinimum, r.want.hasMaximum))
            << r.name;
    }
    // Too short to be hints at all.
    x11::Property cut = normalHints(min, {10, 10}, {0, 0}, {0, 0}, {0, 0});
    cut.longs.resize(8);
    EXPECT_FALSE(x11::hintsFrom(cut).hasMinimum);
}

// In outer-frame terms the window manager's frame is added and the client's shadow taken off.
TEST(X11SizeHints, OuterFrameTerms) {
    const x11::ClientHints terminal{10, 17, 0, 0, 4, 4, 6, 13, true, false};
    EXPECT_EQ(x11::outerHints(terminal, {1, 1, 24, 1}, {}), (SizeHints{{12, 42}, {6, 13}, {6, 29}}));
    EXPECT_EQ(x11::outerHints(terminal, {}, {10, 10, 5, 5}), (SizeHints{{0, 7}, {6, 13}, {0, 0}}));
    EXPECT_EQ(x11::outerHints({}, {1, 1, 24, 1}, {}), SizeHints{});
}

TEST(X11SizeHints, TheSizesAWindowTakes) {
    const x11::ClientHints terminal{10, 17, 0, 0, 4, 4, 6, 13, true, false};
    const x11::ClientHints fixed{300, 200, 300, 200, 300, 200, 0, 0, true, true};
    struct Row {
        const char* name;
        x11::ClientHints hints;
        int askedW, askedH, w, h;
        bool taken;
    };
    const Row rows[] = {
        {"as asked", {}, 500, 400, 500, 400, true},
        {"another size", {}, 500, 400, 498, 400, false},
        {"a step down", terminal, 500, 400, 496, 394, true},
        {"a step up", terminal, 500, 400, 502, 407, true},
        {"off the steps", terminal, 500, 400, 497, 394, false},
        {"two steps off", terminal, 500, 400, 490, 394, false},
        {"held to the minimum", terminal, 5, 5, 10, 17, true},
        {"below the minimum", terminal, 5, 5, 4, 4, false},
        {"held to the maximum", fixed, 700, 500, 300, 200, true},
        {"beyond the maximum", fixed, 700, 500, 700, 500, true},  // a window manager may ignore it
    };
    for (const Row& r : rows) EXPECT_EQ(x11::takesSize(r.hints, r.askedW, r.askedH, r.w, r.h), r.taken) << r.name;
}

// Handlers delivered from the event loop are served answers kept from earlier reads; what other
// programs change in between reaches them all the same: a move by a pager, a state, a title, a
// window that went away.
class KeptAnswers : public X11Backend {
protected:
    // Runs work as a hot key's handler runs, and waits for it.
    void delivered(const std::function<void()>& work) {
        bool done = false;
        parts().conn->post([&] {
            work();
            done = true;
        });
        ASSERT_TRUE(waitFor([&] { return done; }));
    }
    std::optional<Rect> frameInHandler(WindowId w) {
        std::optional<Rect> f;
        delivered([&] { f = frameOf(w); });
        return f;
    }
};

// Calls from outside the handlers (a command from a script) catch up with the server each;
// many of them run as one look catch up once for all, and see what another client changed
// right before the look began.
TEST_F(KeptAnswers, ManyCallsAsOneLookCatchUpOnce) {
    Client& c = open(clientAt(300, 200, 400, 300));
    const WindowId w = idOf(c.window);
    std::optional<Rect> first, last;
    std::optional<WindowFacts> facts;
    const auto calls = [&] {
        first = frameOf(w);
        facts = windows().facts(w);
        services().screens->screens();
        windows().focused();
        last = frameOf(w);
    };
    // Once the window holds still, everything the calls ask is kept.
    ASSERT_TRUE(waitFor([&] {
        const auto before = parts().conn->roundTrips();
        delivered(calls);
        return parts().conn->roundTrips() == before;
    }));
    auto before = parts().conn->roundTrips();
    calls();
    EXPECT_GE(parts().conn->roundTrips() - before, 4u) << "each call alone catches up";
    // Another client (the panel's clock) may change something kept meanwhile, now and then.
    EXPECT_TRUE(waitFor([&] {
        before = parts().conn->roundTrips();
        services().session->asOneLook(calls);
        return parts().conn->roundTrips() - before == 1;
    })) << "one catch-up for all the calls";

    x().moveResize(c.window, {500, 300, 350, 250});
    ASSERT_TRUE(waitFor([&] { return x().clientBox(c.window) == Box{500, 300, 350, 250}; }));
    // The frame is where the client is; its size may still follow.
    const Box moved = *x().outerBox(c.window);
    services().session->asOneLook(calls);
    ASSERT_TRUE(first && last && facts);
    EXPECT_EQ(Point(first->x, first->y), Point(moved.x, moved.y));
    EXPECT_EQ(first, last);
    EXPECT_EQ(facts->frame, *first);
}

TEST_F(KeptAnswers, FollowWhatOtherClientsChange) {
    Client& c = open(clientAt(300, 200, 400, 300));
    const WindowId w = idOf(c.window);
    ASSERT_EQ(frameInHandler(w), toRect(*x().outerBox(c.window)));
    // A window just mapped may still get properties from its window manager, which clear what
    // was kept; once it holds still, a read needs no round trip.
    EXPECT_TRUE(waitFor([&] {
        const auto before = parts().conn->roundTrips();
        std::optional<Rect> again;
        delivered([&] { again = frameOf(w); });
        return again == toRect(*x().outerBox(c.window)) && parts().conn->roundTrips() == before;
    })) << "kept answers need no round trip";

    // The program's connection reads the window manager's reports a moment after this test's
    // own does, and a handler posted here starts without an event of its own: the handler's
    // answer must come to the settled frame, which a kept stale one never would.
    const auto handlerSees = [&](const Rect& frame) { return waitFor([&] { return frameInHandler(w) == frame; }); };
    x().moveResize(c.window, {500, 300, 350, 250});
    ASSERT_TRUE(waitFor([&] { return x().clientBox(c.window) == Box{500, 300, 350, 250}; }));
    EXPECT_TRUE(handlerSees(toRect(*x().outerBox(c.window)))) << ::testing::PrintToString(frameInHandler(w));

    // Full screen goes through several steps (the state, the size, the decoration's extents).
    x().setState(c.window, true, "_NET_WM_STATE_FULLSCREEN");
    ASSERT_TRUE(waitFor([&] {
        return x().hasState(c.window, "_NET_WM_STATE_FULLSCREEN") && x().outerBox(c.window) == Box{0, 0, 1440, 900};
    })) << ::testing::PrintToString(x().outerBox(c.window));
    std::optional<bool> full;
    EXPECT_TRUE(waitFor([&] {
        delivered([&] {
            auto f = windows().facts(w);
            full = f ? std::optional<bool>(f->fullscreen) : std::nullopt;
        });
        return full == true;
    }));
    EXPECT_TRUE(handlerSees(Rect(0, 0, 1440, 900))) << ::testing::PrintToString(frameInHandler(w));

    c.process.stop();
    EXPECT_TRUE(waitFor([&] { return !frameInHandler(w); }));
}

TEST_F(KeptAnswers, ScreensFollowTheUsableArea) {
    std::vector<Screen> screens;
    delivered([&] { screens = services().screens->screens(); });
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].usable, Rect(0, 25, 1440, 875));
    // A second panel at the bottom, as a client with a strut.
    Client& dock = open(TestClientOptions().at({0, 860, 1440, 40}).ofType("dock"));
    xcb_connection_t* raw = x().raw();
    const std::uint32_t strut[12] = {0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0, 1439};
    xcb_change_property(raw, XCB_PROP_MODE_REPLACE, dock.window, x().atom("_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL,
                        32, 12, strut);
    x().sync();
    ASSERT_TRUE(waitFor([&] {
        delivered([&] { screens = services().screens->screens(); });
        return screens.size() == 1 && screens[0].usable == Rect(0, 25, 1440, 835);
    }));
}

// Hot keys: held by key and modifiers, presses through XTEST.
namespace Code {
inline constexpr KeyCode a = 30, one = 2, q = 16, f5 = 63;
inline constexpr KeyCode up = 103, left = 105, right = 106, down = 108;
}  // namespace Code
const Modifiers ctrlAlt = Modifier::ctrl | Modifier::alt;

class X11HotKeys : public X11Backend {
protected:
    void SetUp() override {
        X11Backend::SetUp();
        keys().setHandler([this](std::uint32_t id) { pressed.push_back(id); });
    }
    HotKeys& keys() { return *services().hotKeys; }
    std::optional<std::uint64_t> hold(KeyCode key, Modifiers mods, std::uint32_t id) {
        return keys().hold({key, mods}, id).token;
    }
    bool pressedAfter(const std::function<void()>& press, std::uint32_t id) {
        pressed.clear();
        press();
        return waitFor([&] { return std::find(pressed.begin(), pressed.end(), id) != pressed.end(); }, 5);
    }
    // Whether another client (the backend) holds a key combination: the harness cannot grab it.
    bool heldElsewhere(xcb_keycode_t key, std::uint16_t mods) {
        auto* e = xcb_request_check(x().raw(), xcb_grab_key_checked(x().raw(), 0, x().root(), mods, key,
                                                                    XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        const bool held = e && e->error_code == 10;  // BadAccess
        std::free(e);
        if (!held) xcb_ungrab_key(x().raw(), key, x().root(), mods);
        x().sync();
        return held;
    }
    std::vector<std::uint32_t> pressed;
};

TEST_F(X11HotKeys, HeldCombinationIsDeliveredWithItsId) {
    ASSERT_TRUE(hold(Code::left, ctrlAlt, 9));
    ASSERT_TRUE(hold(Code::one, ctrlAlt, 0));
    EXPECT_TRUE(pressedAfter([&] { x().chord({Keysym::control, Keysym::alt}, Keysym::left); }, 9));
    EXPECT_TRUE(pressedAfter([&] { x().chord({Keysym::control, Keysym::alt}, '1'); }, 0));
    // Other modifiers held make another combination.
    pressed.clear();
    x().chord({Keysym::control, Keysym::alt, Keysym::shift}, Keysym::left);
    x().chord({Keysym::control, Keysym::alt}, '1');
    ASSERT_TRUE(waitFor([&] { return !pressed.empty(); }, 5));
    EXPECT_EQ(pressed, std::vector<std::uint32_t>{0});
}

TEST_F(X11HotKeys, LockKeysDoNotMatter) {
    ASSERT_TRUE(hold(Code::right, ctrlAlt, 10));
    for (std::uint32_t lock : {0xff7fu /* Num_Lock */, 0xffe5u /* Caps_Lock */}) {
        x().keyDown(lock);
        x().keyUp(lock);
        EXPECT_TRUE(pressedAfter([&] { x().chord({Keysym::control, Keysym::alt}, Keysym::right); }, 10)) << lock;
        x().keyDown(lock);
        x().keyUp(lock);
    }
}

TEST_F(X11HotKeys, CombinationHeldByAnotherClientIsTaken) {
    // The harness's own connection takes Ctrl+Alt+Down first.
    const xcb_keycode_t down = x().keycode(Keysym::down);
    xcb_grab_key(x().raw(), 0, x().root(), XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1, down, XCB_GRAB_MODE_ASYNC,
                 XCB_GRAB_MODE_ASYNC);
    x().sync();
    const HoldResult refused = keys().hold({Code::down, ctrlAlt}, 12);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.refusal, HoldRefusal::taken);
    EXPECT_FALSE(keys().isFree({Code::down, ctrlAlt}));
    // The others still work, and one this program holds counts as free.
    ASSERT_TRUE(hold(Code::up, ctrlAlt, 11));
    EXPECT_TRUE(keys().isFree({Code::up, ctrlAlt}));
    EXPECT_TRUE(pressedAfter([&] { x().chord({Keysym::control, Keysym::alt}, Keysym::up); }, 11));
    xcb_ungrab_key(x().raw(), down, x().root(), XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1);
    x().sync();
    // Once it is free, it can be had; asking left nothing held.
    EXPECT_TRUE(keys().isFree({Code::down, ctrlAlt}));
    EXPECT_FALSE(heldElsewhere(down, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
    EXPECT_TRUE(hold(Code::down, ctrlAlt, 12));
}

TEST_F(X11HotKeys, SameCombinationTwiceIsTaken) {
    EXPECT_TRUE(hold(Code::a, ctrlAlt, 1));
    EXPECT_FALSE(hold(Code::a, ctrlAlt, 2));
}

TEST_F(X11HotKeys, BareKeyAndRelease) {
    const auto token = hold(Code::f5, {}, 14);
    ASSERT_TRUE(token);
    EXPECT_TRUE(pressedAfter([&] { x().chord({}, Keysym::f5); }, 14));
    keys().release(*token);
    // Free again for any client.
    EXPECT_FALSE(heldElsewhere(x().keycode(Keysym::f5), 0));
}

TEST_F(X11HotKeys, KeyOutsideTheTableIsNoSuchKey) {
    for (KeyCode k : {KeyCode(0), KeyCode(1000)}) {
        const HoldResult r = keys().hold({k, ctrlAlt}, 1);
        EXPECT_FALSE(r) << k;
        EXPECT_EQ(r.refusal, HoldRefusal::noSuchKey) << k;
        EXPECT_FALSE(keys().isFree({k, ctrlAlt})) << k;
    }
}

// Keys beyond the letters, digits and arrows: held on their own keycode and delivered.
TEST_F(X11HotKeys, NavigationKeypadAndFunctionKeys) {
    struct Row {
        KeyCode key;
        xcb_keycode_t keycode;  // on the evdev keycodes of the test server
    };
    const Row rows[] = {
        {111, 119} /* Delete */, {102, 110} /* Home */,     {109, 117} /* Page Down */, {110, 118} /* Insert */,
        {79, 87} /* Num 1 */,    {96, 104} /* Num Enter */, {99, 107} /* Print */,      {190, 198} /* F20 */};
    std::uint32_t id = 0;
    for (const Row& r : rows) {
        ASSERT_TRUE(hold(r.key, ctrlAlt, ++id)) << r.key;
        EXPECT_TRUE(heldElsewhere(r.keycode, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1)) << r.key;
        EXPECT_TRUE(pressedAfter(
            [&] {
                x().keyDown(Keysym::control);
                x().keyDown(Keysym::alt);
                x().tapKeycode(r.keycode);
                x().keyUp(Keysym::alt);
                x().keyUp(Keysym::control);
            },
            id))
            << r.key;
    }
}

// Super is Mod4 on the X server: a combination with it is held and delivered like the others.
TEST_F(X11HotKeys, SuperAndShiftAreTheirXModifiers) {
    ASSERT_TRUE(hold(Code::left, Modifier::super | Modifier::shift, 4));
    EXPECT_TRUE(heldElsewhere(x().keycode(Keysym::left), XCB_MOD_MASK_4 | XCB_MOD_MASK_SHIFT));
    EXPECT_TRUE(pressedAfter([&] { x().chord({Keysym::super, Keysym::shift}, Keysym::left); }, 4));
}

TEST_F(X11HotKeys, HeldCombinationFiresOnce) {
    ASSERT_TRUE(hold(Code::right, ctrlAlt, 10));
    // The server repeats held keys after 100 ms, 50 times a second.
    auto rate = [&](std::vector<std::string> args) {
        Process::Options o;
        o.env = desktop().env();
        args.insert(args.begin(), {"xset", "r", "rate"});
        auto p = Process::start(args, o);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->wait(10), 0);
    };
    rate({"100", "50"});
    pressed.clear();
    x().keyDown(Keysym::control);
    x().keyDown(Keysym::alt);
    x().keyDown(Keysym::right);
    EXPECT_TRUE(waitFor([&] { return parts().hotKeys->repeatsIgnored() >= 3; }));
    x().keyUp(Keysym::right);
    x().keyUp(Keysym::alt);
    x().keyUp(Keysym::control);
    rate({});
    EXPECT_EQ(pressed, std::vector<std::uint32_t>{10});
    // A new press fires again.
    EXPECT_TRUE(pressedAfter([&] { x().chord({Keysym::control, Keysym::alt}, Keysym::right); }, 10));
}

TEST_F(X11HotKeys, KeyboardMapChangeKeepsTheHoldOnItsKey) {
    ASSERT_TRUE(hold(Code::q, ctrlAlt, 3));
    // Moves "q" to a spare keycode, as a layout switch moves symbols between keys.
    const xcb_keycode_t spare = 200, old = x().keycode('q');
    auto set = [&](xcb_keycode_t k, std::uint32_t sym) {
        const xcb_keysym_t syms[2] = {sym, sym == 'q' ? std::uint32_t('Q') : 0};
        xcb_change_keyboard_mapping(x().raw(), 1, k, 2, syms);
        x().sync();
    };
    const auto seen = parts().hotKeys->keyboard().changesSeen();
    set(old, 0);
    set(spare, 'q');
    ASSERT_TRUE(waitFor([&] { return parts().hotKeys->keyboard().changesSeen() > seen; }));
    // The hold names the key, not the symbol: it stays where it was.
    EXPECT_TRUE(heldElsewhere(old, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
    EXPECT_FALSE(heldElsewhere(spare, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
    EXPECT_TRUE(pressedAfter(
        [&] {
            x().keyDown(Keysym::control);
            x().keyDown(Keysym::alt);
            x().tapKeycode(old);
            x().keyUp(Keysym::alt);
            x().keyUp(Keysym::control);
        },
        3));
    set(spare, 0);
    set(old, 'q');
}

// A move of a window by its title bar, as the backend tells it from raw events and frames.
TEST_F(X11Backend, TitleBarDragIsAMoveWithItsPointerAndKeys) {
    Client& c = open(clientAt(300, 200, 400, 300));
    const WindowId w = idOf(c.window);
    const Box start = *x().outerBox(c.window);
    recordDrags();
    const int gx = start.x + 60, gy = start.y + 8;  // on the title bar
    x().keyDown(Keysym::shift);
    ASSERT_TRUE(startMoveSeen(c.window, gx, gy));
    for (int i = 1; i <= 10; ++i) x().pointerTo(gx + 20 * i, gy + 10 * i);
    // The move is seen once the frame has followed the pointer.
    ASSERT_TRUE(waitFor([&] { return x().outerBox(c.window)->x == start.x + 200 && dragSeen(DragEvent::begin); }))
        << "from " << start << " to " << *x().outerBox(c.window);
    // From then on each motion is a step.
    x().pointerTo(gx + 210, gy + 105);
    ASSERT_TRUE(waitFor([&] { return !dragEvents.empty() && dragEvents.back().pointer == Point(gx + 210, gy + 105); }));
    EXPECT_EQ(dragEvents.back().phase, DragEvent::step);
    // The window manager follows that motion in its own time; the release comes after it has.
    EXPECT_TRUE(waitFor([&] { return x().outerBox(c.window)->x == start.x + 210; }));
    x().button(1, false);
    ASSERT_TRUE(waitFor([&] { return dragSeen(DragEvent::end); }));
    x().keyUp(Keysym::shift);

    EXPECT_EQ(x().outerBox(c.window), (Box{start.x + 210, start.y + 105, start.w, start.h}));
    ASSERT_GE(dragEvents.size(), 3u);
    EXPECT_EQ(dragEvents.front().phase, DragEvent::begin);
    EXPECT_EQ(dragEvents.back().phase, DragEvent::end);
    EXPECT_EQ(std::count_if(dragEvents.begin(), dragEvents.end(),
                            [](const DragEvent& e) { return e.phase == DragEvent::begin; }),
              1);
    for (const DragEvent& e : dragEvents) {
        EXPECT_EQ(e.window, w);
        EXPECT_EQ(e.op, GrabOp::move);
        EXPECT_EQ(e.startFrame, toRect(start));
        EXPECT_EQ(e.mods, Modifiers(Modifier::shift));
    }
    // Desktop coordinates, the pointer as it is when the event is handled.
    EXPECT_EQ(dragEvents.back().pointer, Point(gx + 210, gy + 105));
}

// During a move a key alone, with the mouse still, tells the keys held; outside one, keys wake
// nothing. The move is over once the window manager lets the pointer go, not at the release.
TEST_F(X11Backend, KeysDuringAMoveAndItsEnd) {
    Client& c = open(clientAt(300, 200, 400, 300));
    const Box start = *x().outerBox(c.window);
    recordDrags();
    x11::X11Drags& drags = *parts().drags;
    const auto keysBefore = drags.rawKeys();
    x().chord({Keysym::control}, 'a');
    programCaughtUp();
    EXPECT_EQ(drags.rawKeys(), keysBefore);

    const int gx = start.x + 60, gy = start.y + 8;
    ASSERT_TRUE(startMoveSeen(c.window, gx, gy));
    for (int i = 1; i <= 5; ++i) x().pointerTo(gx + 20 * i, gy + 10 * i);
    ASSERT_TRUE(waitFor([&] { return dragSeen(DragEvent::begin); }));
    bool over = false;
    services().drags->afterMoveEnds(60, [&] { over = true; });
    // The begin asked for the keys; the key comes once the server has that request, which
    // another client's requests may overtake on a busy machine.
    programCaughtUp();
    x().keyDown(Keysym::control);
    ASSERT_TRUE(waitFor([&] { return dragEvents.back().phase == DragEvent::keys; })) << phasesOf(dragEvents);
    EXPECT_EQ(dragEvents.back().mods, Modifiers(Modifier::ctrl));
    x().keyUp(Keysym::control);
    ASSERT_TRUE(waitFor([&] { return dragEvents.back().phase == DragEvent::keys && dragEvents.back().mods.empty(); }));
    EXPECT_EQ(dragEvents.back().pointer, Point(gx + 100, gy + 50));
    EXPECT_FALSE(over);

    x().button(1, false);
    // Long before its bound: the window manager's grab ends with the move.
    EXPECT_TRUE(waitFor([&] { return over; }, 30));
    EXPECT_TRUE(dragSeen(DragEvent::end));
    bool again = false;
    services().drags->afterMoveEnds(60, [&] { again = true; });
    EXPECT_TRUE(waitFor([&] { return again; }, 30)) << "a move that is over runs work at once";
    const auto keysAfter = drags.rawKeys();
    x().chord({Keysym::control}, 'a');
    programCaughtUp();
    EXPECT_EQ(drags.rawKeys(), keysAfter);
}

// A press that is no move (on a window's body, on the desktop) makes no drag.
TEST_F(X11Backend, PressesThatMoveNothingAreNoDrag) {
    Client& c = open(clientAt(300, 200, 400, 300));
    const Box start = *x().outerBox(c.window);
    recordDrags();
    for (Point p : {Point(start.x + 200, start.y + 200), Point(1300, 800)}) {
        x().pointerTo(int(p.x), int(p.y));
        x().button(1, true);
        for (int i = 1; i <= 10; ++i) x().pointerTo(int(p.x) - 8 * i, int(p.y) - 5 * i);
        x().button(1, false);
    }
    // Everything the backend was sent has been handled once a later delivery has run.
    bool done = false;
    parts().conn->post([&] {
        parts().conn->sync(1.0);
        parts().conn->post([&] { done = true; });
    });
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_TRUE(dragEvents.empty());
}

// Moving the mouse around without a button wakes the program not at all: raw motion is asked for
// only between a left press and its release.
TEST_F(X11Backend, RawMotionReachesTheBackendOnlyWhileTheLeftButtonIsDown) {
    recordDrags();
    x11::X11Drags& drags = *parts().drags;
    auto moveAbout = [&] {
        for (int i = 0; i < 20; ++i) x().pointerTo(700 + (i % 5) * 7, 500 + (i % 3) * 5);
        programCaughtUp();
    };
    const auto before = drags.rawMotions();
    moveAbout();
    EXPECT_EQ(drags.rawMotions(), before);
    x().button(1, true);
    programCaughtUp();
    moveAbout();
    EXPECT_GT(drags.rawMotions(), before);
    x().button(1, false);
    programCaughtUp();
    const auto held = drags.rawMotions();
    moveAbout();
    EXPECT_EQ(drags.rawMotions(), held);
}

// A server that answers no one (grabbed by another client) cannot hold the backend.
TEST_F(X11Backend, RequestsAreBoundedWhileTheServerAnswersNoOne) {
    Client& c = open(clientAt(300, 200, 400, 300));
    const WindowId w = idOf(c.window);
    parts().conn->defaultTimeout = 0.25;
    xcb_grab_server(x().raw());
    x().sync();
    EXPECT_FALSE(windows().frame(w));
    EXPECT_FALSE(windows().setFrame(w, Rect(10, 40, 300, 200)));
    xcb_ungrab_server(x().raw());
    x().sync();
    // Late answers are dropped, and the next request is answered as usual.
    EXPECT_EQ(frameOf(w), toRect(*x().outerBox(c.window)));
}

}  // namespace
}  // namespace mavelorn::desktop
