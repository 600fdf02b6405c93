// SPDX-License-Identifier: MIT
// One name, one layout: who holds a name already, a free name for one that would repeat another,
// and records from older copies, which let a saved layout take a taken name, made unique.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "model/layout_settings.h"
#include "model/zone.h"

namespace mavelorn::LayoutNames {

enum class Holder { none, builtIn, saved };

// Who has that name already: a built-in layout (by its English name or the one shown in the
// user's language), a saved one (other than the one at index except), or none. Names are
// compared exactly, as the commands and shortcuts find them.
Holder holder(const std::string& name, const std::vector<Layout>& saved,
              std::optional<std::size_t> except = std::nullopt);
// The name itself when no layout has it, else the first of "name 2", "name 3", ... that none has.
std::string freeName(const std::string& name, const std::vector<Layout>& saved);
// A layout's name as the user reads it: a built-in's in the user's language.
std::string shown(const LayoutRef& layout);
// Every saved layout whose name a built-in or an earlier saved layout has gets a free one; what
// named the renamed layout in refs (its shortcut, the layouts chosen for the monitors) follows
// it. True when a name changed. Only the English names of the built-ins count: a record reads the
// same in every language.
bool makeUnique(std::vector<Layout>& saved, LayoutSettings& refs);

}  // namespace mavelorn::LayoutNames
