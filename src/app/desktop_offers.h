// SPDX-License-Identifier: MIT
// What the program offers once when the desktop gets in its way: free combinations for factory
// shortcuts another program holds, and Ctrl as the drag trigger where the window manager's own
// tiling takes Shift-drags. Nothing changes without the user's yes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/action_id.h"

namespace mavelorn::DesktopOffers {

// Storage key of the factory shortcuts already offered (answered yes or no), so each is offered once.
inline constexpr const char* offeredKey = "mavelorn.offeredShortcuts.v1";

// When factory shortcuts were refused at the last registration (refused) and some of them have a
// free alternative and were not offered before: one alert naming them and offering the
// alternatives; "Use Free Shortcuts" stores them (and the hot keys are registered again). True
// when it asked.
bool offerFreeShortcuts(const std::vector<ActionID>& refused);

// Whether the window manager of that name tiles Shift-dragged windows by itself.
bool tilesShiftDrags(const std::string& windowManagerName);
// At the first start under such a window manager with the Shift trigger: offers Ctrl instead.
// True when it asked.
bool offerDragTrigger();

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
