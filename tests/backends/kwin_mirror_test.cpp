// SPDX-License-Identifier: MIT
// The plain parts of the KWin backend: the mirror of the bridge's reports (what each report changes, which
// notices it gives, what a malformed or early report leaves alone) and the bindings as KWin keys.
#include "backends/kwin/kwin_mirror.h"

#include <gtest/gtest.h>

#include "backends/kwin/kwin_keys.h"

namespace mavelorn::kwin {
namespace {

using json = nlohmann::json;

json window(const std::string& id, int pid, int x = 0, std::string kind = "normal") {
    return {{"id", id},    {"pid", pid}, {"cls", "app" + std::to_string(pid)},
            {"title", id}, {"x", x},     {"y", 0},
            {"w", 400},    {"h", 300},   {"kind", kind}};
}

json hello(std::vector<json> windows, std::vector<std::string> stack = {}, std::string active = "") {
    return {{"k", "hello"},
            {"api", 5},
            {"token", "t"},
            {"windows", windows},
            {"outputs", json::array({{{"name", "A"},
                                      {"x", 0},
                                      {"y", 0},
                                      {"w", 1440},
                                      {"h", 900},
                                      {"ux", 0},
                                      {"uy", 30},
                                      {"uw", 1440},
                                      {"uh", 870}}})},
            {"stack", stack},
            {"active", active}};
}

std::vector<Notice::Kind> kinds(const std::vector<Notice>& ns) {
    std::vector<Notice::Kind> out;
    for (const Notice& n : ns) out.push_back(n.kind);
    return out;
}

TEST(KWinMirror, HelloGivesWindowsOutputsStackingAndFocus) {
    Mirror m;
    const auto n = m.apply(hello({window("a", 10), window("b", 11)}, {"b", "a"}, "a"));
    EXPECT_EQ(kinds(n), (std::vector{Notice::hello, Notice::windowAdded, Notice::windowAdded}));
    ASSERT_TRUE(m.live());
    ASSERT_EQ(m.outputs().size(), 1u);
    EXPECT_EQ(m.outputs()[0].usable.y, 30);
    const auto top = m.topFirst();
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0]->id, "a");  // the stack comes bottom first
    EXPECT_EQ(m.activeWindow(), m.windowById("a")->key);
}

TEST(KWinMirror, ANewHelloEndsTheWindowsItNoLongerLists) {
    Mirror m;
    m.apply(hello({window("a", 10), window("b", 11)}));
    const std::uint64_t a = m.windowById("a")->key;
    const auto n = m.apply(hello({window("b", 11), window("c", 12)}));
    EXPECT_EQ(kinds(n), (std::vector{Notice::hello, Notice::windowAdded, Notice::windowGone}));
    EXPECT_EQ(m.window(a), nullptr);
    EXPECT_EQ(m.windowById("a"), nullptr);
}

TEST(KWinMirror, KeysAreNeverHandedOutTwice) {
    Mirror m;
    m.apply(hello({window("a", 10)}));
    const std::uint64_t first = m.windowById("a")->key;
    m.apply({{"k", "gone"}, {"id", "a"}});
    m.apply({{"k", "win"}, {"w", window("a", 10)}});  // KWin reuses nothing, but a key must not come back
    EXPECT_NE(m.windowById("a")->key, first);
    m.clear();
    m.apply(hello({window("a", 10)}));
    EXPECT_NE(m.windowById("a")->key, first);
}

TEST(KWinMirror, TheActiveWindowMayBeNamedBeforeItIsReported) {
    Mirror m;
    m.apply(hello({}));
    m.apply({{"k", "active"}, {"id", "late"}});
    EXPECT_EQ(m.activeWindow(), 0u);
    m.apply({{"k", "win"}, {"w", window("late", 10)}});
    EXPECT_EQ(m.activeWindow(), m.windowById("late")->key);
}

