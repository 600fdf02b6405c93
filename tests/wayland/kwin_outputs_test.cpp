// SPDX-License-Identifier: MIT
// The program in a KWin session with two outputs side by side: display moves, hot keys on the
// second output, and a drag whose overlay covers the output under the pointer.
#include <gtest/gtest.h>

#include "support/kwin_program.h"

namespace mavelorn::wayland {

namespace {

const Rect second{KWinSession::width, 0, KWinSession::width, KWinSession::height};
const Frame secondLeftHalf{KWinSession::width, 0, KWinSession::width / 2, KWinSession::height};

class KWinOutputsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        program_ = new Program(nlohmann::json{{"dragTrigger", "always"}});
        ASSERT_TRUE(program_->start()) << program_->log();
        wayland_ = new std::optional<desktop::Process>(session->openWaylandWindow("native window", "mavelorn-outputs"));
        x11_ = new std::optional<desktop::Process>(session->openX11Window("xwayland window", "MavelornOutputs"));
        ASSERT_TRUE(*wayland_ && *x11_);
    }
    static void TearDownTestSuite() {
        delete wayland_;
        delete x11_;
        program_->stop();
        delete program_;
    }
    static Program* program_;
    static std::optional<desktop::Process>* wayland_;
    static std::optional<desktop::Process>* x11_;
};
Program* KWinOutputsTest::program_ = nullptr;
std::optional<desktop::Process>* KWinOutputsTest::wayland_ = nullptr;
std::optional<desktop::Process>* KWinOutputsTest::x11_ = nullptr;

}  // namespace

TEST_F(KWinOutputsTest, DisplayMovesKeepTheRelativePlace) {
    for (const char* title : {"native window", "xwayland window"}) {
        SCOPED_TRACE(title);
        ASSERT_TRUE(session->activate(title));
        session->input().chord(with(ctrlAlt, Key::left));
        ASSERT_TRUE(session->waitForFrame(title, {0, 0, 720, 900}));
        session->input().chord(with(with(ctrlAlt, Key::super), Key::right));
        EXPECT_TRUE(session->waitForFrame(title, secondLeftHalf)) << session->windowTitled(title)->frame;
        // On the second output the zones are that output's.
        session->input().chord(with(ctrlAlt, Key::right));
        EXPECT_TRUE(session->waitForFrame(title, {1440 + 720, 0, 720, 900})) << session->windowTitled(title)->frame;
        session->input().chord(with(ctrlAlt, Key::digit1 + 1));
        EXPECT_TRUE(session->waitForFrame(title, zoneFrame(1, second))) << session->windowTitled(title)->frame;
        session->input().chord(with(with(ctrlAlt, Key::super), Key::left));
        EXPECT_TRUE(session->waitForFrame(title, zoneFrame(1))) << session->windowTitled(title)->frame;
    }
}

TEST_F(KWinOutputsTest, TheOverlayCoversTheOutputUnderThePointer) {
    const Frame zone = zoneFrame(4, second);
    for (const char* title : {"native window", "xwayland window"}) {
        SCOPED_TRACE(title);
        // Seen on KWin 6.3 alone: a title-bar press on this Xwayland window after the hot keys
        // placed it starts no move (KWin reports none), while a fresh Xwayland window, or one a
        // script placed, moves. Not explained yet.
        if (std::string(title) == "xwayland window" && session->kwinVersion().rfind("6.3.", 0) == 0)
            GTEST_SKIP() << "KWin 6.3 starts no title-bar move of an Xwayland window placed by the hot keys";
        ASSERT_TRUE(session->activate(title));
        session->dragTitleBar(title, zone.x + zone.w / 2.0, zone.y + zone.h / 2.0, true);
        EXPECT_TRUE(session->waitFor([] {
            const auto o = session->windowTitled("Mavelorn overlay");
            return o && o->keepAbove && o->frame == Frame{1440, 0, 1440, 900};
        })) << (session->windowTitled("Mavelorn overlay") ? "misplaced" : "no overlay");
        session->input().button(false);
        EXPECT_TRUE(session->waitForFrame(title, zone)) << session->windowTitled(title)->frame;
    }
}

TEST_F(KWinOutputsTest, EachOutputKeepsTheLayoutChosenOnIt) {
    const char* title = "native window";
    ASSERT_TRUE(session->activate(title));
    // The left half of whichever output the window is on, then the second output's.
    const Frame firstLeftHalf{0, 0, 720, 900};
    session->input().chord(with(ctrlAlt, Key::left));
    ASSERT_TRUE(session->waitFor([&] {
        const auto w = session->windowTitled(title);
        return w && (w->frame == firstLeftHalf || w->frame == secondLeftHalf);
    }));
    if (session->windowTitled(title)->frame == firstLeftHalf) {
        session->input().chord(with(with(ctrlAlt, Key::super), Key::right));
        ASSERT_TRUE(session->waitForFrame(title, secondLeftHalf));
    }
    // Chosen with the focused window on the second output, the layout is that output's alone.
    ASSERT_EQ(program_->command({"layout", "Halves"}), 0) << program_->log();
    // Its zones flash on that output, and the keys right after still reach the window.
    session->input().chord(with(ctrlAlt, Key::digit1 + 1));
    EXPECT_TRUE(session->waitForFrame(title, {1440 + 720, 0, 720, 900})) << session->windowTitled(title)->frame;
    session->input().chord(with(with(ctrlAlt, Key::super), Key::left));
    ASSERT_TRUE(session->waitForFrame(title, {720, 0, 720, 900})) << session->windowTitled(title)->frame;
    session->input().chord(with(ctrlAlt, Key::digit1 + 1));
    EXPECT_TRUE(session->waitForFrame(title, zoneFrame(1))) << session->windowTitled(title)->frame;
}

}  // namespace mavelorn::wayland

int main(int argc, char** argv) { return mavelorn::wayland::runKWinTests(argc, argv, 2); }
