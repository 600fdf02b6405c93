// SPDX-License-Identifier: MIT
// Lookup tables of the actions.
#include "model/action_id.h"

#include <utility>

#include "base/l10n.h"

namespace mavelorn {

namespace {

struct Row {
    const char* raw;
    const char* title;  // nullptr for the zone actions, whose title carries their number
    std::optional<Zone> fixed;
    Shortcut shortcut;
};

constexpr Modifiers ctrlAlt = Modifier::ctrl | Modifier::alt;
constexpr Modifiers ctrlAltSuper = ctrlAlt | Modifier::super;
// Linux input codes of the keys the factory shortcuts name.
constexpr KeyCode key1 = 2, key2 = 3, key3 = 4, key4 = 5, key5 = 6, key6 = 7, key7 = 8, key8 = 9, key9 = 10;
constexpr KeyCode keyA = 30, keyC = 46, keyReturn = 28, keyBackspace = 14;
constexpr KeyCode keyLeft = 105, keyRight = 106, keyUp = 103, keyDown = 108;
constexpr KeyCode keyPageUp = 104, keyPageDown = 109;
// H, J, K and L: left, down, up, right, as in many editors.
constexpr KeyCode keyH = 35, keyJ = 36, keyK = 37, keyL = 38;

const std::array<Row, ActionID::count>& rows() {
    static const std::array<Row, ActionID::count> table = {{
        {"zone1", nullptr, std::nullopt, {key1, ctrlAlt}},
        {"zone2", nullptr, std::nullopt, {key2, ctrlAlt}},
        {"zone3", nullptr, std::nullopt, {key3, ctrlAlt}},
        {"zone4", nullptr, std::nullopt, {key4, ctrlAlt}},
        {"zone5", nullptr, std::nullopt, {key5, ctrlAlt}},
        {"zone6", nullptr, std::nullopt, {key6, ctrlAlt}},
        {"zone7", nullptr, std::nullopt, {key7, ctrlAlt}},
        {"zone8", nullptr, std::nullopt, {key8, ctrlAlt}},
        {"zone9", nullptr, std::nullopt, {key9, ctrlAlt}},
        {"leftHalf",
         MAVELORN_TRANSLATABLE("mavelorn::ActionID", "Left half"),
         Zone{true, 0, 0, 50, 100},
         {keyLeft, ctrlAlt}},
        {"rightHalf",
         MAVELORN_TRANSLATABLE("mavelorn::ActionID", "Right half"),
         Zone{true, 50, 0, 50, 100},
         {keyRight, ctrlAlt}},
        {"topHalf",
         MAVELORN_TRANSLATABLE("mavelorn::ActionID", "Top half"),
         Zone{true, 0, 0, 100, 50},
         {keyUp, ctrlAlt}},
        {"bottomHalf",
         MAVELORN_TRANSLATABLE("mavelorn::ActionID", "Bottom half"),
         Zone{true, 0, 50, 100, 50},
         {keyDown, ctrlAlt}},
        {"maximize",
         MAVELORN_TRANSLATABLE("mavelorn::ActionID", "Maximize"),
         Zone{true, 0, 0, 100, 100},
         {keyReturn, ctrlAlt}},
        {"center", MAVELORN_TRANSLATABLE("mavelorn::ActionID", "Center"), std::nullopt, {keyC, ctrlAlt}},
        {"restore",
         MAVELORN_TRANSLATABLE("mavelorn::ActionID", "Restore previous size"),
         std::nullopt,
         {keyBackspace, ctrlAlt}},
        {"nextDisplay",
         MAVELORN_TRANSLATABLE("mavelorn::ActionID", "Move to next display"),
         std::nullopt,
         {keyRight, ctrlAltSuper}},
        {"previousDisplay",
         MAVELORN_TRANSLATABLE("mavelorn::ActionID", "Move to previous display"),
         std::nullopt,
         {keyLeft, ctrlAltSuper}},
        {"arrangeAll",
         MAVELORN_TRANSLATABLE("mavelorn::ActionID", "Arrange windows into zones"),
         std::nullopt,
         {keyA, ctrlAlt}},
        // Ctrl+Alt+Super: free on the common desktops' default shortcuts (docs/usage.md lists where).
        {"extendZone1", nullptr, std::nullopt, {key1, ctrlAltSuper}},
        {"extendZone2", nullptr, std::nullopt, {key2, ctrlAltSuper}},
        {"extendZone3", nullptr, std::nullopt, {key3, ctrlAltSuper}},
        {"extendZone4", nullptr, std::nullopt, {key4, ctrlAltSuper}},
        {"extendZone5", nullptr, std::nullopt, {key5, ctrlAltSuper}},
        {"extendZone6", nullptr, std::nullopt, {key6, ctrlAltSuper}},
        {"extendZone7", nullptr, std::nullopt, {key7, ctrlAltSuper}},
        {"extendZone8", nullptr, std::nullopt, {key8, ctrlAltSuper}},
        {"extendZone9", nullptr, std::nullopt, {key9, ctrlAltSuper}},
        {"zoneLeft",
         MAVELORN_TRANSLATABLE("mavelorn::ActionID", "Move to the zone on the left"),
         std::nullopt,
         {keyH, ctrlAltSuper}},
        {"zoneRight",
         MAVELORN_TRANSLATABLE("mavelorn::ActionID", "Move to the zone on the right"),
         std::nullopt,
         {keyL, ctrlAltSuper}},
        {"zoneAbove",
         MAVELORN_TRANSLATABLE("mavelorn::ActionID", "Move to the zone above"),
         std::nullopt,
         {keyK, ctrlAltSuper}},
        {"zoneBelow",
         MAVELORN_TRANSLATABLE("mavelorn::ActionID", "Move to the zone below"),
         std::nullopt,
         {keyJ, ctrlAltSuper}},
        // Without Super, which icewm takes for its menu; Page Up and Down with Ctrl+Alt are bound
        // nowhere in the stock sets (Super with them is GNOME's and KWin's, Ctrl+Alt+Shift with
        // them ends a Plasma session without asking).
        {"nextInZone",
         MAVELORN_TRANSLATABLE("mavelorn::ActionID", "Next window in this zone"),
         std::nullopt,
         {keyPageDown, ctrlAlt}},
        {"previousInZone",
         MAVELORN_TRANSLATABLE("mavelorn::ActionID", "Previous window in this zone"),
         std::nullopt,
         {keyPageUp, ctrlAlt}},
    }};
    return table;
}

}  // namespace

const std::array<ActionID, ActionID::count>& ActionID::allCases() {
    static const std::array<ActionID, count> all = [] {
        return [&]<std::size_t... i>(std::index_sequence<i...>) {
            return std::array<ActionID, count>{ActionID(static_cast<Case>(i))...};
        }
        (std::make_index_sequence<count>{});
    }();
    return all;
}

const std::array<ActionID, 9>& ActionID::zoneActions() {
    static const std::array<ActionID, 9> zones = {zone1, zone2, zone3, zone4, zone5, zone6, zone7, zone8, zone9};
    return zones;
}

const std::array<ActionID, 9>& ActionID::extendActions() {
    static const std::array<ActionID, 9> extends = {extendZone1, extendZone2, extendZone3, extendZone4, extendZone5,
                                                    extendZone6, extendZone7, extendZone8, extendZone9};
    return extends;
}

std::optional<ActionID> ActionID::fromRawValue(std::string_view raw) {
    for (ActionID a : allCases())
        if (raw == rows()[a.position()].raw) return a;
    return std::nullopt;
}

std::string ActionID::rawValue() const { return rows()[position()].raw; }

std::string ActionID::title() const {
    if (auto i = zoneIndex())
        return l10n::arg(l10n::translate("mavelorn::ActionID", "Snap to zone %1"), {std::to_string(*i + 1)});
    if (auto i = extendIndex())
        return l10n::arg(l10n::translate("mavelorn::ActionID", "Extend to zone %1"), {std::to_string(*i + 1)});
    return l10n::translate("mavelorn::ActionID", rows()[position()].title);
}

std::optional<int> ActionID::zoneIndex() const {
    if (case_ <= zone9) return position();
    return std::nullopt;
}

std::optional<int> ActionID::extendIndex() const {
    if (case_ >= extendZone1 && case_ <= extendZone9) return case_ - extendZone1;
    return std::nullopt;
}

std::optional<Zone> ActionID::fixedZone() const { return rows()[position()].fixed; }

Shortcut ActionID::factoryShortcut() const { return rows()[position()].shortcut; }

std::string Config::version() {
#ifdef MAVELORN_VERSION
    const std::string v = MAVELORN_VERSION;
    if (!v.empty()) return v;
#endif
    return "1.0.0";
}

}  // namespace mavelorn