TEST(KWinMirror, MovesCarryTheCursorAndTheFrame) {
    Mirror m;
    m.apply(hello({window("a", 10)}));
    const std::uint64_t a = m.windowById("a")->key;
    auto n = m.apply({{"k", "move"}, {"phase", "start"}, {"id", "a"}, {"cx", 50}, {"cy", 10}});
    ASSERT_EQ(kinds(n), std::vector{Notice::moveStart});
    EXPECT_EQ(m.movingWindow(), a);
    n = m.apply({{"k", "move"},
                 {"phase", "step"},
                 {"id", "a"},
                 {"cx", 90},
                 {"cy", 40},
                 {"x", 40},
                 {"y", 30},
                 {"w", 400},
                 {"h", 300}});
    ASSERT_EQ(kinds(n), std::vector{Notice::moveStep});
    EXPECT_EQ(n[0].cursor.x, 90);
    EXPECT_EQ(m.window(a)->frame.x, 40);
    n = m.apply({{"k", "move"}, {"phase", "end"}, {"id", "a"}, {"cx", 90}, {"cy", 40}});
    EXPECT_EQ(kinds(n), std::vector{Notice::moveEnd});
    EXPECT_FALSE(m.movingWindow());
}

// Reports that cannot be read, or that come before the bridge said hello, change nothing.
struct Dropped {
    const char* name;
    json report;
};

class KWinMirrorDrops : public ::testing::TestWithParam<Dropped> {};

TEST_P(KWinMirrorDrops, LeavesTheMirrorAsItWas) {
    Mirror m;
    m.apply(hello({window("a", 10)}, {"a"}, "a"));
    const auto before = m.window(m.windowById("a")->key)->frame;
    EXPECT_TRUE(m.apply(GetParam().report).empty());
    ASSERT_NE(m.windowById("a"), nullptr);
    EXPECT_EQ(m.windowById("a")->frame.x, before.x);
    EXPECT_EQ(m.outputs().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, KWinMirrorDrops,
    ::testing::Values(Dropped{"NotAnObject", json::array({1, 2})}, Dropped{"UnknownKind", {{"k", "flood"}}},
                      Dropped{"WindowWithoutId", {{"k", "win"}, {"w", {{"pid", 3}}}}},
                      Dropped{"GoneOfAStranger", {{"k", "gone"}, {"id", "zzz"}}},
                      Dropped{"MoveOfAStranger", {{"k", "move"}, {"phase", "start"}, {"id", "zzz"}}},
                      Dropped{"MoveOfUnknownPhase", {{"k", "move"}, {"phase", "sideways"}, {"id", "a"}}},
                      Dropped{"StackNotAList", {{"k", "stack"}, {"ids", "a"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KWinMirror, ReportsBeforeHelloAreNotTaken) {
    Mirror m;
    EXPECT_TRUE(m.apply({{"k", "win"}, {"w", window("a", 10)}}).empty());
    EXPECT_EQ(m.windowById("a"), nullptr);
    EXPECT_FALSE(m.live());
}

TEST(KWinMirror, AnOutputWithoutAUsableAreaIsUsableWhole) {
    Mirror m;
    m.apply(hello({}));
    m.apply(
        {{"k", "outputs"}, {"outputs", json::array({{{"name", "B"}, {"x", 0}, {"y", 0}, {"w", 800}, {"h", 600}}})}});
    ASSERT_EQ(m.outputs().size(), 1u);
    EXPECT_EQ(m.outputs()[0].usable.width, 800);
}

// Bindings as KWin's shortcuts take them: Qt's modifier bits over Qt's key codes.
struct KeyRow {
    const char* name;
    std::int64_t keyCode, mods;
    std::optional<int> qt;
};

class KWinKeys : public ::testing::TestWithParam<KeyRow> {};

TEST_P(KWinKeys, MapBindingsToQtCombinations) {
    EXPECT_EQ(qtKeyForBinding(GetParam().keyCode, GetParam().mods), GetParam().qt);
}

constexpr int ctrl = 0x04000000, alt = 0x08000000, meta = 0x10000000, shift = 0x02000000;
INSTANTIATE_TEST_SUITE_P(
    Bindings, KWinKeys,
    ::testing::Values(KeyRow{"CtrlAltLeft", 123, 4096 | 2048, ctrl | alt | 0x01000012},
                      KeyRow{"CtrlAltDigit", 18, 4096 | 2048, ctrl | alt | '1'},
                      KeyRow{"CtrlAltSuperRight", 124, 4096 | 2048 | 256, ctrl | alt | meta | 0x01000014},
                      KeyRow{"ShiftLetterIsItsCapital", 0, 512 | 4096, shift | ctrl | 'A'},
                      KeyRow{"CtrlAltReturn", 36, 4096 | 2048, ctrl | alt | 0x01000004},
                      KeyRow{"NoModifier", 123, 0, std::nullopt}, KeyRow{"UnknownKey", 200, 4096, std::nullopt},
                      KeyRow{"NegativeMask", 123, -1, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mavelorn::kwin
