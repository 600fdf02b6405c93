// SPDX-License-Identifier: MIT
// The layout in use on each monitor: the one every user of "the current layout" asks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// Whether zone index is enabled in the layout of any screen there is now (the one current layout
// without screens): whether its zone-numbered hot keys can do anything.
bool enabledAnywhere(int index);
// The same for all zones at once (bit i for zone index i), asking for the screens once.
std::uint32_t enabledAnywhere();

}  // namespace mavelorn::CurrentLayout
