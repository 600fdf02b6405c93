// SPDX-License-Identifier: MIT
// The desktop outlives every test; the backend, the store and the clients do not.
#include "support/desktop_test.h"

#include <sys/stat.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "base/log.h"
#include "model/store.h"

namespace mavelorn::desktop {

namespace {
VirtualDesktop* current = nullptr;
int testNumber = 0;
}  // namespace

VirtualDesktop& currentDesktop() { return *current; }

int runDesktopTests(int argc, char** argv, const DesktopOptions& options) {
    ::testing::InitGoogleTest(&argc, argv);
    std::string error;
    auto d = VirtualDesktop::start(options, &error);
    if (!d) {
        std::fprintf(stderr, "could not start the test desktop: %s\n", error.c_str());
        return 1;
    }
    for (const auto& [k, v] : d->env()) ::setenv(k.c_str(), v.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    current = d.get();
    // What the X11 backend tells of frames not taken shows beside a failure on a loaded machine.
    log::setSink({[](log::Category c) { return c == log::Category::x11; },
                  [](log::Category, std::string_view text) {
                      std::fprintf(stderr, "x11: %.*s\n", static_cast<int>(text.size()), text.data());
                  }});
    int rc = 1;
    {
        QApplication app(argc, argv);
        rc = RUN_ALL_TESTS();
    }
    current = nullptr;
    return rc;
}

void DesktopTest::programCaughtUp() {
    bool done = false;
    parts().conn->post([&] {
        parts().conn->sync(1.0);
        parts().conn->post([&] { done = true; });
    });
    ASSERT_TRUE(waitFor([&] { return done; }));
}

void DesktopTest::SetUp() {
    // Settings and the autostart entry of each test live in a folder of its own.
    configHome_ = desktop().folder() + "/config-" + std::to_string(++testNumber);
    ::mkdir(configHome_.c_str(), 0700);
    ::setenv("XDG_CONFIG_HOME", configHome_.c_str(), 1);
    Store::resetShared();
    Runtime::paused = false;
    std::string error;
    backend_ = x11::X11Backend::install(&error);
    ASSERT_TRUE(backend_) << error;
}

void DesktopTest::TearDown() {
    // Nothing stays held for the next test, whatever this one left.
    for (std::uint32_t k : {Keysym::shift, Keysym::control, Keysym::alt, Keysym::super}) x().keyUp(k);
    x().button(1, false);
    std::vector<xcb_window_t> windows;
    for (const auto& c : clients_) windows.push_back(c->window);
    clients_.clear();
    // The windows are gone before the next test looks at the desktop.
    EXPECT_TRUE(waitFor([&] {
        for (xcb_window_t w : x().clientList())
            if (std::find(windows.begin(), windows.end(), w) != windows.end()) return false;
        return true;
    })) << "a client's window outlived its process";
    backend_.reset();
    Store::resetShared();
    Runtime::paused = false;
}

Client& DesktopTest::open(const TestClientOptions& options) {
    auto c = desktop().openTestClient(options);
    if (!c) {
        ADD_FAILURE() << "the test client did not open\n" << desktop().logs();
        static Client none;
        return none;
    }
    clients_.push_back(std::make_unique<Client>(std::move(*c)));
    return *clients_.back();
}

Client& DesktopTest::launch(const std::vector<std::string>& argv) {
    auto c = desktop().launch(argv);
    if (!c) {
        ADD_FAILURE() << argv[0] << " did not open a window\n" << desktop().logs();
        static Client none;
        return none;
    }
    clients_.push_back(std::make_unique<Client>(std::move(*c)));
    return *clients_.back();
}

Client& DesktopTest::focusedClient(const Box& at) {
    Client& c = open(clientAt(at.x, at.y, at.w, at.h));
    x().activate(c.window);
    EXPECT_TRUE(waitFor([&] { return services().windows->focused() == idOf(c.window); }))
        << "the client did not get the focus";
    return c;
}

bool DesktopTest::startMove(xcb_window_t window, int px, int py, double timeout) {
    const auto start = x().outerBox(window);
    if (!start) return false;
    x().pointerTo(px, py);
    x().button(1, true);
    const auto now = [] { return std::chrono::steady_clock::now(); };
    const auto deadline = now() + std::chrono::duration<double>(timeout);
    auto pressed = now();
    for (int nudge = 1; now() < deadline; ++nudge) {
        x().pointerTo(px + nudge, py);
        if (waitFor([&] { return x().outerBox(window) != start; }, 0.1)) return true;
        // Some window managers start no move on a press that came right after the pointer
        // arrived: the button goes up and down again, long after a double click's time.
        if (now() - pressed > std::chrono::seconds(1)) {
            x().button(1, false);
            x().button(1, true);
            pressed = now();
        }
    }
    return false;
}

}  // namespace mavelorn::desktop

namespace mavelorn {
void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
}  // namespace mavelorn
