// SPDX-License-Identifier: MIT
// The first output KWin lists stands for the primary screen, as its output order puts it first.
#include "backends/kwin/kwin_screens.h"

#include <functional>

namespace mavelorn::kwin {

Space Space::of(const Mirror& m) {
    if (m.outputs().empty()) return {};
    const Rect& f = m.outputs().front().frame;
    return {f.x, f.y, f.height};
}

namespace {

std::vector<Screen> screensOf(const Mirror& m) {
    const Space s = Space::of(m);
    std::vector<Screen> out;
    for (const OutputRecord& o : m.outputs()) {
        Screen sc;
        // Named outputs keep their id while they exist; the name is all KWin says of them.
        sc.id = std::hash<std::string>{}(o.name) | 1;
        sc.name = o.name;
        sc.frame = s.toCocoa(o.frame);
        sc.visibleFrame = s.toCocoa(o.usable);
        out.push_back(sc);
    }
    return out;
}

}  // namespace

std::vector<Screen> KWinScreens::screens() const {
    return link_.read([](const Mirror& m) { return screensOf(m); });
}

void KWinScreens::noticed(const Notice& n) {
    // A new bridge (after KWin came back) reports its outputs afresh too.
    if (n.kind != Notice::outputs && n.kind != Notice::hello) return;
    for (const auto& changed : listeners_) changed();
}

std::optional<Screen> KWinScreens::mainScreen() const {
    return link_.read([](const Mirror& m) -> std::optional<Screen> {
        const auto list = screensOf(m);
        if (list.empty()) return std::nullopt;
        const WindowRecord* w = m.window(m.activeWindow());
        if (!w) return list.front();
        // The output holding most of the active window.
        std::size_t best = 0;
        double bestArea = -1;
        for (std::size_t i = 0; i < m.outputs().size(); ++i) {
            const double a = m.outputs()[i].frame.overlapArea(w->frame);
            if (a > bestArea) {
                best = i;
                bestArea = a;
            }
        }
        return list[best];
    });
}

}  // namespace mavelorn::kwin
