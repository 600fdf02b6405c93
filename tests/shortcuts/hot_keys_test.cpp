// SPDX-License-Identifier: MIT
// Global hot keys on the simulated desktop: what registerAll holds, and presses running actions.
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
#include "support/placement_fixture.h"

namespace mavelorn {
namespace {

constexpr Pid editor = 10;
const Rect start{100, 125, 800, 600};
const Rect rightHalf{720, 25, 720, 875};

// The "Quarters" layout filled up with five more enabled zones, so that every action has a hot key.
class HotKeysTest : public test::PlacementTest {
protected:
    HotKeysTest() {
        addPrimaryScreen();
        addApp(editor, "org.sample.editor");
        settings().zones = Presets::all()[3].zones;
        for (Zone& z : settings().zones) z.enabled = true;
    }

    sim::SimHotKeys& keys() { return desktop->hotKeys; }
    std::set<std::uint32_t> registeredIds() {
        std::set<std::uint32_t> ids;
        for (const auto& h : keys().holds()) ids.insert(h.id);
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
    void press(const Shortcut& s) { keys().press(s); }
    static Shortcut factory(ActionID a) { return a.factoryShortcut(); }

    HotKeyRegistry hotKeys{runner};
};

constexpr Modifiers ctrlAlt = Modifier::ctrl | Modifier::alt;
constexpr KeyCode keyLeft = 105, keyRight = 106, keyH = 35, keyG = 34, keyF5 = 63;

TEST_F(HotKeysTest, AFreshRecordRegistersTheFixedActionsAndTheFiveZonesOfItsLayout) {
    settings() = AppSettings();
    hotKeys.registerAll();
    EXPECT_EQ(registeredIds(), allIdsButZones({5, 6, 7, 8}));
}

TEST_F(HotKeysTest, FactoryShortcutsRegisterEveryActionUnderItsPosition) {
    hotKeys.registerAll();
    ASSERT_EQ(keys().holds().size(), static_cast<std::size_t>(ActionID::count));
    for (ActionID a : ActionID::allCases())
        EXPECT_EQ(keys().heldFor(static_cast<std::uint32_t>(a.position())), a.factoryShortcut()) << a.rawValue();
    EXPECT_EQ(keys().heldFor(10), (Shortcut{keyRight, ctrlAlt}));
    EXPECT_EQ(keys().heldFor(16), (Shortcut{keyRight, ctrlAlt | Modifier::super}));
    EXPECT_EQ(hotKeys.held(), static_cast<std::size_t>(ActionID::count));
}

TEST_F(HotKeysTest, RegisteringAgainReplacesTheHoldsAndTheRegistryLetsGoWhenItGoes) {
    hotKeys.registerAll();
    const std::size_t first = keys().holds().size();
    hotKeys.registerAll();
    EXPECT_EQ(keys().holds().size(), first);
    EXPECT_EQ(keys().releaseCalls, ActionID::count);
    EXPECT_EQ(keys().unknownReleases, 0);
    {
        HotKeyRegistry other(runner);
        other.registerAll();  // each of its holds is refused: this program holds them already
        EXPECT_EQ(other.held(), 0u);
    }
    EXPECT_EQ(keys().holds().size(), first);
    hotKeys.releaseAll();
    EXPECT_TRUE(keys().holds().empty());
}

TEST_F(HotKeysTest, ADisabledZoneGetsNoHotKeyUntilItIsEnabled) {
    settings().zones[3].enabled = false;
    hotKeys.registerAll();
    EXPECT_EQ(registeredIds(), allIdsButZones({3}));
    auto& w = openFocusedWindow(editor, start);
    press(factory(ActionID::zone4));
    EXPECT_EQ(w.frame, start);

    settings().zones[3].enabled = true;
    hotKeys.registerAll();
    EXPECT_EQ(registeredIds(), allIdsBut({}));
    press(factory(ActionID::zone4));
    EXPECT_EQ(w.frame, (Rect{720, 463, 720, 437}));  // the bottom right quarter
}

TEST_F(HotKeysTest, ShortZoneListAndMissingBindingsRegisterNothingForThoseActions) {
    settings().zones.resize(7);  // not written by the program, but it must not reach past the end
    store().setBinding(std::nullopt, ActionID::center);
    hotKeys.registerAll();
    EXPECT_EQ(registeredIds(), allIdsButZones({7, 8}, {14}));
}

TEST_F(HotKeysTest, APressRunsTheActionOfItsIdentifier) {
    hotKeys.registerAll();
    auto& w = openFocusedWindow(editor, start);
    press(factory(ActionID::rightHalf));
    EXPECT_EQ(w.frame, rightHalf);

    moveByHand(w, start);
    const int requests = frameRequests();
    // Past the actions, and a layout shortcut that is not there.
    const auto past = static_cast<std::uint32_t>(ActionID::count);
    for (std::uint32_t id : {past, past + 1, 999u, 1000u, std::numeric_limits<std::uint32_t>::max()})
        hotKeys.handle(id);
    EXPECT_EQ(w.frame, start);
    EXPECT_EQ(frameRequests(), requests);
    EXPECT_EQ(beeps(), 0);
}

TEST_F(HotKeysTest, WhilePausedPressesRunNothingAndWorkAgainAfterwards) {
    hotKeys.registerAll();
    auto& w = openFocusedWindow(editor, start);
    Runtime::paused = true;
    press(factory(ActionID::rightHalf));
    EXPECT_EQ(w.frame, start);
    EXPECT_EQ(keys().holds().size(), static_cast<std::size_t>(ActionID::count));

    Runtime::paused = false;
    press(factory(ActionID::rightHalf));
    EXPECT_EQ(w.frame, rightHalf);
    EXPECT_EQ(keys().holdCalls, ActionID::count);  // no new hold was needed
}

TEST_F(HotKeysTest, ATakenCombinationIsSkippedNamedOnceOnStandardErrorAndTheOthersWork) {
    keys().taken.push_back({keyLeft, ctrlAlt});  // Ctrl+Alt+Left held by another program
    testing::internal::CaptureStderr();
    hotKeys.registerAll();
    hotKeys.registerAll();  // still taken: not named again
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "mavelorn: " + KeyNames::describe(factory(ActionID::leftHalf)) +
                        " (Left half) is taken by another program; that shortcut does nothing\n");
    EXPECT_EQ(registeredIds(), allIdsBut({9}));
    EXPECT_EQ(hotKeys.held(), static_cast<std::size_t>(ActionID::count - 1));
    EXPECT_EQ(hotKeys.refused(), std::vector<ActionID>{ActionID::leftHalf});
    EXPECT_TRUE(hotKeys.isTaken(ActionID::leftHalf));
    EXPECT_FALSE(hotKeys.isTaken(ActionID::rightHalf));
    auto& w = openFocusedWindow(editor, start);
    press(factory(ActionID::rightHalf));
    EXPECT_EQ(w.frame, rightHalf);

