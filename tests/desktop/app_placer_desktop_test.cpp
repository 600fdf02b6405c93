// SPDX-License-Identifier: MIT
// App placement memory on a real desktop: a client snapped by its hot key reopens in that zone;
// other programs and the dialogs of the remembered client stay where they open.
#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <xcb/xcb_icccm.h>

#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "appplacer/app_placer.h"
#include "model/store.h"
#include "placement/action_runner.h"
#include "placement/geo.h"
#include "placement/placement_memory.h"
#include "placement/window_access.h"
#include "placement/window_engine.h"
#include "shortcuts/hot_keys.h"
#include "support/desktop_test.h"

namespace mavelorn::desktop {
namespace {

const std::string clientClass = "MavelornTestClient";
// Time the placer's deferred work gets beyond its own delay before a test looks.
constexpr double settleMargin = 0.3;

// A window the harness makes on behalf of a running client: it carries the client's process
// identifier and class, so the desktop counts it as one more window of that application.
class ExtraWindow {
public:
    ExtraWindow(XSession& x, std::uint32_t pid, const Box& at, const std::string& type, xcb_window_t transientFor)
        : x_(x), window_(xcb_generate_id(x.raw())) {
        xcb_connection_t* c = x.raw();
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const std::uint32_t values[] = {screen->white_pixel};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window_, x.root(), static_cast<std::int16_t>(at.x),
                          static_cast<std::int16_t>(at.y), static_cast<std::uint16_t>(at.w),
                          static_cast<std::uint16_t>(at.h), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL, values);
        const std::string cls = "mavelorn-test-client" + std::string(1, '\0') + clientClass + '\0';
        xcb_icccm_set_wm_class(c, window_, static_cast<std::uint32_t>(cls.size()), cls.data());
        const std::string title = "extra " + type;
        xcb_icccm_set_wm_name(c, window_, XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(title.size()), title.data());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, x.atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
        xcb_size_hints_t size{};
        xcb_icccm_size_hints_set_position(&size, 1, at.x, at.y);
        xcb_icccm_size_hints_set_size(&size, 1, at.w, at.h);
        xcb_icccm_set_wm_normal_hints(c, window_, &size);
        if (!type.empty()) {
            const xcb_atom_t t = x.atom(type);
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, x.atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1,
                                &t);
        }
        if (transientFor) xcb_icccm_set_wm_transient_for(c, window_, transientFor);
        xcb_map_window(c, window_);
        x.sync();
    }
    ~ExtraWindow() {
        xcb_destroy_window(x_.raw(), window_);
        x_.sync();
    }
    ExtraWindow(const ExtraWindow&) = delete;
    ExtraWindow& operator=(const ExtraWindow&) = delete;
    xcb_window_t window() const { return window_; }

private:
    XSession& x_;
    xcb_window_t window_;
};

// The program's hot keys and placer running on the default desktop (1440 by 900, a 25-pixel
// panel). Markers tell when the placer has had its chance at a launch or a new window: they are
// queued after its own work, on the same main queue, with a longer delay.
class AppPlacerOnDesktop : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        memory = std::make_unique<PlacementMemory>();
        engine = std::make_unique<WindowEngine>(*memory);
        runner = std::make_unique<ActionRunner>(*engine);
        hotKeys = std::make_unique<HotKeyRegistry>(*runner);
        placer = std::make_unique<AppPlacer>(*engine);
        hotKeys->registerAll();
        placer->start();

        services().apps->subscribe([this](const AppNotice& notice) {
            if (notice.kind != AppNotice::launched) return;
            services().mainQueue->after(AppPlacer::launchDelay + settleMargin,
                                        [this, pid = notice.app.pid] { settledLaunches_.insert(pid); });
        });
        services().windows->subscribe([this](const WindowNotice& notice) {
            if (notice.kind != WindowNotice::came) return;
            services().mainQueue->after(AppPlacer::createdDelay + settleMargin,
                                        [this, w = notice.window] { settledWindows_.insert(w); });
        });
    }
    void TearDown() override {
        // The program's parts go before the backend they hold keys of.
        placer.reset();
        hotKeys.reset();
        runner.reset();
        engine.reset();
        memory.reset();
        DesktopTest::TearDown();
    }

    // Waits until the placer has had its chance at this client's launch and window.
    bool settled(const Client& c) {
        const WindowId id = idOf(c.window);
        const Pid pid = static_cast<Pid>(c.process.pid());
        return waitFor([&] { return settledLaunches_.contains(pid) && settledWindows_.contains(id); });
    }
    bool settledWindow(xcb_window_t w) {
        const WindowId id = idOf(w);
        return waitFor([&] { return settledWindows_.contains(id); });
    }

    std::optional<Rect> frameOf(xcb_window_t w) { return DesktopTest::frameOf(idOf(w)); }
    bool frameBecomes(xcb_window_t w, const Rect& wanted) {
        return waitFor([&] { return frameOf(w) == wanted; });
    }
    bool managed(xcb_window_t w) {
        return waitFor([&] {
            const auto list = x().clientList();
            return std::find(list.begin(), list.end(), w) != list.end() && x().isShown(w);
        });
    }

    Rect zone(int index) {
        const Rect usable = services().screens->screens().at(0).usable;
        return Geo::zoneFrame(Store::shared().settings.zones.at(static_cast<std::size_t>(index)), usable);
    }

    // Gives the client the focus and snaps it into zone 2 with Ctrl+Alt+2.
    void snapIntoZone2(Client& c) {
        x().activate(c.window);
        ASSERT_TRUE(waitFor([&] {
            auto f = WindowAccess::focused();
            return f && f->id == idOf(c.window);
        }));
        x().chord({Keysym::control, Keysym::alt}, '2');
        ASSERT_TRUE(frameBecomes(c.window, zone(1)));
        EXPECT_EQ(Store::shared().settings.appZones.at(clientClass), 1);
    }

    std::unique_ptr<PlacementMemory> memory;
    std::unique_ptr<WindowEngine> engine;
    std::unique_ptr<ActionRunner> runner;
    std::unique_ptr<HotKeyRegistry> hotKeys;
    std::unique_ptr<AppPlacer> placer;

