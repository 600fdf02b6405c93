// SPDX-License-Identifier: MIT
// The free combinations offered for taken factory shortcuts: which actions get one, and which not.
#include <gtest/gtest.h>

#include "model/settings.h"
#include "shortcuts/free_shortcuts.h"

namespace mavelorn {
namespace {

using Offer = std::vector<std::pair<ActionID, Binding>>;

TEST(FreeShortcuts, EveryAlternativeIsUnlikeEveryFactoryCombination) {
    for (ActionID a : ActionID::allCases()) {
        const auto alt = FreeShortcuts::alternative(a);
        if (!alt) continue;
        for (ActionID b : ActionID::allCases()) EXPECT_NE(*alt, b.defaultBinding()) << a.rawValue();
    }
}

TEST(FreeShortcuts, OnlyFactoryShortcutsWithAFreeAlternativeAreOffered) {
    AppSettings s;
    const std::vector<ActionID> refused = {ActionID::zone5, ActionID::leftHalf, ActionID::rightHalf,
                                           ActionID::maximize};
    // Maximize has no alternative; the rest get theirs, in action order: Alt+Shift+5, Ctrl+Alt+,
    // and Ctrl+Alt+.
    EXPECT_EQ(
        FreeShortcuts::offer(refused, s),
        (Offer{{ActionID::zone5, {23, 2560}}, {ActionID::leftHalf, {43, 6144}}, {ActionID::rightHalf, {47, 6144}}}));

    // A shortcut the user set is left alone; an alternative another action already uses is not offered.
    s.bindings["leftHalf"] = Binding{37, 6144};
    s.bindings["center"] = Binding{47, 6144};
    EXPECT_EQ(FreeShortcuts::offer(refused, s), (Offer{{ActionID::zone5, {23, 2560}}}));
    EXPECT_TRUE(FreeShortcuts::offer({}, s).empty());
}

}  // namespace
}  // namespace mavelorn
