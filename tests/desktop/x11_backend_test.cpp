// SPDX-License-Identifier: MIT
// The X11 backend of the seams on a real desktop: frames, states, focus, order, hit tests,
// applications and their notices, hot keys, raw mouse events, vanishing windows.
#include <gtest/gtest.h>

#include <functional>

#include <signal.h>

#include "backends/x11/x11_accessibility.h"
#include "support/desktop_test.h"

namespace mavelorn::desktop {
namespace {

Rect toRect(const Box& b) { return {double(b.x), double(b.y), double(b.w), double(b.h)}; }

class X11Backend : public DesktopTest {
protected:
    Accessibility& ax() { return *services().accessibility; }
    // Sets a frame the way window access does: size, position, size again.
    void setFrame(Element w, const Rect& r) {
        ax().setAttribute(w, "AXSize", AXValue{r.size()});
        ax().setAttribute(w, "AXPosition", AXValue{r.origin()});
        ax().setAttribute(w, "AXSize", AXValue{r.size()});
    }
    // Of these windows, the one highest in the stacking order.
    xcb_window_t topOf(const std::vector<xcb_window_t>& windows) {
        xcb_window_t top = XCB_WINDOW_NONE;
        for (xcb_window_t w : x().stackingBottomFirst())
            if (std::find(windows.begin(), windows.end(), w) != windows.end()) top = w;
        return top;
    }
    template <typename T>
    std::optional<T> read(Element e, const std::string& attribute) {
        AXRead r = ax().copyAttribute(e, attribute);
        if (r.status != AXError::success || !r.value) return std::nullopt;
        if (const T* v = std::get_if<T>(&*r.value)) return *v;
        return std::nullopt;
    }
};

TEST_F(X11Backend, ScreenIsTheRootLessThePanel) {
    auto screens = services().screens->screens();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].frame, Rect(0, 0, 1440, 900));
    // Usable (0, 25, 1440, 875) in AX space is (0, 0, 1440, 875) with y up.
    EXPECT_EQ(screens[0].visibleFrame, Rect(0, 0, 1440, 875));
    EXPECT_EQ(services().screens->mainScreen(), screens[0]);
}

TEST_F(X11Backend, OuterFrameIncludesTheWindowManagersDecoration) {
    Client& c = open(clientAt(300, 200, 400, 300));
    const Element w = element(c.window);
    const auto outer = x().outerBox(c.window);
    ASSERT_TRUE(outer);
    EXPECT_GT(outer->h, 300);  // a title bar
    EXPECT_EQ(axFrame(w), toRect(*outer));
    EXPECT_EQ(read<std::string>(w, "AXRole"), "AXWindow");
    EXPECT_EQ(read<std::string>(w, "AXSubrole"), "AXStandardWindow");
    EXPECT_EQ(read<bool>(w, "AXMinimized"), false);
    EXPECT_EQ(read<bool>(w, "AXFullScreen"), false);
    EXPECT_EQ(read<std::string>(w, "AXTitle"), "test client");
    // No such thing here: reads fail, so nothing is switched around frame changes.
    const Element app = ax().applicationElement(static_cast<Pid>(c.process.pid()));
    EXPECT_EQ(ax().copyAttribute(app, "AXEnhancedUserInterface").status, AXError::attributeUnsupported);
}

TEST_F(X11Backend, SettingTheFrameGivesThatOuterFrame) {
    Client& c = open(clientAt(300, 200, 400, 300));
    const Element w = element(c.window);
    // leftHalf with gap 10 and margin 8 on (0, 25, 1440, 875)
    setFrame(w, Rect(8, 33, 707, 859));
    EXPECT_EQ(axFrame(w), Rect(8, 33, 707, 859));
    EXPECT_EQ(x().outerBox(c.window), (Box{8, 33, 707, 859}));
    // Position alone keeps the size; size alone keeps the top-left corner.
    ax().setAttribute(w, "AXPosition", AXValue{Point{725, 33}});
    EXPECT_EQ(axFrame(w), Rect(725, 33, 707, 859));
    ax().setAttribute(w, "AXSize", AXValue{Size{500, 400}});
    EXPECT_EQ(axFrame(w), Rect(725, 33, 500, 400));
}

