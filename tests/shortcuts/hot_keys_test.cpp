// SPDX-License-Identifier: MIT
// Global hot keys on the simulated center: what registerAll registers, and presses running actions.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>

#include "model/current_layout.h"
#include "model/presets.h"
#include "model/store.h"
#include "placement/layout_switch.h"
#include "shortcuts/hot_keys.h"
#include "shortcuts/key_names.h"
#include "support/sim_fixture.h"

namespace mavelorn {
namespace {

constexpr Pid editor = 10;
const Rect start{100, 125, 800, 600};
const Rect rightHalf{720, 25, 720, 875};

// The "Quarters" layout filled up with five more enabled zones, so that every action has a hot key.
class HotKeysTest : public test::SimTest {
protected:
    HotKeysTest() {
        HotKeys::reset();
        addPrimaryScreen();
        addApp(editor, "org.sample.editor");
        settings().zones = Presets::all()[3].zones;
        for (Zone& z : settings().zones) z.enabled = true;
    }
    ~HotKeysTest() override { HotKeys::reset(); }

    sim::SimHotKeyCenter& center() { return desktop->hotKeys; }
    std::set<std::uint32_t> registeredIds() {
        std::set<std::uint32_t> ids;
        for (const auto& k : center().registrations()) ids.insert(k.id.id);
        return ids;
    }
    // The zone actions and the extend actions of these zones (index 0 to 8) are missing.
    static std::set<std::uint32_t> allIdsButZones(std::set<std::uint32_t> zones, std::set<std::uint32_t> others = {}) {
        std::set<std::uint32_t> missing = others;
        for (std::uint32_t z : zones) {
            missing.insert(z);
            missing.insert(static_cast<std::uint32_t>(ActionID::extendActions()[z].position()));
        }
        return allIdsBut(missing);
    }
    static std::set<std::uint32_t> allIdsBut(std::set<std::uint32_t> missing) {
        std::set<std::uint32_t> ids;
        for (std::uint32_t i = 0; i < ActionID::count; ++i)
            if (!missing.contains(i)) ids.insert(i);
        return ids;
    }
    void press(const Binding& b) {
        center().press(static_cast<std::uint32_t>(b.keyCode), static_cast<std::uint32_t>(b.mods));
    }
};

TEST_F(HotKeysTest, AFreshRecordRegistersTheFixedActionsAndTheFiveZonesOfItsLayout) {
    settings() = AppSettings();
    HotKeys::registerAll();
    EXPECT_EQ(registeredIds(), allIdsButZones({5, 6, 7, 8}));
}

TEST_F(HotKeysTest, FactoryShortcutsRegisterEveryActionUnderItsPosition) {
    HotKeys::registerAll();
    ASSERT_EQ(center().registrations().size(), static_cast<std::size_t>(ActionID::count));
    for (ActionID a : ActionID::allCases()) {
        auto k = center().registrationFor(static_cast<std::uint32_t>(a.position()));
        ASSERT_TRUE(k) << a.rawValue();
        EXPECT_EQ(k->id.signature, 1196906308u) << a.rawValue();
        EXPECT_EQ(k->keyCode, a.defaultBinding().keyCode) << a.rawValue();
        EXPECT_EQ(k->modifiers, a.defaultBinding().mods) << a.rawValue();
    }
    EXPECT_EQ(center().registrationFor(10), (sim::SimHotKey{124, 6144, {1196906308, 10}}));
    EXPECT_EQ(center().registrationFor(16), (sim::SimHotKey{124, 6400, {1196906308, 16}}));
    EXPECT_TRUE(HotKeys::installed);
    EXPECT_EQ(HotKeys::handlerRef, &center());
    EXPECT_EQ(HotKeys::refs.size(), static_cast<std::size_t>(ActionID::count));
}

TEST_F(HotKeysTest, RegisteringAgainInstallsOnceAndReplacesTheRegistrations) {
    HotKeys::registerAll();
    const auto first = center().registrations();
    HotKeys::registerAll();
    EXPECT_EQ(center().installCalls, 1);
    EXPECT_EQ(center().registrations(), first);
    EXPECT_EQ(center().unregisterCalls, ActionID::count);
    EXPECT_EQ(center().unknownUnregisters, 0);
    EXPECT_EQ(HotKeys::refs.size(), first.size());
}

TEST_F(HotKeysTest, ADisabledZoneGetsNoHotKeyUntilItIsEnabled) {
    settings().zones[3].enabled = false;
    HotKeys::registerAll();
    EXPECT_EQ(registeredIds(), allIdsButZones({3}));
    auto& w = openFocusedWindow(editor, start);
    press(ActionID(ActionID::zone4).defaultBinding());
    EXPECT_EQ(w.frame, start);

    settings().zones[3].enabled = true;
    HotKeys::registerAll();
    EXPECT_EQ(registeredIds(), allIdsBut({}));
    press(ActionID(ActionID::zone4).defaultBinding());
    EXPECT_EQ(w.frame, (Rect{720, 463, 720, 437}));  // the bottom right quarter
}

TEST_F(HotKeysTest, ShortZoneListAndMissingBindingsRegisterNothingForThoseActions) {
    settings().zones.resize(7);  // not written by the program, but it must not reach past the end
    store().setBinding(std::nullopt, ActionID::center);
    HotKeys::registerAll();
    EXPECT_EQ(registeredIds(), allIdsButZones({7, 8}, {14}));
}

TEST_F(HotKeysTest, APressRunsTheActionOfItsIdentifier) {
    HotKeys::registerAll();
    auto& w = openFocusedWindow(editor, start);
    press(ActionID(ActionID::rightHalf).defaultBinding());
    EXPECT_EQ(w.frame, rightHalf);

    // Only the number counts, whatever the signature.
    w.frame = start;
    center().deliver({0, 10});
    EXPECT_EQ(w.frame, rightHalf);

    w.frame = start;
    world().writes.clear();
    // Past the actions, and a layout shortcut that is not there.
    const auto past = static_cast<std::uint32_t>(ActionID::count);
    for (std::uint32_t id : {past, past + 1, 999u, 1000u, std::numeric_limits<std::uint32_t>::max()})
        center().deliver({HotKeys::signature, id});
    EXPECT_EQ(w.frame, start);
    EXPECT_TRUE(world().writes.empty());
    EXPECT_EQ(beeps(), 0);
}

TEST_F(HotKeysTest, WhilePausedPressesRunNothingAndWorkAgainAfterwards) {
    HotKeys::registerAll();
    auto& w = openFocusedWindow(editor, start);
    Runtime::paused = true;
    press(ActionID(ActionID::rightHalf).defaultBinding());
    EXPECT_EQ(w.frame, start);
    EXPECT_EQ(center().registrations().size(), static_cast<std::size_t>(ActionID::count));

    Runtime::paused = false;
    press(ActionID(ActionID::rightHalf).defaultBinding());
    EXPECT_EQ(w.frame, rightHalf);
    EXPECT_EQ(center().registerCalls, ActionID::count);  // no new registration was needed
}

TEST_F(HotKeysTest, ATakenCombinationIsSkippedNamedOnceOnStandardErrorAndTheOthersWork) {
    center().taken.insert({123, 6144});  // Ctrl+Alt+Left held by another program
    testing::internal::CaptureStderr();
    HotKeys::registerAll();
    HotKeys::registerAll();  // still taken: not named again
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "mavelorn: " + KeyNames::describe(ActionID(ActionID::leftHalf).defaultBinding()) +
                        " (Left half) is taken by another program; that shortcut does nothing\n");
    EXPECT_EQ(registeredIds(), allIdsBut({9}));
    EXPECT_EQ(HotKeys::refs.size(), static_cast<std::size_t>(ActionID::count - 1));
    EXPECT_EQ(HotKeys::refused, std::vector<ActionID>{ActionID::leftHalf});
    EXPECT_TRUE(HotKeys::isTaken(ActionID::leftHalf));
    EXPECT_FALSE(HotKeys::isTaken(ActionID::rightHalf));
    auto& w = openFocusedWindow(editor, start);
    press(ActionID(ActionID::rightHalf).defaultBinding());
    EXPECT_EQ(w.frame, rightHalf);

