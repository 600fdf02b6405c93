// SPDX-License-Identifier: MIT
// The nine built-in layouts.
#include "model/presets.h"

#include "base/l10n.h"

namespace mavelorn::Presets {

Zone z(double x, double y, double w, double h) { return Zone{true, x, y, w, h}; }

std::vector<Zone> pad(std::vector<Zone> zones) {
    while (zones.size() < 9) zones.push_back(Zone{false, 25, 25, 50, 50});
    if (zones.size() > 9) zones.resize(9);
    return zones;
}

const std::vector<Layout>& all() {
    static const std::vector<Layout> layouts = [] {
        const double t = 100.0 / 3.0;
        const double tt = 200.0 / 3.0;
        std::vector<Layout> l = {
            {MAVELORN_TRANSLATABLE("mavelorn::Presets", "3 top + 2 bottom"),
             {z(0, 0, t, 50), z(t, 0, t, 50), z(tt, 0, t, 50), z(0, 50, 50, 50), z(50, 50, 50, 50)}},
            {MAVELORN_TRANSLATABLE("mavelorn::Presets", "Halves"), {z(0, 0, 50, 100), z(50, 0, 50, 100)}},
            {MAVELORN_TRANSLATABLE("mavelorn::Presets", "Thirds"),
             {z(0, 0, t, 100), z(t, 0, t, 100), z(tt, 0, t, 100)}},
            {MAVELORN_TRANSLATABLE("mavelorn::Presets", "Quarters"),
             {z(0, 0, 50, 50), z(50, 0, 50, 50), z(0, 50, 50, 50), z(50, 50, 50, 50)}},
            {MAVELORN_TRANSLATABLE("mavelorn::Presets", "Two thirds + one third"),
             {z(0, 0, tt, 100), z(tt, 0, t, 100)}},
            {MAVELORN_TRANSLATABLE("mavelorn::Presets", "One third + two thirds"), {z(0, 0, t, 100), z(t, 0, tt, 100)}},
            {MAVELORN_TRANSLATABLE("mavelorn::Presets", "Grid 3 x 2"),
             {z(0, 0, t, 50), z(t, 0, t, 50), z(tt, 0, t, 50), z(0, 50, t, 50), z(t, 50, t, 50), z(tt, 50, t, 50)}},
            {MAVELORN_TRANSLATABLE("mavelorn::Presets", "Main + two stacked"),
             {z(0, 0, 60, 100), z(60, 0, 40, 50), z(60, 50, 40, 50)}},
            {MAVELORN_TRANSLATABLE("mavelorn::Presets", "Ultrawide 25 / 50 / 25"),
             {z(0, 0, 25, 100), z(25, 0, 50, 100), z(75, 0, 25, 100)}},
        };
        for (auto& layout : l) layout.zones = pad(layout.zones);
        return l;
    }();
    return layouts;
}

std::string shownName(const std::string& name) { return l10n::translate("mavelorn::Presets", name.c_str()); }

std::string customName() { return l10n::translate("mavelorn::Presets", "Custom (current)"); }

}  // namespace mavelorn::Presets
