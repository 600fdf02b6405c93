// SPDX-License-Identifier: MIT
// The offers go through the Dialogs seam; what was offered is kept under a key of its own, so the
// settings record keeps its fourteen fields.
#include "app/desktop_offers.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "model/store.h"
#include "seams/services.h"
#include "shortcuts/free_shortcuts.h"
#include "shortcuts/key_names.h"

namespace mavelorn::DesktopOffers {

namespace {

std::set<std::string> offeredBefore() {
    std::set<std::string> out;
    Storage* d = services().storage;
    if (!d) return out;
    const StoredData stored = d->data(offeredKey);
    if (stored.kind != StoredData::Kind::readable) return out;  // unreadable: offered as if new
    const auto j = nlohmann::json::parse(stored.bytes, nullptr, false);
    if (!j.is_array()) return out;
    for (const auto& e : j)
        if (e.is_string()) out.insert(e.template get<std::string>());
    return out;
}

// The button chosen; the second ("no") when there is nobody to ask, so that nothing changes.
int ask(const AlertSpec& alert) {
    Dialogs* dialogs = services().dialogs;
    if (!dialogs) return 1;
    dialogs->activateApp();
    return dialogs->runAlert(alert).button;
}

// A write that fails costs only an offer made again at the next start.
void remember(const std::set<std::string>& offered) {
    if (Storage* d = services().storage) (void)d->setData(offeredKey, nlohmann::json(offered).dump());
}

}  // namespace

bool offerFreeShortcuts(const std::vector<ActionID>& refused) {
    Store& store = Store::shared();
    std::set<std::string> offered = offeredBefore();
    auto offer = FreeShortcuts::offer(refused, store.settings);
    std::erase_if(offer, [&](const auto& o) { return offered.count(o.first.rawValue()) != 0; });
    // A free combination that would be refused as well (another program holds it, or its
    // modifiers switch the keyboard's layout) would be no better than the one it replaces.
    if (HotKeys* keys = services().hotKeys)
        std::erase_if(offer, [&](const auto& o) { return !keys->isFree(o.second); });
    if (offer.empty()) return false;

    std::string list;
    for (const auto& [action, alt] : offer)
        list += "\n" + action.title() + ": " + KeyNames::describe(action.factoryShortcut()) + " → " +
                KeyNames::describe(alt);
    AlertSpec alert;
    alert.title = "Some shortcuts are taken by another program";
    alert.text = std::string(
                     "Another program (often the window manager) already uses these combinations, so they do "
                     "nothing in ") +
                 Config::appName + ". Use these free ones instead?\n" + list +
                 "\n\nYou can change any shortcut later in Settings, Shortcuts.";
    alert.buttons = {"Use Free Shortcuts", "Keep Mine"};
    const int answer = ask(alert);
    for (const auto& o : offer) offered.insert(o.first.rawValue());
    remember(offered);
    if (answer != 0) return true;
    for (const auto& [action, alt] : offer) store.setBinding(alt, action);
    store.saveAndNotify();
    return true;
}

bool tilesShiftDrags(const std::string& windowManagerName) { return windowManagerName == "KWin"; }

bool offerDragTrigger() {
    Store& store = Store::shared();
    Session* session = services().session;
    const auto name = session ? session->windowManagerName() : std::nullopt;
    if (!name || !tilesShiftDrags(*name)) return false;
    // Only Shift and Alt are what that tiling takes or the user may not have chosen on purpose.
    const DragTrigger trigger = store.settings.dragTrigger;
    if (trigger == Modifier::ctrl || trigger == Modifier::super || !trigger) return false;
    AlertSpec alert;
    alert.title = "Drag with Ctrl held?";
    alert.text = *name + " puts a window dragged with Shift held into its own tiles, so " + Config::appName +
                 "'s zones would not get it. Hold Ctrl while dragging a window to show the zones instead?";
    alert.buttons = {"Use Ctrl", "Keep Shift"};
    if (ask(alert) == 0) {
        store.settings.dragTrigger = Modifier::ctrl;
        store.save();
    }
    return true;
}

bool offerEdgeTilingOff(const EdgeTiling& tiling) {
    if (!Store::shared().settings.edgeSnap || !tiling.isOn || !tiling.switchOff) return false;
    Storage* d = services().storage;
    if (!d || d->data(offeredEdgeTilingKey).kind != StoredData::Kind::missing) return false;
    if (tiling.isOn() != true) return false;
    AlertSpec alert;
    alert.title = "Switch off " + tiling.desktop + "'s edge tiling?";
    alert.text = tiling.desktop + " tiles a window dragged against the top or a side of the screen by itself, so " +
                 Config::appName + "'s edge snapping and its own would both act on the same drag. Switch off " +
                 tiling.desktop + "'s edge tiling and leave the edges to " + Config::appName + "?";
    alert.buttons = {"Switch It Off", "Keep Both"};
    const int answer = ask(alert);
    // A write that fails costs only an offer made again at the next start.
    (void)d->setData(offeredEdgeTilingKey, answer == 0 ? "off" : "kept");
    if (answer == 0 && !tiling.switchOff())
        std::fprintf(stderr, "mavelorn: could not switch off %s's edge tiling\n", tiling.desktop.c_str());
    return true;
}

}  // namespace mavelorn::DesktopOffers
