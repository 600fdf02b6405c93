// SPDX-License-Identifier: MIT
// Started at login before the window manager and the panel: the program waits untrusted and
// without a tray, then works and shows its icon once they are there.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "support/desktop_test.h"
#include "support/program.h"
#include "support/tray_icons.h"

#ifndef MAVELORN_DESKTOP_CONFIG_DIR
#error "MAVELORN_DESKTOP_CONFIG_DIR must name the test desktop's configuration"
#endif

namespace mavelorn::desktop {
namespace {

class BeforeTheDesktop : public DesktopTest {
protected:
    void TearDown() override {
        if (app) app->stop();
        if (panel) panel->stop();
        DesktopTest::TearDown();
        if (wm) wm->stop();
    }
    std::optional<Process> run(const std::vector<std::string>& argv, const std::string& log) {
        Process::Options o;
        o.env = desktop().env();
        o.logFile = desktop().folder() + "/" + log;
        return Process::start(argv, o);
    }
    // Mapped windows of the program straight under the root: what it shows while nothing manages them.
    bool showsUnmanaged(const std::string& wmClass) {
        xcb_connection_t* c = x().raw();
        auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, x().root()), nullptr);
        if (!tree) return false;
        bool found = false;
        const xcb_window_t* kids = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
            auto* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, kids[i]), nullptr);
            found = a && a->map_state == XCB_MAP_STATE_VIEWABLE && x().wmClass(kids[i]) == wmClass;
            std::free(a);
        }
        std::free(tree);
        return found;
    }

    std::optional<Process> app, wm, panel;
};

TEST_F(BeforeTheDesktop, WorksAndShowsItsIconOnceTheWindowManagerAndTrayAppear) {
    static int runs = 0;
    Program program(desktop(), desktop().folder() + "/app-" + std::to_string(++runs));
    app = program.start();
    ASSERT_TRUE(app);
    // A first run ends its launch with the welcome, shown here without a window manager.
    ASSERT_TRUE(waitFor([&] { return showsUnmanaged("Mavelorn"); }, 15)) << program.log();
    EXPECT_TRUE(trayIcons(x(), "Mavelorn").empty());

    wm = run({"openbox", "--sm-disable", "--config-file", MAVELORN_DESKTOP_CONFIG_DIR "/openbox-rc.xml"}, "wm.log");
    ASSERT_TRUE(wm);
    ASSERT_TRUE(waitFor([&] { return x().wmRunning(); }, 15));
    // The window manager takes the welcome in; Return answers it.
    ASSERT_TRUE(waitFor([&] {
        for (xcb_window_t w : x().clientList())
            if (x().wmClass(w) == "Mavelorn") {
                x().activate(w);
                return x().activeWindow() == w;
            }
        return false;
    }));
    x().tapKeycode(x().keycode(0xff0d));

    panel = run({"tint2", "-c", MAVELORN_DESKTOP_CONFIG_DIR "/tint2rc"}, "tint2.log");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(waitFor([&] { return trayIcons(x(), "Mavelorn").size() == 1; }, 15)) << program.log();

    Client& c = open(clientAt(300, 200, 500, 300));
    x().activate(c.window);
    ASSERT_TRUE(waitFor([&] { return x().activeWindow() == c.window; }));
    x().chord({Keysym::control, Keysym::alt}, Keysym::right);
    const auto usable = x().workArea();
    ASSERT_EQ(usable.size() >= 4 ? usable[1] : 0u, 25u);  // the panel's strip is left out
    EXPECT_TRUE(waitFor([&] {
        return x().outerBox(c.window) == Box{512, 25, 512, 743};
    })) << "at "
        << x().outerBox(c.window).value_or(Box{}) << "\n"
        << program.log();
    EXPECT_TRUE(app->running());
}

}  // namespace
}  // namespace mavelorn::desktop

int main(int argc, char** argv) {
    return mavelorn::desktop::runDesktopTests(argc, argv, mavelorn::desktop::DesktopOptions::bare());
}
