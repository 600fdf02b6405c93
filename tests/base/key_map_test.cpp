// SPDX-License-Identifier: MIT
// Stored macOS key codes and Carbon masks against X keysyms and masks.
#include <gtest/gtest.h>

#include "base/key_map.h"
#include "platform/event_monitors.h"

namespace mavelorn::x11 {
namespace {

TEST(KeyMap, EveryNamedKeyHasAKeysymThatMapsBack) {
    const std::int64_t named[] = {0,  1,   2,   3,   4,   5,   6,   7,  8,   9,  11, 12, 13,  14,  15,  16,  17,
                                  31, 32,  34,  35,  37,  38,  40,  45, 46,  18, 19, 20, 21,  23,  22,  26,  28,
                                  25, 29,  24,  27,  30,  33,  39,  41, 43,  44, 47, 42, 50,  36,  48,  49,  51,
                                  53, 123, 124, 125, 126, 122, 120, 99, 118, 96, 97, 98, 100, 101, 109, 103, 111};
    ASSERT_EQ(std::size(named), 68u);
    for (auto code : named) {
        auto sym = keysymForKeyCode(code);
        ASSERT_TRUE(sym) << code;
        EXPECT_EQ(keyCodeForKeysym(*sym), code) << code;
    }
}

TEST(KeyMap, Samples) {
    EXPECT_EQ(keysymForKeyCode(51), 0xff08u);  // Delete is BackSpace
    EXPECT_EQ(keysymForKeyCode(123), 0xff51u);
    EXPECT_EQ(keysymForKeyCode(6), static_cast<std::uint32_t>('z'));
    for (std::int64_t none : {10, 52, 117, 105, -1, 1000}) EXPECT_FALSE(keysymForKeyCode(none)) << none;
    EXPECT_EQ(keyCodeForKeysym('A'), 0);      // Shift+A
    EXPECT_EQ(keyCodeForKeysym('!'), 18);     // Shift+1
    EXPECT_EQ(keyCodeForKeysym(0xfe20), 48);  // Shift+Tab
    EXPECT_FALSE(keyCodeForKeysym(0xffff));   // Delete (forward) has no code
}

TEST(KeyMap, Modifiers) {
    EXPECT_EQ(xModsForCarbon(6144), XMod::control | XMod::mod1);
    EXPECT_EQ(xModsForCarbon(6400), XMod::control | XMod::mod1 | XMod::mod4);
    EXPECT_EQ(xModsForCarbon(512), XMod::shift);
    EXPECT_EQ(xModsForCarbon(0), 0);
    EXPECT_EQ(xModsForCarbon(4096 | 1024 | 1), XMod::control);  // stray bits are ignored
    EXPECT_FALSE(xModsForCarbon(-1));
    EXPECT_FALSE(xModsForCarbon(0x100000000LL));
    EXPECT_EQ(modifierFlagsForXState(XMod::shift | XMod::control | XMod::mod1 | XMod::mod4 | XMod::mod2),
              ModifierFlag::shift | ModifierFlag::control | ModifierFlag::option | ModifierFlag::command);
}

}  // namespace
}  // namespace mavelorn::x11