// A program that draws its own decoration and shadow: the frame is what the user sees, the
// window less its shadow (and plus the window manager's frame, if it draws one too).
TEST_F(X11Backend, InvisibleShadowIsNotPartOfTheFrame) {
    Client& c = open(clientAt(300, 200, 400, 300).withShadow(10, 12, 6, 14));
    const Element w = element(c.window);
    const Box outer = *x().outerBox(c.window);
    EXPECT_EQ(axFrame(w), Rect(outer.x + 10, outer.y + 6, outer.w - 22, outer.h - 20));
    setFrame(w, Rect(8, 33, 707, 859));
    EXPECT_EQ(axFrame(w), Rect(8, 33, 707, 859));
    EXPECT_EQ(x().outerBox(c.window), (Box{8 - 10, 33 - 6, 707 + 22, 859 + 20}));
}

TEST_F(X11Backend, MaximisedWindowIsRestoredBeforeItIsMoved) {
    Client& c = open(clientAt(300, 200, 400, 300));
    x().setState(c.window, true, "_NET_WM_STATE_MAXIMIZED_VERT");
    x().setState(c.window, true, "_NET_WM_STATE_MAXIMIZED_HORZ");
    ASSERT_TRUE(waitFor([&] { return x().outerBox(c.window) == Box{0, 25, 1440, 875}; })) << *x().outerBox(c.window);
    setFrame(element(c.window), Rect(725, 33, 707, 859));
    EXPECT_EQ(x().outerBox(c.window), (Box{725, 33, 707, 859}));
    EXPECT_FALSE(x().hasState(c.window, "_NET_WM_STATE_MAXIMIZED_VERT"));
}

TEST_F(X11Backend, TerminalTakesANearbySizeAndReadsBackAsTaken) {
    Client& t = launch({"xterm"});
    const Element w = element(t.window);
    setFrame(w, Rect(8, 33, 707, 859));
    const auto frame = axFrame(w);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame, toRect(*x().outerBox(t.window)));
    EXPECT_EQ(frame->origin(), Point(8, 33));
    // Character cells: the terminal keeps a size a little off the one asked for.
    EXPECT_NE(frame->size(), Size(707, 859));
    EXPECT_NEAR(frame->width, 707, 20);
    EXPECT_NEAR(frame->height, 859, 20);
}

TEST_F(X11Backend, MinimisedAndFullScreenStates) {
    Client& c = open(clientAt(300, 200, 400, 300));
    const Element w = element(c.window);
    x().setState(c.window, true, "_NET_WM_STATE_FULLSCREEN");
    ASSERT_TRUE(waitFor([&] { return x().hasState(c.window, "_NET_WM_STATE_FULLSCREEN"); }));
    EXPECT_EQ(read<bool>(w, "AXFullScreen"), true);
    x().setState(c.window, false, "_NET_WM_STATE_FULLSCREEN");
    ASSERT_TRUE(waitFor([&] { return !x().hasState(c.window, "_NET_WM_STATE_FULLSCREEN"); }));
    EXPECT_EQ(read<bool>(w, "AXFullScreen"), false);

    x().minimize(c.window);
    ASSERT_TRUE(waitFor([&] { return x().hasState(c.window, "_NET_WM_STATE_HIDDEN"); }));
    EXPECT_EQ(read<bool>(w, "AXMinimized"), true);
    // A minimised window is not on screen.
    auto list = services().windowList->onScreenWindows();
    ASSERT_TRUE(list);
    for (const WindowInfo& i : *list) EXPECT_NE(i.ownerPID, std::optional<std::int64_t>(c.process.pid()));
}

