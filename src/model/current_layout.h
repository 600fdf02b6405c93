// SPDX-License-Identifier: MIT
// The layout in use on each monitor: the one every user of "the current layout" asks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/layout_settings.h"
#include "model/zone.h"
#include "seams/screens.h"

namespace mavelorn::CurrentLayout {

// The zones in use on a monitor: its own layout when the user gave it one, else the one current
// layout of the settings (as on a desktop with a single monitor).
const std::vector<Zone>& zones(const std::string& monitor);
const std::vector<Zone>& zones(const Screen& on);
bool hasOwn(const std::string& monitor);

// The list a change of the screen's layout goes to, not saved: the monitor's own layout when it
// has one; the one current layout for the primary monitor (or the only one); any other monitor
// gets a layout of its own, a copy of the one current layout, so the others stay as they are.
std::vector<Zone>& editable(const Screen& on);
// Makes zones (brought to nine) the screen's layout, by the rule of editable.
void set(const Screen& on, const std::vector<Zone>& zones);
// The monitor uses the one current layout again.
void useShared(const std::string& monitor);

// A built-in layout by name, or a saved one; absent when there is none of that name.
std::optional<Layout> find(const LayoutRef& ref);
// The one layout current on a monitor ("" or a monitor without a layout of its own: the one
// current layout): the layout last chosen for its zones while they are still that layout's
// zones, else the first built-in, then saved, layout with those zones; absent when no layout
// has them (they were edited since). Two layouts with the same zones are told apart by name.
std::optional<LayoutRef> named(const std::string& monitor);
// Makes the layout current on the screen by the rule of editable (the one current layout
// without a screen), remembering it by name. False when there is no such layout.
bool choose(const std::optional<Screen>& on, const LayoutRef& layout);
// Remembers for the list of zones that shows on the screen (the one current layout without a
// screen) that it is that layout's, as saving the zones under a new name does.
void nameAs(const std::optional<Screen>& on, const LayoutRef& layout);

// Whether zone index is enabled in the layout of any screen there is now (the one current layout
// without screens): whether its zone-numbered hot keys can do anything.
bool enabledAnywhere(int index);
// The same for all zones at once (bit i for zone index i), asking for the screens once.
std::uint32_t enabledAnywhere();

}  // namespace mavelorn::CurrentLayout
