// SPDX-License-Identifier: MIT
// Lookup tables of the actions.
#include "model/action_id.h"

#include <utility>

namespace mavelorn {

namespace {

struct Row {
    const char* raw;
    const char* title;  // nullptr for the zone actions, whose title carries their number
    std::optional<Zone> fixed;
    Binding binding;
};

constexpr std::int64_t ctrlOpt = 6144;
constexpr std::int64_t ctrlOptCmd = 6400;
// Key codes of the letters H, J, K and L: left, down, up, right, as in many editors.
constexpr std::int64_t keyH = 4, keyJ = 38, keyK = 40, keyL = 37;

const std::array<Row, ActionID::count>& rows() {
    static const std::array<Row, ActionID::count> table = {{
        {"zone1", nullptr, std::nullopt, {18, ctrlOpt}},
        {"zone2", nullptr, std::nullopt, {19, ctrlOpt}},
        {"zone3", nullptr, std::nullopt, {20, ctrlOpt}},
        {"zone4", nullptr, std::nullopt, {21, ctrlOpt}},
        {"zone5", nullptr, std::nullopt, {23, ctrlOpt}},
        {"zone6", nullptr, std::nullopt, {22, ctrlOpt}},
        {"zone7", nullptr, std::nullopt, {26, ctrlOpt}},
        {"zone8", nullptr, std::nullopt, {28, ctrlOpt}},
        {"zone9", nullptr, std::nullopt, {25, ctrlOpt}},
        {"leftHalf", "Left half", Zone{true, 0, 0, 50, 100}, {123, ctrlOpt}},
        {"rightHalf", "Right half", Zone{true, 50, 0, 50, 100}, {124, ctrlOpt}},
        {"topHalf", "Top half", Zone{true, 0, 0, 100, 50}, {126, ctrlOpt}},
        {"bottomHalf", "Bottom half", Zone{true, 0, 50, 100, 50}, {125, ctrlOpt}},
        {"maximize", "Maximize", Zone{true, 0, 0, 100, 100}, {36, ctrlOpt}},
        {"center", "Center", std::nullopt, {8, ctrlOpt}},
        {"restore", "Restore previous size", std::nullopt, {51, ctrlOpt}},
        {"nextDisplay", "Move to next display", std::nullopt, {124, ctrlOptCmd}},
        {"previousDisplay", "Move to previous display", std::nullopt, {123, ctrlOptCmd}},
        {"arrangeAll", "Arrange windows into zones", std::nullopt, {0, ctrlOpt}},
        // Ctrl+Opt+Cmd: free on the common desktops' default shortcuts (see the README's table).
        {"extendZone1", nullptr, std::nullopt, {18, ctrlOptCmd}},
        {"extendZone2", nullptr, std::nullopt, {19, ctrlOptCmd}},
        {"extendZone3", nullptr, std::nullopt, {20, ctrlOptCmd}},
        {"extendZone4", nullptr, std::nullopt, {21, ctrlOptCmd}},
        {"extendZone5", nullptr, std::nullopt, {23, ctrlOptCmd}},
        {"extendZone6", nullptr, std::nullopt, {22, ctrlOptCmd}},
        {"extendZone7", nullptr, std::nullopt, {26, ctrlOptCmd}},
        {"extendZone8", nullptr, std::nullopt, {28, ctrlOptCmd}},
        {"extendZone9", nullptr, std::nullopt, {25, ctrlOptCmd}},
        {"zoneLeft", "Move to the zone on the left", std::nullopt, {keyH, ctrlOptCmd}},
        {"zoneRight", "Move to the zone on the right", std::nullopt, {keyL, ctrlOptCmd}},
        {"zoneAbove", "Move to the zone above", std::nullopt, {keyK, ctrlOptCmd}},
        {"zoneBelow", "Move to the zone below", std::nullopt, {keyJ, ctrlOptCmd}},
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
    if (auto i = zoneIndex()) return "Snap to Zone " + std::to_string(*i + 1);
    if (auto i = extendIndex()) return "Extend to zone " + std::to_string(*i + 1);
    return rows()[position()].title;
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

Binding ActionID::defaultBinding() const { return rows()[position()].binding; }

std::string Config::version() {
#ifdef MAVELORN_VERSION
    const std::string v = MAVELORN_VERSION;
    if (!v.empty()) return v;
#endif
    return "1.0.0";
}

}  // namespace mavelorn