    // Let go by the other program, it is registered at the next registration and no longer marked.
    center().taken.clear();
    HotKeys::registerAll();
    EXPECT_TRUE(HotKeys::refused.empty());
    EXPECT_EQ(registeredIds(), allIdsBut({}));
}

TEST_F(HotKeysTest, AFailedHandlerInstallIsNotRetriedAndTheKeysAreRegisteredAllTheSame) {
    center().failInstall = true;
    HotKeys::registerAll();
    HotKeys::registerAll();
    EXPECT_EQ(center().installCalls, 1);
    EXPECT_TRUE(HotKeys::installed);
    EXPECT_EQ(HotKeys::handlerRef, nullptr);
    EXPECT_EQ(center().registrations().size(), static_cast<std::size_t>(ActionID::count));
}

TEST_F(HotKeysTest, AChangedBindingTakesEffectAtTheNextRegistration) {
    HotKeys::registerAll();
    auto& w = openFocusedWindow(editor, start);
    const Binding mine{4, CarbonMod::control | CarbonMod::shift};  // Ctrl+Shift+H
    store().setBinding(mine, ActionID::rightHalf);
    press(mine);
    EXPECT_EQ(w.frame, start);  // not yet registered

    HotKeys::registerAll();
    press(ActionID(ActionID::rightHalf).defaultBinding());
    EXPECT_EQ(w.frame, start);  // the old combination is free again
    press(mine);
    EXPECT_EQ(w.frame, rightHalf);
}

TEST_F(HotKeysTest, ABindingWithoutModifiersIsRegisteredAsABareKey) {
    store().setBinding(Binding{96, 0}, ActionID::maximize);  // F5 alone, as a hand-edited record may hold
    HotKeys::registerAll();
    EXPECT_EQ(center().registrationFor(13), (sim::SimHotKey{96, 0, {HotKeys::signature, 13}}));
    auto& w = openFocusedWindow(editor, start);
    press(Binding{96, 0});
    EXPECT_EQ(w.frame, (Rect{0, 25, 1440, 875}));
}

struct UnregistrableCase {
    const char* name;
    Binding binding;
    bool registered;
};

void PrintTo(const UnregistrableCase& c, std::ostream* os) { *os << c.name; }

constexpr std::int64_t u32max = std::numeric_limits<std::uint32_t>::max();

const UnregistrableCase unregistrableCases[] = {
    {"NegativeKeyCode", {-1, 6144}, false},
    {"KeyCodeBeyond32Bits", {u32max + 1, 6144}, false},
    {"NegativeMask", {0, -6144}, false},
    {"MaskBeyond32Bits", {0, (std::int64_t{1} << 32) | 6144}, false},
    {"LargestKeyCodeIsPassedOn", {u32max, 6144}, true},
    {"LargestMaskIsPassedOn", {0, u32max}, true},
};

class Unregistrable : public HotKeysTest, public ::testing::WithParamInterface<UnregistrableCase> {};

TEST_P(Unregistrable, SkipsOnlyThatAction) {
    store().setBinding(GetParam().binding, ActionID::arrangeAll);
    HotKeys::registerAll();
    EXPECT_EQ(registeredIds(), GetParam().registered ? allIdsBut({}) : allIdsBut({18}));
    if (GetParam().registered) {
        auto k = center().registrationFor(18);
        ASSERT_TRUE(k);
        EXPECT_EQ(k->keyCode, static_cast<std::uint32_t>(GetParam().binding.keyCode));
        EXPECT_EQ(k->modifiers, static_cast<std::uint32_t>(GetParam().binding.mods));
    }
}

INSTANTIATE_TEST_SUITE_P(HotKeys, Unregistrable, ::testing::ValuesIn(unregistrableCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(HotKeysTest, ALayoutShortcutMakesItsLayoutCurrentOnTheFocusedWindowsMonitorAndShowsIt) {
    const Screen right = desktop->screens.add({1440, 0, 1280, 900}, {1440, 0, 1280, 900}, "RIGHT");
    store().layouts.layoutShortcuts = {{{false, "Halves"}, {4, 6656}}, {{true, "Gone"}, {5, 6656}}};
    HotKeys::registerAll();
    EXPECT_EQ(center().registrationFor(LayoutSwitch::shortcutIdBase),
              (sim::SimHotKey{4, 6656, {HotKeys::signature, 1000}}));
    ASSERT_TRUE(center().registrationFor(LayoutSwitch::shortcutIdBase + 1));

    const auto primaryZones = settings().zones;
    openFocusedWindow(editor, {1600, 100, 400, 300});
    press({4, 6656});
    EXPECT_EQ(CurrentLayout::zones(right), Presets::all()[1].zones);
    EXPECT_EQ(settings().zones, primaryZones) << "the primary keeps its layout";
    ASSERT_TRUE(desktop->overlay.visible());
    EXPECT_EQ(desktop->overlay.screen(), right);
    EXPECT_EQ(desktop->overlay.items().size(), 2u);
    desktop->advance(LayoutSwitch::flashSeconds - 0.1);
    EXPECT_TRUE(desktop->overlay.visible());
    desktop->advance(0.1);
    EXPECT_FALSE(desktop->overlay.visible());

    // A saved layout that is no longer there does nothing.
    const auto shows = desktop->overlay.shows();
    press({5, 6656});
    EXPECT_EQ(desktop->overlay.shows(), shows);
    Runtime::paused = true;
    press({4, 6656});
    EXPECT_EQ(desktop->overlay.shows(), shows);
}

}  // namespace
}  // namespace mavelorn