    // Let go by the other program, it is registered at the next registration and no longer marked.
    keys().taken.clear();
    hotKeys.registerAll();
    EXPECT_TRUE(hotKeys.refused().empty());
    EXPECT_EQ(registeredIds(), allIdsBut({}));
}

TEST_F(HotKeysTest, AKeyTheKeyboardLacksCountsAsRefused) {
    keys().missingKeys = {keyLeft};
    hotKeys.registerAll();
    EXPECT_EQ(hotKeys.refused(), (std::vector<ActionID>{ActionID::leftHalf, ActionID::previousDisplay}));
}

TEST_F(HotKeysTest, AChangedBindingTakesEffectAtTheNextRegistration) {
    hotKeys.registerAll();
    auto& w = openFocusedWindow(editor, start);
    const Shortcut mine{keyH, Modifier::ctrl | Modifier::shift};
    store().setBinding(mine, ActionID::rightHalf);
    press(mine);
    EXPECT_EQ(w.frame, start);  // not yet registered

    hotKeys.registerAll();
    press(factory(ActionID::rightHalf));
    EXPECT_EQ(w.frame, start);  // the old combination is free again
    press(mine);
    EXPECT_EQ(w.frame, rightHalf);
}

TEST_F(HotKeysTest, ABindingWithoutModifiersIsRegisteredAsABareKey) {
    store().setBinding(Shortcut{keyF5, {}}, ActionID::maximize);  // F5 alone, as a hand-edited record may hold
    hotKeys.registerAll();
    EXPECT_EQ(keys().heldFor(13), (Shortcut{keyF5, {}}));
    auto& w = openFocusedWindow(editor, start);
    press(Shortcut{keyF5, {}});
    EXPECT_EQ(w.frame, (Rect{0, 25, 1440, 875}));
}

TEST_F(HotKeysTest, ALayoutShortcutMakesItsLayoutCurrentOnTheFocusedWindowsMonitorAndShowsIt) {
    const Screen right = world().addScreen({1440, 0, 1280, 900}, Rect{1440, 0, 1280, 900}, "RIGHT");
    const Shortcut halves{keyH, ctrlAlt | Modifier::shift}, gone{keyG, ctrlAlt | Modifier::shift};
    store().layouts.layoutShortcuts = {{{false, "Halves"}, halves}, {{true, "Gone"}, gone}};
    int refreshed = 0;
    hotKeys.afterLayoutShortcut = [&] { ++refreshed; };
    hotKeys.registerAll();
    EXPECT_EQ(keys().heldFor(LayoutSwitch::shortcutIdBase), halves);
    ASSERT_TRUE(keys().heldFor(LayoutSwitch::shortcutIdBase + 1));

    const auto primaryZones = settings().zones;
    openFocusedWindow(editor, {1600, 100, 400, 300});
    press(halves);
    EXPECT_EQ(refreshed, 1);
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
    press(gone);
    EXPECT_EQ(desktop->overlay.shows(), shows);
    EXPECT_EQ(refreshed, 1);
    Runtime::paused = true;
    press(halves);
    EXPECT_EQ(desktop->overlay.shows(), shows);
}

}  // namespace
}  // namespace mavelorn