TEST_F(X11Backend, DialogsAndTransientsAreNotStandardWindows) {
    Client& main = open(clientAt(100, 100, 400, 300));
    Client& dialog = open(clientAt(150, 150, 200, 100).titled("dialog").ofType("dialog"));
    Client& transient = open(clientAt(200, 200, 200, 100).titled("transient").transientTo(main.window));
    EXPECT_EQ(read<std::string>(element(dialog.window), "AXSubrole"), "AXDialog");
    EXPECT_EQ(read<std::string>(element(transient.window), "AXSubrole"), "AXDialog");
    EXPECT_EQ(read<std::string>(element(main.window), "AXSubrole"), "AXStandardWindow");
}

TEST_F(X11Backend, FocusedWindowFollowsActivation) {
    Client& a = open(clientAt(100, 100, 400, 300).named("AlphaClient"));
    Client& b = open(clientAt(600, 100, 400, 300).named("BetaClient"));
    for (Client* c : {&a, &b}) {
        x().activate(c->window);
        // The window manager may pass through "no active window" on its way; wait it out.
        std::optional<RunningApp> front;
        ASSERT_TRUE(waitFor([&] {
            front = services().workspace->frontmostApplication();
            return front && front->pid == c->process.pid();
        }));
        ASSERT_TRUE(front);
        EXPECT_EQ(front->pid, c->process.pid());
        EXPECT_EQ(front->bundleID, c == &a ? "AlphaClient" : "BetaClient");
        EXPECT_EQ(front->activationPolicy, ActivationPolicy::regular);
        const Element app = ax().applicationElement(front->pid);
        EXPECT_EQ(read<Element>(app, "AXFocusedWindow"), element(c->window));
        EXPECT_EQ(read<std::vector<Element>>(app, "AXWindows"), std::vector<Element>{element(c->window)});
    }
}

TEST_F(X11Backend, WindowListIsFrontToBackWithLayersAndOwners) {
    Client& a = open(clientAt(100, 100, 400, 300));
    Client& b = open(clientAt(200, 150, 400, 300));
    for (Client* top : {&a, &b}) {
        x().activate(top->window);
        ASSERT_TRUE(waitFor([&] { return topOf({a.window, b.window}) == top->window; }));
        auto list = services().windowList->onScreenWindows();
        ASSERT_TRUE(list);
        std::vector<WindowInfo> clients;
        for (const WindowInfo& i : *list)
            if (i.layer == 0) clients.push_back(i);
        ASSERT_EQ(clients.size(), 2u);
        Client* below = top == &a ? &b : &a;
        EXPECT_EQ(clients[0].ownerPID, top->process.pid());
        EXPECT_EQ(clients[0].bounds, toRect(*x().outerBox(top->window)));
        EXPECT_EQ(clients[1].ownerPID, below->process.pid());
        EXPECT_EQ(clients[0].alpha, 1.0);
    }
    // The panel is there too, in a layer above the windows.
    auto list = services().windowList->onScreenWindows();
    ASSERT_TRUE(list);
    EXPECT_TRUE(std::any_of(list->begin(), list->end(), [](const WindowInfo& i) { return i.layer > 0; }));
}

TEST_F(X11Backend, ElementAtPointIsTheTopmostWindowThere) {
    Client& a = open(clientAt(100, 100, 400, 300));
    Client& b = open(clientAt(300, 200, 400, 300));
    x().activate(b.window);
    ASSERT_TRUE(waitFor([&] { return topOf({a.window, b.window}) == b.window; }));
    const Element sys = ax().systemWideElement();
    const Box ab = *x().outerBox(a.window), bb = *x().outerBox(b.window);
    EXPECT_EQ(ax().elementAtPosition(sys, Point(ab.x + 5, ab.y + 5)), element(a.window));
    // Where they overlap, the one in front.
    EXPECT_EQ(ax().elementAtPosition(sys, Point(bb.x + 5, bb.y + 5)), element(b.window));
    EXPECT_EQ(ax().pid(element(b.window)), b.process.pid());
    // The panel and the bare desktop have no window.
    EXPECT_FALSE(ax().elementAtPosition(sys, Point(700, 10)));
    EXPECT_FALSE(ax().elementAtPosition(sys, Point(1400, 850)));
}

