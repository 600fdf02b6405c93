// SPDX-License-Identifier: MIT
// The edited layout over the per-monitor layouts of the store.
#include "editor/edited_layout.h"

#include "model/current_layout.h"
#include "model/store.h"

namespace mavelorn::EditedLayout {

const std::vector<Zone>& zones() { return monitor ? CurrentLayout::zones(*monitor) : Store::shared().settings.zones; }

std::vector<Zone>& edit() { return monitor ? CurrentLayout::editable(*monitor) : Store::shared().settings.zones; }

}  // namespace mavelorn::EditedLayout
