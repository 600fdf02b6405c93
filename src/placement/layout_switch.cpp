// SPDX-License-Identifier: MIT
// LayoutSwitch: per-monitor layout choice and the flash of the new zones.
#include "placement/layout_switch.h"

#include <string>

#include "model/current_layout.h"
#include "model/presets.h"
#include "model/store.h"
#include "placement/geo.h"
#include "placement/window_access.h"
#include "seams/services.h"

namespace mavelorn::LayoutSwitch {

namespace {
// Every flash and every other show counts; a delayed hide acts only while its flash is the last.
std::uint64_t flashes = 0;
}  // namespace

std::optional<Layout> find(const LayoutRef& ref) { return CurrentLayout::find(ref); }

std::optional<Screen> targetScreen() { return WindowAccess::mainScreen(); }

bool apply(const LayoutRef& layout, const std::optional<Screen>& on) {
    if (!CurrentLayout::choose(on, layout)) return false;
    Store::shared().saveAndNotify();
    return true;
}

bool applyShortcut(std::size_t index) {
    const auto& shortcuts = Store::shared().layouts.layoutShortcuts;
    if (index >= shortcuts.size()) return false;
    const auto on = targetScreen();
    if (!apply(shortcuts[index].layout, on)) return false;
    if (on) flash(*on, zoneItems(CurrentLayout::zones(*on), *on));
    return true;
}

std::vector<OverlayItem> zoneItems(const std::vector<Zone>& zones, const Screen& on) {
    const Rect& usable = on.usable;
    std::vector<OverlayItem> items;
    for (std::size_t i = 0; i < zones.size(); ++i)
        if (zones[i].enabled)
            items.push_back(OverlayItem{Geo::zoneFrame(zones[i], usable), false, std::to_string(i + 1)});
    return items;
}

void flash(const Screen& on, const std::vector<OverlayItem>& items, double seconds) {
    Overlay* overlay = services().overlay;
    if (!overlay || items.empty()) return;
    const std::uint64_t mine = ++flashes;
    overlay->setStyle(Store::shared().layouts.overlay);
    overlay->show(on, items);
    MainQueue* queue = services().mainQueue;
    if (!queue) return;
    // One delayed hide, not a timer: it does nothing once another show came after it.
    queue->after(seconds, [mine] {
        if (mine != flashes) return;
        if (Overlay* o = services().overlay) o->hide();
    });
}

void cancelFlash() { ++flashes; }

}  // namespace mavelorn::LayoutSwitch