TEST_F(X11Backend, LaunchedClientIsReportedWithItsBundleIdentifierAndItsWindow) {
    std::vector<std::pair<WorkspaceNotice, RunningApp>> notices;
    std::vector<Element> created;
    std::optional<ObserverId> observer;
    services().workspace->subscribe([&](WorkspaceNotice n, const RunningApp& app) {
        if (app.bundleID != "LaunchProbe") return;
        notices.emplace_back(n, app);
        // An observer made by the launch notice hears about the first window.
        if (n == WorkspaceNotice::didLaunch) {
            observer = ax().createObserver(app.pid, [&](Element e, const std::string& name) {
                if (name == "AXWindowCreated") created.push_back(e);
            });
            ASSERT_TRUE(observer);
            EXPECT_EQ(ax().addNotification(*observer, ax().applicationElement(app.pid), "AXWindowCreated"),
                      AXError::success);
        }
    });
    auto c = desktop().openTestClient(clientAt(100, 100, 300, 200).named("LaunchProbe"));
    ASSERT_TRUE(c);
    ASSERT_TRUE(waitFor([&] { return !created.empty(); }));
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices[0].first, WorkspaceNotice::didLaunch);
    EXPECT_EQ(notices[0].second.pid, c->process.pid());
    EXPECT_EQ(created, std::vector<Element>{element(c->window)});
    const auto running = services().workspace->runningApplication(c->process.pid());
    ASSERT_TRUE(running);
    EXPECT_EQ(running->bundleID, "LaunchProbe");

    c->process.stop();
    ASSERT_TRUE(waitFor([&] { return notices.back().first == WorkspaceNotice::didTerminate; }));
    EXPECT_EQ(notices.back().second.pid, c->process.pid());
    EXPECT_FALSE(services().workspace->runningApplication(c->process.pid()));
    // Its observer went with it.
    EXPECT_EQ(ax().addNotification(*observer, ax().applicationElement(c->process.pid()), "AXWindowCreated"),
              AXError::illegalArgument);
}

TEST_F(X11Backend, VanishedWindowGivesAbsentResults) {
    auto c = desktop().openTestClient(clientAt(100, 100, 300, 200));
    ASSERT_TRUE(c);
    const Element w = element(c->window);
    const xcb_window_t id = c->window;
    c->process.stop();
    ASSERT_TRUE(waitFor([&] {
        auto l = x().clientList();
        return std::find(l.begin(), l.end(), id) == l.end();
    }));
    // Whether or not the destruction has been seen yet, nothing is read and nothing crashes.
    EXPECT_NE(ax().copyAttribute(w, "AXPosition").status, AXError::success);
    EXPECT_NE(ax().setAttribute(w, "AXPosition", AXValue{Point{10, 40}}), AXError::success);
    EXPECT_NE(ax().copyAttribute(w, "AXRole").status, AXError::success);
    ASSERT_TRUE(waitFor([&] { return !ax().pid(w); }));
    // A later window never shares the key, even where the server hands out the same id again.
    auto again = desktop().openTestClient(clientAt(100, 100, 300, 200));
    ASSERT_TRUE(again);
    EXPECT_NE(element(again->window), w);
    EXPECT_NE(ax().hash(element(again->window)), ax().hash(w));
}

