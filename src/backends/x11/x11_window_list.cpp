// SPDX-License-Identifier: MIT
// Layers follow the window's type and state: 0 for ordinary windows, others above or below.
#include "backends/x11/x11_window_list.h"

#include <algorithm>

#include "backends/x11/window_facts.h"

namespace mavelorn::x11 {

std::optional<std::vector<WindowInfo>> X11WindowList::onScreenWindows() {
    std::vector<WindowInfo> out;
    if (!visitOnScreenWindows([&](const WindowInfo& info) {
            out.push_back(info);
            return true;
        }))
        return std::nullopt;
    return out;
}

bool X11WindowList::visitOnScreenWindows(const std::function<bool(const WindowInfo&)>& visit) {
    const double t = conn_.defaultTimeout;
    // Without a window manager's list there is no order to report.
    const std::vector<xcb_window_t> stacking = tracker_.stackingTopFirst(t);
    if (stacking.empty()) return false;
    const auto current = tracker_.currentDesktop(t);
    const auto origin = screens_.origin();

    // A scan usually stops within the first windows; each further group costs one round trip.
    constexpr std::size_t group = 12;
    for (std::size_t from = 0; from < stacking.size(); from += group) {
        const std::vector<xcb_window_t> some(stacking.begin() + from,
                                             stacking.begin() + std::min(stacking.size(), from + group));
        // Watched before they are read, so that what is read may be kept.
        for (xcb_window_t w : some) tracker_.elementFor(w);
        const auto frames = framesOf(conn_, some, Facts::kind, t);
        for (std::size_t i = 0; i < some.size(); ++i) {
            const Framed& f = frames[i];
            if (!f.outer || !f.facts.viewable || f.facts.hasState(conn_.atom(Atom::_NET_WM_STATE_HIDDEN)) ||
                !onCurrentDesktop(f.facts, current))
                continue;
            const WindowKind k = kindOf(conn_, f.facts);
            if (k == WindowKind::desktop) continue;
            std::int64_t layer = WindowLayer::normal;
            switch (k) {
                case WindowKind::dock:
                    layer = WindowLayer::dock;
                    break;
                case WindowKind::utility:
                case WindowKind::menu:
                    layer = WindowLayer::floating;
                    break;
                case WindowKind::splash:
                case WindowKind::notification:
                    layer = WindowLayer::popup;
                    break;
                default:
                    break;
            }
            if (layer == WindowLayer::normal && f.facts.hasState(conn_.atom(Atom::_NET_WM_STATE_ABOVE)))
                layer = WindowLayer::floating;
            if (layer == WindowLayer::normal && f.facts.hasState(conn_.atom(Atom::_NET_WM_STATE_BELOW)))
                layer = WindowLayer::below;
            WindowInfo info;
            info.layer = layer;
            if (f.facts.pid) info.ownerPID = *f.facts.pid;
            info.bounds = X11Screens::toAX(origin, *f.outer);
            info.alpha = f.facts.opacity.value_or(1.0);
            if (!visit(info)) return true;
        }
    }
    return true;
}

}  // namespace mavelorn::x11
