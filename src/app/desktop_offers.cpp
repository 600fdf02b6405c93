// SPDX-License-Identifier: MIT
// The offers go through the Dialogs seam; what was offered is kept under a key of its own, so the
// settings record keeps its fourteen fields.
#include "app/desktop_offers.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "base/l10n.h"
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

Offers pending(const std::vector<ActionID>& refused, bool firstStart) {
    Offers o;
    Store& store = Store::shared();
    const std::set<std::string> offered = offeredBefore();
    o.shortcuts = FreeShortcuts::offer(refused, store.settings);
    std::erase_if(o.shortcuts, [&](const auto& s) { return offered.count(s.first.rawValue()) != 0; });
    // A free combination that would be refused as well (another program holds it, or its
    // modifiers switch the keyboard's layout) would be no better than the one it replaces.
    if (HotKeys* keys = services().hotKeys)
        std::erase_if(o.shortcuts, [&](const auto& s) { return !keys->isFree(s.second); });
    if (firstStart) {
        Session* session = services().session;
        const auto name = session ? session->windowManagerName() : std::nullopt;
        // Only Shift and Alt are what that tiling takes or the user may not have chosen on purpose.
        const DragTrigger trigger = store.settings.dragTrigger;
        if (name && tilesShiftDrags(*name) && (trigger == Modifier::shift || trigger == Modifier::alt))
            o.tilingWindowManager = *name;
    }
    return o;
}

void describe(const Offers& offers, AlertSpec& alert) {
    auto paragraph = [&](const std::string& text) { alert.text += (alert.text.empty() ? "" : "\n\n") + text; };
    if (!offers.shortcuts.empty()) {
        std::string list;
        for (const auto& [action, alt] : offers.shortcuts)
            list += "\n" + action.title() + ": " + KeyNames::describe(action.factoryShortcut()) + " \u2192 " +
                    KeyNames::describe(alt);
        paragraph(l10n::arg(l10n::translate("mavelorn::DesktopOffers",
                                            "Another program (often the window manager) already uses "
                                            "some shortcuts, so they do nothing in %1; free ones can "
                                            "take their place:"),
                            {Config::appName}) +
                  list);
        alert.choices.push_back({l10n::translate("mavelorn::DesktopOffers", "Use the free shortcuts"), true});
    }
    if (!offers.tilingWindowManager.empty()) {
        //: %1 is the window manager, %2 the program, %3 the name of the key Shift.
        paragraph(l10n::arg(l10n::translate("mavelorn::DesktopOffers",
                                            "%1 puts a window dragged with %3 held into its own tiles, so "
                                            "%2's zones would not get it."),
                            {offers.tilingWindowManager, Config::appName, KeyNames::modifier(Modifier::shift)}));
        alert.choices.push_back(
            {l10n::arg(l10n::translate("mavelorn::DesktopOffers", "Show the zones while %1 is held during a drag"),
                       {KeyNames::modifier(Modifier::ctrl)}),
             true});
    }
}

void take(const Offers& offers, const std::vector<bool>& ticked) {
    Store& store = Store::shared();
    std::size_t next = 0;
    auto yes = [&] { return next < ticked.size() && ticked[next++]; };
    bool changed = false;
    if (!offers.shortcuts.empty()) {
        std::set<std::string> offered = offeredBefore();
        for (const auto& o : offers.shortcuts) offered.insert(o.first.rawValue());
        remember(offered);
        if (yes()) {
            for (const auto& [action, alt] : offers.shortcuts) store.setBinding(alt, action);
            changed = true;
        }
    }
    if (!offers.tilingWindowManager.empty() && yes()) {
        store.settings.dragTrigger = Modifier::ctrl;
        changed = true;
    }
    if (changed) store.saveAndNotify();
}

bool offerFreeShortcuts(const std::vector<ActionID>& refused) {
    const Offers offers = pending(refused, false);
    if (offers.empty()) return false;
    AlertSpec alert;
    alert.title = l10n::translate("mavelorn::DesktopOffers", "Some shortcuts are taken by another program");
    describe(offers, alert);
    alert.text += "\n\n" + l10n::translate("mavelorn::DesktopOffers",
                                           "You can change any shortcut later in Settings, Shortcuts.");
    // The one question of this alert is its buttons' own.
    alert.choices.clear();
    alert.buttons = {l10n::translate("mavelorn::DesktopOffers", "Use free shortcuts"),
                     l10n::translate("mavelorn::DesktopOffers", "Keep mine")};
    take(offers, {ask(alert) == 0});
    return true;
}

bool tilesShiftDrags(const std::string& windowManagerName) { return windowManagerName == "KWin"; }

bool offerEdgeTilingOff(const EdgeTiling& tiling) {
    if (!Store::shared().settings.edgeSnap || !tiling.isOn || !tiling.switchOff) return false;
    Storage* d = services().storage;
    if (!d || d->data(offeredEdgeTilingKey).kind != StoredData::Kind::missing) return false;
    if (tiling.isOn() != true) return false;
    AlertSpec alert;
    alert.title =
        l10n::arg(l10n::translate("mavelorn::DesktopOffers", "Switch off %1's edge tiling?"), {tiling.desktop});
    //: %1 is the desktop, %2 the program.
    alert.text = l10n::arg(l10n::translate("mavelorn::DesktopOffers",
                                           "%1 tiles a window dragged against the top or a side of the screen "
                                           "by itself, so %2's edge snapping and its own would both act "
                                           "on the same drag. Switch off %1's edge tiling and leave the "
                                           "edges to %2?"),
                           {tiling.desktop, Config::appName});
    alert.buttons = {l10n::translate("mavelorn::DesktopOffers", "Switch it off"),
                     l10n::translate("mavelorn::DesktopOffers", "Keep both")};
    const int answer = ask(alert);
    // A write that fails costs only an offer made again at the next start.
    (void)d->setData(offeredEdgeTilingKey, answer == 0 ? "off" : "kept");
    if (answer == 0 && !tiling.switchOff())
        std::fprintf(stderr, "mavelorn: could not switch off %s's edge tiling\n", tiling.desktop.c_str());
    return true;
}

}  // namespace mavelorn::DesktopOffers
