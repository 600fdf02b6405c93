// SPDX-License-Identifier: MIT
// The free combinations offered for taken factory shortcuts: which actions get one, and which not.
#include <gtest/gtest.h>

#include "model/settings.h"
#include "shortcuts/free_shortcuts.h"

namespace mavelorn {
namespace {

using Offer = std::vector<std::pair<ActionID, Shortcut>>;

constexpr Modifiers ctrlAlt = Modifier::ctrl | Modifier::alt;
constexpr Modifiers altShift = Modifier::alt | Modifier::shift;
// Linux input codes: 5, comma, period, L.
constexpr KeyCode key5 = 6, comma = 51, period = 52, keyL = 38;

TEST(FreeShortcuts, EveryAlternativeIsUnlikeEveryFactoryCombination) {
    for (ActionID a : ActionID::allCases()) {
        const auto alt = FreeShortcuts::alternative(a);
        if (!alt) continue;
        for (ActionID b : ActionID::allCases()) EXPECT_NE(*alt, b.factoryShortcut()) << a.rawValue();
    }
}

TEST(FreeShortcuts, OnlyFactoryShortcutsWithAFreeAlternativeAreOffered) {
    AppSettings s;
    const std::vector<ActionID> refused = {ActionID::zone5, ActionID::leftHalf, ActionID::rightHalf,
                                           ActionID::maximize};
    // Maximize has no alternative; the rest get theirs, in action order: Alt+Shift+5, Ctrl+Alt+,
    // and Ctrl+Alt+.
    EXPECT_EQ(FreeShortcuts::offer(refused, s), (Offer{{ActionID::zone5, {key5, altShift}},
                                                       {ActionID::leftHalf, {comma, ctrlAlt}},
                                                       {ActionID::rightHalf, {period, ctrlAlt}}}));

    // A shortcut the user set is left alone; an alternative another action already uses is not offered.
    s.bindings["leftHalf"] = Shortcut{keyL, ctrlAlt};
    s.bindings["center"] = Shortcut{period, ctrlAlt};
    EXPECT_EQ(FreeShortcuts::offer(refused, s), (Offer{{ActionID::zone5, {key5, altShift}}}));
    EXPECT_TRUE(FreeShortcuts::offer({}, s).empty());
}

}  // namespace
}  // namespace mavelorn