private:
    std::set<Pid> settledLaunches_;
    std::set<WindowId> settledWindows_;
};

TEST_F(AppPlacerOnDesktop, AClientSnappedByItsHotKeyReopensInThatZoneAndIsMovedOnce) {
    Client& first = open(clientAt(300, 200, 400, 300));
    const auto opened = frameOf(first.window);
    ASSERT_TRUE(settled(first));
    EXPECT_EQ(frameOf(first.window), opened);  // not remembered yet: left alone
    snapIntoZone2(first);
    const Pid gone = static_cast<Pid>(first.process.pid());
    first.process.stop();
    // Gone from the desktop, also from its client list: the next window may get the same id.
    ASSERT_TRUE(waitFor([&] {
        const auto list = x().clientList();
        return !services().apps->app(gone) && std::find(list.begin(), list.end(), first.window) == list.end();
    }));

    Client& second = open(clientAt(300, 200, 400, 300));
    EXPECT_TRUE(frameBecomes(second.window, zone(1)));

    // Moved by the user before the placer's last chance: it stays where the user put it.
    const Box mine{100, 400, 300, 200};
    x().moveResize(second.window, mine);
    ASSERT_TRUE(waitFor([&] { return x().clientBox(second.window) == mine; }));
    const auto byHand = frameOf(second.window);
    ASSERT_TRUE(settled(second));
    EXPECT_EQ(frameOf(second.window), byHand);

    // Placed once per window, not once per window id: the server hands out ids again.
    const xcb_window_t reused = second.window;
    second.process.stop();
    ASSERT_TRUE(waitFor([&] {
        const auto list = x().clientList();
        return std::find(list.begin(), list.end(), reused) == list.end();
    }));
    Client& third = open(clientAt(300, 200, 400, 300));
    EXPECT_TRUE(frameBecomes(third.window, zone(1)));
}

TEST_F(AppPlacerOnDesktop, AProgramNeverSnappedStaysWhereItOpened) {
    Client& remembered = open(clientAt(300, 200, 400, 300));
    snapIntoZone2(remembered);

    Client& eyes = launch({"xeyes", "-geometry", "200x150+500+300"});
    const auto opened = frameOf(eyes.window);
    ASSERT_TRUE(opened);
    // A remembered client started after it: once the placer had its chance at that one, it had
    // it at everything before.
    Client& probe = open(clientAt(600, 500, 300, 200));
    ASSERT_TRUE(settled(probe));
    EXPECT_EQ(frameOf(probe.window), zone(1));
    EXPECT_EQ(frameOf(eyes.window), opened);
}

struct ExtraCase {
    const char* name;
    const char* type;  // _NET_WM_WINDOW_TYPE, empty for none
    bool transient;
    bool moved;
};

void PrintTo(const ExtraCase& c, std::ostream* os) { *os << c.name; }

const ExtraCase extraCases[] = {
    {"SecondNormalWindow", "", false, true},
    {"TransientDialog", "", true, false},
    {"DialogType", "_NET_WM_WINDOW_TYPE_DIALOG", true, false},
    {"UtilityType", "_NET_WM_WINDOW_TYPE_UTILITY", false, false},
    {"NormalTypeTransient", "_NET_WM_WINDOW_TYPE_NORMAL", true, true},
};

class WindowOfTheRememberedClient : public AppPlacerOnDesktop, public ::testing::WithParamInterface<ExtraCase> {};

TEST_P(WindowOfTheRememberedClient, IsPlacedOnlyWhenItIsAStandardWindow) {
    Store::shared().settings.appZones[clientClass] = 1;
    Client& main = open(clientAt(300, 200, 400, 300));
    ASSERT_TRUE(frameBecomes(main.window, zone(1)));

    const Box at{700, 450, 300, 200};
    ExtraWindow extra(x(), static_cast<std::uint32_t>(main.process.pid()), at, GetParam().type,
                      GetParam().transient ? main.window : xcb_window_t(XCB_WINDOW_NONE));
    ASSERT_TRUE(managed(extra.window()));
    const auto opened = frameOf(extra.window());
    ASSERT_TRUE(opened);
    ASSERT_TRUE(settledWindow(extra.window()));
    EXPECT_EQ(frameOf(extra.window()), GetParam().moved ? zone(1) : *opened);
}

INSTANTIATE_TEST_SUITE_P(AppPlacer, WindowOfTheRememberedClient, ::testing::ValuesIn(extraCases),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace mavelorn::desktop
