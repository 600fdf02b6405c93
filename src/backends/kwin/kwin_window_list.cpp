// SPDX-License-Identifier: MIT
// The on-screen windows from KWin's mirror, in the layers the X11 backend gives them too.
#include "backends/kwin/kwin_window_list.h"

#include "backends/kwin/kwin_screens.h"

namespace mavelorn::kwin {

std::optional<std::vector<WindowInfo>> KWinWindowList::onScreenWindows() {
    return link_.read([](const Mirror& m) -> std::optional<std::vector<WindowInfo>> {
        if (!m.live()) return std::nullopt;
        const Space s = Space::of(m);
        std::vector<WindowInfo> out;
        for (const WindowRecord* w : m.topFirst()) {
            if (w->minimized || !w->onCurrentDesktop) continue;
            std::int64_t layer = WindowLayer::normal;
            if (w->kind == WindowKind::utility || w->keepAbove) layer = WindowLayer::floating;
            if (w->kind == WindowKind::splash) layer = WindowLayer::popup;
            if (w->kind == WindowKind::other) layer = WindowLayer::dock;
            if (layer == WindowLayer::normal && w->keepBelow) layer = WindowLayer::below;
            WindowInfo info;
            info.layer = layer;
            info.ownerPID = w->pid;
            info.bounds = s.toAX(w->frame);
            info.alpha = w->opacity;
            out.push_back(info);
        }
        return out;
    });
}

}  // namespace mavelorn::kwin
