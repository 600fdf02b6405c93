// SPDX-License-Identifier: MIT
// Layers as the on-screen list of the spec's platform gives them: 0 for ordinary windows.
#include "platform/kwin/kwin_window_list.h"

#include "platform/kwin/kwin_screens.h"

namespace mavelorn::kwin {

std::optional<std::vector<WindowInfo>> KWinWindowList::onScreenWindows() {
    return link_.read([](const Mirror& m) -> std::optional<std::vector<WindowInfo>> {
        if (!m.live()) return std::nullopt;
        const Space s = Space::of(m);
        std::vector<WindowInfo> out;
        for (const WindowRecord* w : m.topFirst()) {
            if (w->minimized || !w->onCurrentDesktop) continue;
            std::int64_t layer = 0;
            if (w->kind == WindowKind::utility || w->keepAbove) layer = 3;
            if (w->kind == WindowKind::splash) layer = 101;
            if (w->kind == WindowKind::other) layer = 20;
            if (layer == 0 && w->keepBelow) layer = -20;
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