// The stock clients: the clock takes any size; the eyes name no process (_NET_WM_PID), and the
// server's record of its local clients tells whose they are.
TEST_F(X11Backend, StockClientsWithAndWithoutOwner) {
    Client& clock = launch({"xclock", "-geometry", "200x200+100+100"});
    setFrame(element(clock.window), Rect(8, 33, 707, 859));
    EXPECT_EQ(x().outerBox(clock.window), (Box{8, 33, 707, 859}));
    EXPECT_EQ(ax().pid(element(clock.window)), clock.process.pid());

    Client& eyes = launch({"xeyes", "-geometry", "200x150+900+300"});
    const Box b = *x().outerBox(eyes.window);
    const Element sys = ax().systemWideElement();
    ASSERT_TRUE(
        waitFor([&] { return ax().elementAtPosition(sys, Point(b.x + 20, b.y + 40)) == element(eyes.window); }));
    EXPECT_TRUE(x().cardinals(eyes.window, "_NET_WM_PID").empty());
    EXPECT_EQ(ax().pid(element(eyes.window)), eyes.process.pid());
    auto list = services().windowList->onScreenWindows();
    ASSERT_TRUE(list);
    const auto entry =
        std::find_if(list->begin(), list->end(), [&](const WindowInfo& i) { return i.bounds == toRect(b); });
    ASSERT_NE(entry, list->end());
    EXPECT_EQ(entry->ownerPID, eyes.process.pid());
    const auto app = services().workspace->runningApplication(eyes.process.pid());
    ASSERT_TRUE(app);
    EXPECT_EQ(app->bundleID, "XEyes");
    EXPECT_EQ(app->activationPolicy, ActivationPolicy::regular);
}

TEST_F(X11Backend, TrustedWhileAWindowManagerRunsWhichItNames) {
    EXPECT_TRUE(ax().isProcessTrusted());
    EXPECT_EQ(ax().windowManagerName(), "Openbox");
}

// A Wayland session, as its variables tell, where this backend reaches only X11 windows.
TEST(X11Session, WaylandByTheSessionTypeOrAWaylandDisplay) {
    EXPECT_FALSE(x11::inWaylandSession(nullptr, nullptr));
    EXPECT_FALSE(x11::inWaylandSession("x11", ""));
    EXPECT_TRUE(x11::inWaylandSession("wayland", nullptr));
    EXPECT_TRUE(x11::inWaylandSession(nullptr, "wayland-0"));
    EXPECT_TRUE(x11::inWaylandSession("x11", "wayland-0")) << "an X11 program started inside a Wayland session";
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
    std::optional<Rect> frameInHandler(Element w) {
        std::optional<Rect> f;
        delivered([&] { f = axFrame(w); });
        return f;
    }
};

TEST_F(KeptAnswers, FollowWhatOtherClientsChange) {
    Client& c = open(clientAt(300, 200, 400, 300));
    const Element w = element(c.window);
    ASSERT_EQ(frameInHandler(w), toRect(*x().outerBox(c.window)));
    std::optional<Rect> again;
    const auto before = parts().conn->roundTrips();
    delivered([&] { again = axFrame(w); });
    EXPECT_EQ(again, frameInHandler(w));
    EXPECT_EQ(parts().conn->roundTrips(), before) << "kept answers need no round trip";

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
        delivered([&] { full = read<bool>(w, "AXFullScreen"); });
        return full == true;
    }));
    EXPECT_TRUE(handlerSees(Rect(0, 0, 1440, 900))) << ::testing::PrintToString(frameInHandler(w));

    c.process.stop();
    ASSERT_TRUE(waitFor([&] { return !ax().pid(w); }));
    EXPECT_EQ(frameInHandler(w), std::nullopt);
}

