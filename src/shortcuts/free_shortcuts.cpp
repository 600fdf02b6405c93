// SPDX-License-Identifier: MIT
// The list of alternatives, none with Super (icewm takes the keyboard when Super goes down) and
// none that one of the tested window managers binds, with or without NumLock: zones on Alt+Shift
// with the digit; the halves on Ctrl+Alt with , and . (left, right) and [ and ] (top, bottom);
// the display moves on Ctrl+Alt+Shift with , and . (the < and > keys); growing into a zone on
// Ctrl+Shift with the digit; the moves to a neighbouring zone on Ctrl+Alt+Shift with their letters.
// The other factory combinations are taken nowhere.
#include "shortcuts/free_shortcuts.h"

#include <algorithm>

namespace mavelorn::FreeShortcuts {

namespace {
constexpr std::int64_t optShift = CarbonMod::option | CarbonMod::shift;
constexpr std::int64_t ctrlOpt = CarbonMod::control | CarbonMod::option;
constexpr std::int64_t ctrlOptShift = ctrlOpt | CarbonMod::shift;
constexpr std::int64_t ctrlShift = CarbonMod::control | CarbonMod::shift;
// Virtual key codes of the keys used below.
constexpr std::int64_t comma = 43, period = 47, leftBracket = 33, rightBracket = 30;
}  // namespace

std::optional<Binding> alternative(ActionID action) {
    const Binding factory = action.defaultBinding();
    if (action.zoneIndex()) return Binding{factory.keyCode, optShift};
    // Growing into a zone: Ctrl+Shift with the digit.
    if (action.extendIndex()) return Binding{factory.keyCode, ctrlShift};
    switch (action.position()) {
        // The neighbouring zones keep their letters (H, L, K, J) with Shift for Super.
        case ActionID::zoneLeft:
        case ActionID::zoneRight:
        case ActionID::zoneAbove:
        case ActionID::zoneBelow:
            return Binding{factory.keyCode, ctrlOptShift};
        case ActionID::leftHalf:
            return Binding{comma, ctrlOpt};
        case ActionID::rightHalf:
            return Binding{period, ctrlOpt};
        case ActionID::topHalf:
            return Binding{leftBracket, ctrlOpt};
        case ActionID::bottomHalf:
            return Binding{rightBracket, ctrlOpt};
        case ActionID::previousDisplay:
            return Binding{comma, ctrlOptShift};
        case ActionID::nextDisplay:
            return Binding{period, ctrlOptShift};
        default:
            return std::nullopt;
    }
}

std::vector<std::pair<ActionID, Binding>> offer(const std::vector<ActionID>& refused, const AppSettings& settings) {
    std::vector<std::pair<ActionID, Binding>> out;
    for (ActionID action : ActionID::allCases()) {
        if (std::find(refused.begin(), refused.end(), action) == refused.end()) continue;
        const auto stored = settings.bindings.find(action.rawValue());
        // A shortcut the user chose is the user's affair; only factory ones are replaced.
        if (stored == settings.bindings.end() || stored->second != action.defaultBinding()) continue;
        const auto alt = alternative(action);
        if (!alt) continue;
        const bool used = std::any_of(settings.bindings.begin(), settings.bindings.end(),
                                      [&](const auto& entry) { return entry.second == *alt; });
        if (!used) out.emplace_back(action, *alt);
    }
    return out;
}

}  // namespace mavelorn::FreeShortcuts
