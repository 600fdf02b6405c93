// SPDX-License-Identifier: MIT
// Global hot keys on a real desktop with two monitors: the factory shortcuts pressed through XTEST
// act on the focused client; a combination another client holds is left out.
#include "hot_keys_fixture.h"

namespace mavelorn::desktop {
namespace {

TEST_F(HotKeysOnDesktop, TheDesktopHasTheTwoMonitors) {
    ASSERT_EQ(services().screens->screens().size(), 2u);
    EXPECT_EQ(screen(0).frame, Rect(0, 0, 1440, 900));
    EXPECT_EQ(screen(1).frame, Rect(1440, 0, 1280, 1024));
}

// One row per action: the chord of its factory shortcut and what it does to the window.
struct FactoryCase {
    const char* name;
    ActionID action;
    std::vector<std::uint32_t> modifiers;
    std::uint32_t key;
};

void PrintTo(const FactoryCase& c, std::ostream* os) { *os << c.name; }

const std::vector<std::uint32_t> ctrlAlt = {Keysym::control, Keysym::alt};
const std::vector<std::uint32_t> ctrlAltSuper = {Keysym::control, Keysym::alt, Keysym::super};

const FactoryCase factoryCases[] = {
    {"Zone1", ActionID::zone1, ctrlAlt, '1'},
    {"Zone2", ActionID::zone2, ctrlAlt, '2'},
    {"Zone3", ActionID::zone3, ctrlAlt, '3'},
    {"Zone4", ActionID::zone4, ctrlAlt, '4'},
    {"Zone5", ActionID::zone5, ctrlAlt, '5'},
    {"Zone6", ActionID::zone6, ctrlAlt, '6'},
    {"Zone7", ActionID::zone7, ctrlAlt, '7'},
    {"Zone8", ActionID::zone8, ctrlAlt, '8'},
    {"Zone9", ActionID::zone9, ctrlAlt, '9'},
    {"LeftHalf", ActionID::leftHalf, ctrlAlt, Keysym::left},
    {"RightHalf", ActionID::rightHalf, ctrlAlt, Keysym::right},
    {"TopHalf", ActionID::topHalf, ctrlAlt, Keysym::up},
    {"BottomHalf", ActionID::bottomHalf, ctrlAlt, Keysym::down},
    {"Maximize", ActionID::maximize, ctrlAlt, returnKey},
    {"Center", ActionID::center, ctrlAlt, 'c'},
    {"Restore", ActionID::restore, ctrlAlt, backSpace},
    {"NextDisplay", ActionID::nextDisplay, ctrlAltSuper, Keysym::right},
    {"PreviousDisplay", ActionID::previousDisplay, ctrlAltSuper, Keysym::left},
    {"ArrangeAll", ActionID::arrangeAll, ctrlAlt, 'a'},
};

class FactoryShortcut : public HotKeysOnDesktop, public ::testing::WithParamInterface<FactoryCase> {};

TEST_P(FactoryShortcut, ActsOnTheFocusedClient) {
    const FactoryCase& row = GetParam();
    hotKeys->registerAll();
    ASSERT_EQ(hotKeys->held(), static_cast<std::size_t>(ActionID::count));
    Client& c = focusedClient();
    const auto opened = frameOf(c);
    ASSERT_TRUE(opened);
    const Rect main = usable(0);

    std::function<bool(const Rect&)> expected;
    if (auto i = row.action.zoneIndex()) {
        const Rect want = zoneOn(Store::shared().settings.zones[static_cast<std::size_t>(*i)], main);
        expected = [want](const Rect& f) { return f == want; };
    } else if (auto z = row.action.fixedZone()) {
        const Rect want = zoneOn(*z, main);
        expected = [want](const Rect& f) { return f == want; };
    } else if (row.action == ActionID::center) {
        expected = [&](const Rect& f) {
            return f.size() == opened->size() && std::abs(f.midX() - main.midX()) <= 1 &&
                   std::abs(f.midY() - main.midY()) <= 1;
        };
    } else if (row.action == ActionID::restore) {
        // Something to undo first.
        x().chord(ctrlAlt, returnKey);
        ASSERT_TRUE(frameBecomes(c, zoneOn(*ActionID(ActionID::maximize).fixedZone(), main)));
        expected = [&](const Rect& f) { return f == *opened; };
    } else if (row.action == ActionID::nextDisplay || row.action == ActionID::previousDisplay) {
        // Two monitors: either way the other one, at the same relative place.
        const Rect right = usable(1);
        const Rect want{right.minX() + std::round((opened->minX() - main.minX()) / main.width * right.width),
                        right.minY() + std::round((opened->minY() - main.minY()) / main.height * right.height),
                        std::round(opened->width / main.width * right.width),
                        std::round(opened->height / main.height * right.height)};
        expected = [want](const Rect& f) { return WindowEngine::approx(f, want, 1); };
    } else {
        ASSERT_EQ(row.action, ActionID::arrangeAll);
        const Rect want = zoneOn(Store::shared().settings.zones[0], main);  // the only window, first zone
        expected = [want](const Rect& f) { return f == want; };
    }

    x().chord(row.modifiers, row.key);
    EXPECT_TRUE(frameBecomes(c, expected)) << "frame now " << testing::PrintToString(frameOf(c));
}

INSTANTIATE_TEST_SUITE_P(HotKeys, FactoryShortcut, ::testing::ValuesIn(factoryCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(HotKeysOnDesktop, LeftHalfThenTheNextMonitorAndBack) {
    hotKeys->registerAll();
    Client& c = focusedClient();
    x().chord(ctrlAlt, Keysym::left);
    ASSERT_TRUE(frameBecomes(c, Rect(0, 25, 720, 875)));
    x().chord(ctrlAltSuper, Keysym::right);
    const Rect right = usable(1);
    EXPECT_TRUE(frameBecomes(c, Rect(right.minX(), right.minY(), right.width / 2, right.height)));
    x().chord(ctrlAltSuper, Keysym::left);
    EXPECT_TRUE(frameBecomes(c, Rect(0, 25, 720, 875)));
}

TEST_F(HotKeysOnDesktop, ACombinationHeldByAnotherClientIsSkippedAndTheOthersWork) {
    // The harness takes Ctrl+Alt+Down first, as another program would.
    const xcb_keycode_t down = x().keycode(Keysym::down);
    const std::uint16_t ctrlAltMask = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
    xcb_generic_error_t* e = xcb_request_check(
        x().raw(),
        xcb_grab_key_checked(x().raw(), 0, x().root(), ctrlAltMask, down, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    ASSERT_EQ(e, nullptr);
    std::free(e);

    hotKeys->registerAll();
    EXPECT_EQ(hotKeys->held(), static_cast<std::size_t>(ActionID::count - 1));
    Client& c = focusedClient();
    const Rect main = usable(0);
    x().chord(ctrlAlt, Keysym::down);  // reaches the harness, not the program
    x().chord(ctrlAlt, Keysym::up);
    EXPECT_TRUE(frameBecomes(c, zoneOn(*ActionID(ActionID::topHalf).fixedZone(), main)));

    // Released by the other program, it is taken at the next registration.
    xcb_ungrab_key(x().raw(), down, x().root(), ctrlAltMask);
    x().sync();
    hotKeys->registerAll();
    EXPECT_EQ(hotKeys->held(), static_cast<std::size_t>(ActionID::count));
    x().chord(ctrlAlt, Keysym::down);
    EXPECT_TRUE(frameBecomes(c, zoneOn(*ActionID(ActionID::bottomHalf).fixedZone(), main)));
}

TEST_F(HotKeysOnDesktop, ABindingWithoutModifiersIsGrabbedAsABareKey) {
    Store::shared().setBinding(Shortcut{63, {}}, ActionID::maximize);  // F5 alone
    hotKeys->registerAll();
    Client& c = focusedClient();
    x().chord({}, Keysym::f5);
    EXPECT_TRUE(frameBecomes(c, zoneOn(*ActionID(ActionID::maximize).fixedZone(), usable(0))));
}

}  // namespace
}  // namespace mavelorn::desktop

int main(int argc, char** argv) {
    return mavelorn::desktop::runDesktopTests(argc, argv, mavelorn::desktop::DesktopOptions::mainAndRight());
}
