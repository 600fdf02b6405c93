// The list of alternatives: zones move from Ctrl+Alt+digit to Ctrl+Alt+Super+digit, the halves
// from Ctrl+Alt+arrow to Alt+Shift+Super+arrow; the other factory combinations are free already.
#include "shortcuts/free_shortcuts.h"

#include <algorithm>

namespace mavelorn::FreeShortcuts {

namespace {
constexpr std::int64_t ctrlOptCmd = CarbonMod::control | CarbonMod::option | CarbonMod::command;
constexpr std::int64_t optShiftCmd = CarbonMod::option | CarbonMod::shift | CarbonMod::command;
}  // namespace

std::optional<Binding> alternative(ActionID action) {
    const Binding factory = action.defaultBinding();
    if (action.zoneIndex()) return Binding{factory.keyCode, ctrlOptCmd};
    if (action == ActionID::leftHalf || action == ActionID::rightHalf || action == ActionID::topHalf ||
        action == ActionID::bottomHalf)
        return Binding{factory.keyCode, optShiftCmd};
    return std::nullopt;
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