TEST_F(KeptAnswers, ScreensFollowTheUsableArea) {
    std::vector<Screen> screens;
    delivered([&] { screens = services().screens->screens(); });
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].visibleFrame, Rect(0, 0, 1440, 875));
    // A second panel at the bottom, as a client with a strut.
    Client& dock = open(TestClientOptions().at({0, 860, 1440, 40}).ofType("dock"));
    xcb_connection_t* raw = x().raw();
    const std::uint32_t strut[12] = {0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0, 1439};
    xcb_change_property(raw, XCB_PROP_MODE_REPLACE, dock.window, x().atom("_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL,
                        32, 12, strut);
    x().sync();
    ASSERT_TRUE(waitFor([&] {
        delivered([&] { screens = services().screens->screens(); });
        return screens.size() == 1 && screens[0].visibleFrame == Rect(0, 40, 1440, 835);
    }));
}

// Hot keys: registration by macOS key code and Carbon mask, presses through XTEST.
class X11HotKeys : public X11Backend {
protected:
    void SetUp() override {
        X11Backend::SetUp();
        services().hotKeys->installHandler([this](HotKeyID id) { pressed.push_back(id.id); });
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
    static constexpr std::uint32_t controlOption = 4096 | 2048;
};

TEST_F(X11HotKeys, GrabbedCombinationIsDeliveredWithItsId) {
    ASSERT_TRUE(services().hotKeys->registerHotKey(123, controlOption, {1196906308, 9}));  // Ctrl+Alt+Left
    ASSERT_TRUE(services().hotKeys->registerHotKey(18, controlOption, {1196906308, 0}));   // Ctrl+Alt+1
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
    ASSERT_TRUE(services().hotKeys->registerHotKey(124, controlOption, {1196906308, 10}));
    for (std::uint32_t lock : {0xff7fu /* Num_Lock */, 0xffe5u /* Caps_Lock */}) {
        x().keyDown(lock);
        x().keyUp(lock);
        EXPECT_TRUE(pressedAfter([&] { x().chord({Keysym::control, Keysym::alt}, Keysym::right); }, 10)) << lock;
        x().keyDown(lock);
        x().keyUp(lock);
    }
}

TEST_F(X11HotKeys, CombinationHeldByAnotherClientIsRefused) {
    // The harness's own connection takes Ctrl+Alt+Down first.
    const xcb_keycode_t down = x().keycode(Keysym::down);
    xcb_grab_key(x().raw(), 0, x().root(), XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1, down, XCB_GRAB_MODE_ASYNC,
                 XCB_GRAB_MODE_ASYNC);
    x().sync();
    EXPECT_FALSE(services().hotKeys->registerHotKey(125, controlOption, {1196906308, 12}));
    // The others still work.
    ASSERT_TRUE(services().hotKeys->registerHotKey(126, controlOption, {1196906308, 11}));
    EXPECT_TRUE(pressedAfter([&] { x().chord({Keysym::control, Keysym::alt}, Keysym::up); }, 11));
    xcb_ungrab_key(x().raw(), down, x().root(), XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1);
    x().sync();
    // Once it is free, it can be had.
    EXPECT_TRUE(services().hotKeys->registerHotKey(125, controlOption, {1196906308, 12}));
}

TEST_F(X11HotKeys, SameCombinationTwiceIsRefused) {
    EXPECT_TRUE(services().hotKeys->registerHotKey(0, controlOption, {1196906308, 1}));
    EXPECT_FALSE(services().hotKeys->registerHotKey(0, controlOption, {1196906308, 2}));
}

TEST_F(X11HotKeys, BareKeyAndUnregister) {
    auto ref = services().hotKeys->registerHotKey(96, 0, {1196906308, 14});  // F5 alone
    ASSERT_TRUE(ref);
    EXPECT_TRUE(pressedAfter([&] { x().chord({}, Keysym::f5); }, 14));
    services().hotKeys->unregisterHotKey(*ref);
    // Free again for any client.
    const auto code =
        xcb_request_check(x().raw(), xcb_grab_key_checked(x().raw(), 0, x().root(), 0, x().keycode(Keysym::f5),
                                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    EXPECT_EQ(code, nullptr);
    std::free(code);
    xcb_ungrab_key(x().raw(), x().keycode(Keysym::f5), x().root(), 0);
    x().sync();
}

TEST_F(X11HotKeys, CodeWithoutKeyRegistersNothing) {
    EXPECT_FALSE(services().hotKeys->registerHotKey(52, controlOption, {1196906308, 1}));
    EXPECT_FALSE(services().hotKeys->registerHotKey(1000, controlOption, {1196906308, 1}));
}

// Keys beyond the letters, digits and arrows: grabbed on their own keycode and delivered.
TEST_F(X11HotKeys, NavigationKeypadAndFunctionKeys) {
    struct Row {
        std::uint32_t code;
        xcb_keycode_t keycode;  // on the evdev keycodes of the test server
    };
    const Row rows[] = {
        {117, 119} /* Delete */, {115, 110} /* Home */,     {121, 117} /* Page Down */,  {114, 118} /* Insert */,
        {83, 87} /* Num 1 */,    {76, 104} /* Num Enter */, {256 + 99, 107} /* Print */, {90, 198} /* F20 */};
    std::uint32_t id = 0;
    for (const Row& r : rows) {
        ASSERT_TRUE(services().hotKeys->registerHotKey(r.code, controlOption, {1196906308, ++id})) << r.code;
        EXPECT_TRUE(heldElsewhere(r.keycode, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1)) << r.code;
        EXPECT_TRUE(pressedAfter(
            [&] {
                x().keyDown(Keysym::control);
                x().keyDown(Keysym::alt);
                x().tapKeycode(r.keycode);
                x().keyUp(Keysym::alt);
                x().keyUp(Keysym::control);
            },
            id))
            << r.code;
    }
}

TEST_F(X11HotKeys, HeldCombinationFiresOnce) {
    ASSERT_TRUE(services().hotKeys->registerHotKey(124, controlOption, {1196906308, 10}));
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

TEST_F(X11HotKeys, KeyboardMapChangeKeepsTheRegistrationOnItsKey) {
    ASSERT_TRUE(services().hotKeys->registerHotKey(12, controlOption, {1196906308, 3}));  // Ctrl+Alt+Q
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
    // The binding names the key, not the symbol: it stays where it was.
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

// Raw button and motion events while the window manager moves a window by its title bar.
TEST_F(X11Backend, RawEventsArriveDuringATitleBarDrag) {
    Client& c = open(clientAt(300, 200, 400, 300));
    const Box start = *x().outerBox(c.window);
    std::vector<MouseEvent> events;
    auto& m = *services().eventMonitors;
    std::vector<MonitorToken> tokens;
    for (auto type : {MouseEventType::leftMouseDown, MouseEventType::leftMouseDragged, MouseEventType::leftMouseUp}) {
        auto t = m.addGlobalMonitor(type, [&](const MouseEvent& e) { events.push_back(e); });
        ASSERT_TRUE(t);
        tokens.push_back(*t);
    }
    const int gx = start.x + 60, gy = start.y + 8;  // on the title bar
    auto seen = [&](MouseEventType t) {
        return std::any_of(events.begin(), events.end(), [&](const MouseEvent& e) { return e.type == t; });
    };
    x().keyDown(Keysym::shift);
    ASSERT_TRUE(startMove(c.window, gx, gy));
    ASSERT_TRUE(waitFor([&] { return seen(MouseEventType::leftMouseDown); }));
    for (int i = 1; i <= 10; ++i) x().pointerTo(gx + 20 * i, gy + 10 * i);
    ASSERT_TRUE(waitFor([&] {
        return x().outerBox(c.window)->x == start.x + 200 && seen(MouseEventType::leftMouseDragged);
    })) << "from "
        << start << " to " << *x().outerBox(c.window);
    x().button(1, false);
    ASSERT_TRUE(waitFor([&] { return seen(MouseEventType::leftMouseUp); }));
    x().keyUp(Keysym::shift);

    EXPECT_EQ(x().outerBox(c.window), (Box{start.x + 200, start.y + 100, start.w, start.h}));
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front().type, MouseEventType::leftMouseDown);
    // Cocoa space: y up from the bottom of the 900-point primary screen. The pointer is read
    // when the event is handled, by which time the drag may have nudged it on a little.
    EXPECT_NEAR(events.front().locationInCocoa.x, gx, 5);
    EXPECT_EQ(events.front().locationInCocoa.y, 900 - gy);
    const auto drags = std::count_if(events.begin(), events.end(),
                                     [](const MouseEvent& e) { return e.type == MouseEventType::leftMouseDragged; });
    EXPECT_GE(drags, 1);
    for (const MouseEvent& e : events) {
        if (e.type == MouseEventType::leftMouseDragged) {
            EXPECT_TRUE(e.modifierFlags & ModifierFlag::shift);
        }
    }
    EXPECT_EQ(events.back().locationInCocoa, Point(gx + 200, 900 - (gy + 100)));
    for (auto t : tokens) m.removeMonitor(t);

    // Pointer and modifiers are read from the server.
    x().pointerTo(10, 890);
    EXPECT_EQ(m.mouseLocation(), Point(10, 10));
    x().keyDown(Keysym::control);
    EXPECT_EQ(m.modifierFlags() & ModifierFlag::control, ModifierFlag::control);
    x().keyUp(Keysym::control);
    EXPECT_EQ(m.modifierFlags() & ModifierFlag::control, 0u);
}

// Moving the mouse around without a button wakes the program not at all: raw motion is asked for
// only between a left press and its release.
TEST_F(X11Backend, RawMotionReachesTheBackendOnlyWhileTheLeftButtonIsDown) {
    auto& m = *services().eventMonitors;
    auto token = m.addGlobalMonitor(MouseEventType::leftMouseDragged, [](const MouseEvent&) {});
    ASSERT_TRUE(token);
    x11::X11EventMonitors& monitors = *parts().eventMonitors;
    // Everything the server sent so far is read by the backend, and what it asked for in return
    // carried out, before the test goes on.
    auto caughtUp = [&] {
        bool done = false;
        parts().conn->post([&] {
            parts().conn->sync(1.0);
            done = true;
        });
        ASSERT_TRUE(waitFor([&] { return done; }));
    };
    auto moveAbout = [&] {
        for (int i = 0; i < 20; ++i) x().pointerTo(700 + (i % 5) * 7, 500 + (i % 3) * 5);
        caughtUp();
    };
    const auto before = monitors.rawMotions();
    moveAbout();
    EXPECT_EQ(monitors.rawMotions(), before);
    x().button(1, true);
    caughtUp();
    moveAbout();
    EXPECT_GT(monitors.rawMotions(), before);
    x().button(1, false);
    caughtUp();
    const auto held = monitors.rawMotions();
    moveAbout();
    EXPECT_EQ(monitors.rawMotions(), held);
    m.removeMonitor(*token);
}

// A server that answers no one (grabbed by another client) cannot hold the backend.
TEST_F(X11Backend, RequestsAreBoundedWhileTheServerAnswersNoOne) {
    Client& c = open(clientAt(300, 200, 400, 300));
    const Element w = element(c.window);
    ASSERT_EQ(ax().setMessagingTimeout(w, 0.25), AXError::success);
    xcb_grab_server(x().raw());
    x().sync();
    EXPECT_EQ(ax().copyAttribute(w, "AXPosition").status, AXError::cannotComplete);
    xcb_ungrab_server(x().raw());
    x().sync();
    // Late answers are dropped, and the next request is answered as usual.
    EXPECT_EQ(axFrame(w), toRect(*x().outerBox(c.window)));
}

}  // namespace
}  // namespace mavelorn::desktop
