// SPDX-License-Identifier: MIT
// Layout names against the built-in and the saved layouts.
#include "model/layout_names.h"

#include "model/presets.h"

namespace mavelorn::LayoutNames {

namespace {

bool builtInNamed(const std::string& name) {
    for (const Layout& l : Presets::all())
        if (l.name == name) return true;
    return false;
}

}  // namespace

Holder holder(const std::string& name, const std::vector<Layout>& saved, std::optional<std::size_t> except) {
    for (const Layout& l : Presets::all())
        if (l.name == name || Presets::shownName(l.name) == name) return Holder::builtIn;
    for (std::size_t i = 0; i < saved.size(); ++i)
        if (i != except && saved[i].name == name) return Holder::saved;
    return Holder::none;
}

std::string freeName(const std::string& name, const std::vector<Layout>& saved) {
    std::string candidate = name;
    for (int n = 2; holder(candidate, saved) != Holder::none; ++n) candidate = name + " " + std::to_string(n);
    return candidate;
}

std::string shown(const LayoutRef& layout) { return layout.saved ? layout.name : Presets::shownName(layout.name); }

bool makeUnique(std::vector<Layout>& saved, LayoutSettings& refs) {
    bool changed = false;
    for (std::size_t i = 0; i < saved.size(); ++i) {
        const std::string old = saved[i].name;
        bool earlier = false;
        for (std::size_t j = 0; j < i && !earlier; ++j) earlier = saved[j].name == old;
        const bool builtIn = builtInNamed(old);
        if (!earlier && !builtIn) continue;
        saved[i].name = freeName(old, saved);
        changed = true;
        // A reference by name meant the first saved layout of that name; a later one of the
        // same name was never reached, so nothing named it.
        if (earlier) continue;
        const LayoutRef was{true, old}, now{true, saved[i].name};
        for (LayoutShortcut& s : refs.layoutShortcuts)
            if (s.layout == was) s.layout = now;
        for (auto& [monitor, chosen] : refs.monitorLayouts)
            if (chosen == was) chosen = now;
        if (refs.sharedLayout == was) refs.sharedLayout = now;
    }
    return changed;
}

}  // namespace mavelorn::LayoutNames
