// SPDX-License-Identifier: MIT
// Making a layout current on one monitor, as the tray menu, layout shortcuts and scripts do, and
// the short show of the new zones after a layout shortcut.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "model/layout_settings.h"
#include "model/zone.h"
#include "seams/overlay.h"
#include "seams/screens.h"

namespace mavelorn::LayoutSwitch {

// How long the new zones stay on screen after a layout shortcut.
inline constexpr double flashSeconds = 0.5;
// Hot-key identifiers of layout shortcuts start here, after every action's position.
inline constexpr std::uint32_t shortcutIdBase = 1000;

// A built-in layout by name, or a saved one.
std::optional<Layout> find(const LayoutRef& ref);
// The monitor a layout choice is for: the focused window's, else the primary; none without screens.
std::optional<Screen> targetScreen();

// Makes layout current on the screen (the one current layout without a screen), saves and
// announces the change. False when there is no such layout, and nothing changed.
bool apply(const LayoutRef& layout, const std::optional<Screen>& on);
// The layout shortcut at index: its layout on the target screen, and the new zones shown there
// for flashSeconds. False when the layout no longer exists, and nothing changed.
bool applyShortcut(std::size_t index);

// The enabled zones of a layout on a screen, numbered, none highlighted.
std::vector<OverlayItem> zoneItems(const std::vector<Zone>& zones, const Screen& on);
// Shows the items on the overlay and hides them after seconds, unless something else showed
// the overlay in between (cancelFlash), so a drag's overlay is never taken away.
void flash(const Screen& on, const std::vector<OverlayItem>& items, double seconds = flashSeconds);
void cancelFlash();

}  // namespace mavelorn::LayoutSwitch
