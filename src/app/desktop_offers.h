// SPDX-License-Identifier: MIT
// What the program offers once when the desktop gets in its way: free combinations for factory
// shortcuts another program holds, and Ctrl as the drag trigger where the window manager's own
// tiling takes Shift-drags. At the first start the offers stand in the welcome, as boxes to tick;
// later a new refusal gets an alert of its own. Nothing changes without the user's yes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/action_id.h"
#include "seams/dialogs.h"

namespace mavelorn::DesktopOffers {

// Storage key of the factory shortcuts already offered (answered yes or no), so each is offered once.
inline constexpr const char* offeredKey = "mavelorn.offeredShortcuts.v1";

struct Offers {
    // Free combinations for factory shortcuts refused at the last registration, not offered
    // before, that would be held.
    std::vector<std::pair<ActionID, Shortcut>> shortcuts;
    // The window manager whose tiling takes Shift-drags, while Shift (or Alt) is the trigger;
    // empty for no such offer. Made at the first start only.
    std::string tilingWindowManager;
    bool empty() const { return shortcuts.empty() && tilingWindowManager.empty(); }
};

// What there is to offer now; nothing is changed or remembered.
Offers pending(const std::vector<ActionID>& refused, bool firstStart);
// Adds the offers to an alert: a paragraph each after its text, and a ticked box each, shortcuts first.
void describe(const Offers& offers, AlertSpec& alert);
// The user's answer, a flag per box as describe added them: remembers what was offered and takes
// what was ticked (the shortcuts are saved and announced, so the hot keys are registered again).
void take(const Offers& offers, const std::vector<bool>& ticked);

// After the first start, when factory shortcuts were refused at the last registration (refused)
// and some of them have a free alternative not offered before: one alert naming them and
// offering the alternatives; "Use free shortcuts" stores them. True when it asked.
bool offerFreeShortcuts(const std::vector<ActionID>& refused);

// Whether the window manager of that name tiles Shift-dragged windows by itself.
bool tilesShiftDrags(const std::string& windowManagerName);

// The desktop's own tiling of windows dragged against the screen's edges, which would act beside
// the program's edge snapping.
struct EdgeTiling {
    std::string desktop;                        // as the user knows it: "GNOME"
    std::function<std::optional<bool>()> isOn;  // absent where it cannot be told
    std::function<bool()> switchOff;            // false when it could not be switched off
};
// Storage key: the desktop's edge tiling was offered to be switched off (answered yes or no).
inline constexpr const char* offeredEdgeTilingKey = "mavelorn.offeredEdgeTiling.v1";
// While the program's edge snapping is on and so is the desktop's, once: offers to switch the
// desktop's off. True when it asked.
bool offerEdgeTilingOff(const EdgeTiling& tiling);

}  // namespace mavelorn::DesktopOffers
