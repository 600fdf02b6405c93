// SPDX-License-Identifier: MIT
// Loading and saving the settings record through the Storage seam.
#include "model/store.h"

#include <algorithm>
#include <memory>

#include "base/l10n.h"
#include "model/layout_names.h"
#include "model/presets.h"
#include "seams/services.h"

namespace mavelorn {

namespace {
std::unique_ptr<Store>& instance() {
    static std::unique_ptr<Store> s;
    return s;
}
}  // namespace

Store& Store::shared() {
    auto& s = instance();
    if (!s) s.reset(new Store());
    return *s;
}

void Store::resetShared() { instance().reset(); }

namespace {

// One record as loading finds it: read when its bytes can be read as one; kept aside before the
// first save replaces it when they cannot; a problem when nothing can be read at all (it may hold
// everything the user set up, and only the user can say what to do with it).
template <typename Record>
std::optional<Record> load(Storage& d, const std::string& key, std::optional<Record> (*read)(const std::string&),
                           bool& keep, bool& refused, std::vector<SaveProblem>& untold,
                           std::optional<std::string>* readBytes = nullptr) {
    StoredData stored = d.data(key);
    std::optional<Record> record;
    switch (stored.kind) {
        case StoredData::Kind::missing:
            break;
        case StoredData::Kind::readable:
            record = read(stored.bytes);
            keep = !record;
            if (record && readBytes) *readBytes = stored.bytes;
            break;
        case StoredData::Kind::tooLarge:
            // Never something a typo makes: the user hears why the settings are fresh.
            keep = true;
            untold.push_back(SaveProblem{false, stored.problem, true});
            break;
        case StoredData::Kind::unreadable:
            if (!refused) untold.push_back(SaveProblem{true, stored.problem});
            refused = true;
            break;
    }
    return record;
}

}  // namespace

Store::Store() {
    std::optional<AppSettings> loaded;
    std::optional<LayoutSettings> loadedLayouts;
    if (Storage* d = services().storage) {
        loaded = load<AppSettings>(*d, key, readSettings, keepStored_, refused_, untold_);
        // The second record, with the same care.
        loadedLayouts = load<LayoutSettings>(*d, layoutsKey, readLayoutSettings, keepStoredLayouts_, refused_, untold_,
                                             &storedLayouts_);
    }
    settings = loaded ? *loaded : AppSettings();
    settings.zones = Presets::pad(settings.zones);
    layouts = loadedLayouts ? *loadedLayouts : LayoutSettings();
    for (auto& [name, zones] : layouts.monitorZones) zones = Presets::pad(zones);
    // Older copies let a saved layout take a taken name, which no menu or command could then
    // tell apart; the next save keeps the new names.
    LayoutNames::makeUnique(settings.userLayouts, layouts);
    offerNewActions(loaded.has_value());
}

void Store::offerNewActions(bool recordStored) {
    auto& offered = layouts.offeredActions;
    for (ActionID a : ActionID::allCases()) {
        if (a.position() < ActionID::originalCount) continue;
        const std::string name = a.rawValue();
        if (std::find(offered.begin(), offered.end(), name) != offered.end()) continue;
        offered.push_back(name);
        // A fresh record holds every factory shortcut already. A stored one, written before the
        // action existed, gets it unless the user gave the combination to another action.
        if (!recordStored || settings.bindings.contains(name)) continue;
        const Shortcut b = a.factoryShortcut();
        const bool taken = std::any_of(settings.bindings.begin(), settings.bindings.end(),
                                       [&](const auto& entry) { return entry.second == b; });
        if (!taken) settings.bindings[name] = b;
    }
}

void Store::save() {
    if (refused_) return;
    Storage* d = services().storage;
    if (!d) return;
    auto bytes = writeSettings(settings);
    // A name that is no UTF-8 (from another program's window) or a number that is not finite: what
    // can be written is, so that one such value never stops every save.
    if (!bytes) bytes = writeSettings(writable(settings));
    if (!bytes) return failed(l10n::translate("mavelorn::Store", "the settings hold a value that cannot be written"));
    if (keepStored_) {
        // A hand-edited record with one typo must not vanish: keep it before it is replaced.
        if (WriteResult kept = d->keepUnreadable(key); !kept) return failed(kept.problem);
        keepStored_ = false;
    }
    if (WriteResult written = d->setData(key, *bytes); !written) return failed(written.problem);

    auto more = writeLayoutSettings(layouts);
    if (!more) more = writeLayoutSettings(writable(layouts));
    if (!more)
        return failed(l10n::translate("mavelorn::Store", "the monitors' layouts hold a value that cannot be written"));
    if (more == storedLayouts_) return;  // nothing changed in it
    if (keepStoredLayouts_) {
        if (WriteResult kept = d->keepUnreadable(layoutsKey); !kept) return failed(kept.problem);
        keepStoredLayouts_ = false;
    }
    if (WriteResult written = d->setData(layoutsKey, *more); !written) return failed(written.problem);
    storedLayouts_ = *more;
}

void Store::failed(std::string why) {
    // One message a run; later saves still try.
    if (failed_) return;
    failed_ = true;
    untold_.push_back(SaveProblem{false, std::move(why)});
    if (auto* n = services().notifications) n->post(settingsNotSavedNotification);
}

std::optional<SaveProblem> Store::untoldProblem() {
    if (untold_.empty()) return std::nullopt;
    SaveProblem oldest = std::move(untold_.front());
    untold_.erase(untold_.begin());
    return oldest;
}

void Store::saveAndNotify() {
    save();
    if (auto* n = services().notifications) n->post(settingsChangedNotification);
}

std::optional<Shortcut> Store::binding(ActionID action) const {
    auto it = settings.bindings.find(action.rawValue());
    if (it == settings.bindings.end()) return std::nullopt;
    return it->second;
}

void Store::setBinding(std::optional<Shortcut> shortcut, ActionID action) {
    if (shortcut)
        settings.bindings[action.rawValue()] = *shortcut;
    else
        settings.bindings.erase(action.rawValue());
}

}  // namespace mavelorn
