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
constexpr Modifiers altShift = Modifier::alt | Modifier::shift;
constexpr Modifiers ctrlAlt = Modifier::ctrl | Modifier::alt;
constexpr Modifiers ctrlAltShift = ctrlAlt | Modifier::shift;
constexpr Modifiers ctrlShift = Modifier::ctrl | Modifier::shift;
// Linux input codes of the keys used below.
constexpr KeyCode comma = 51, period = 52, leftBracket = 26, rightBracket = 27;
}  // namespace

std::optional<Shortcut> alternative(ActionID action) {
    const Shortcut factory = action.factoryShortcut();
    if (action.zoneIndex()) return Shortcut{factory.key, altShift};
    // Growing into a zone: Ctrl+Shift with the digit.
    if (action.extendIndex()) return Shortcut{factory.key, ctrlShift};
    switch (action.position()) {
        // The neighbouring zones keep their letters (H, L, K, J) with Shift for Super.
        case ActionID::zoneLeft:
        case ActionID::zoneRight:
        case ActionID::zoneAbove:
        case ActionID::zoneBelow:
            return Shortcut{factory.key, ctrlAltShift};
        case ActionID::leftHalf:
            return Shortcut{comma, ctrlAlt};
        case ActionID::rightHalf:
            return Shortcut{period, ctrlAlt};
        case ActionID::topHalf:
            return Shortcut{leftBracket, ctrlAlt};
        case ActionID::bottomHalf:
            return Shortcut{rightBracket, ctrlAlt};
        case ActionID::previousDisplay:
            return Shortcut{comma, ctrlAltShift};
        case ActionID::nextDisplay:
            return Shortcut{period, ctrlAltShift};
        default:
            return std::nullopt;
    }
}

std::vector<std::pair<ActionID, Shortcut>> offer(const std::vector<ActionID>& refused, const AppSettings& settings) {
    std::vector<std::pair<ActionID, Shortcut>> out;
    for (ActionID action : ActionID::allCases()) {
        if (std::find(refused.begin(), refused.end(), action) == refused.end()) continue;
        const auto stored = settings.bindings.find(action.rawValue());
        // A shortcut the user chose is the user's affair; only factory ones are replaced.
        if (stored == settings.bindings.end() || stored->second != action.factoryShortcut()) continue;
        const auto alt = alternative(action);
        if (!alt) continue;
        const bool used = std::any_of(settings.bindings.begin(), settings.bindings.end(),
                                      [&](const auto& entry) { return entry.second == *alt; });
        if (!used) out.emplace_back(action, *alt);
    }
    return out;
}

}  // namespace mavelorn::FreeShortcuts
