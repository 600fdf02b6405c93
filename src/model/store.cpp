// SPDX-License-Identifier: MIT
// Loading and saving the settings record through the Storage seam.
#include "model/store.h"

#include <algorithm>
#include <memory>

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
                           bool& keep, std::optional<SaveProblem>& problem,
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
            keep = true;
            break;
        case StoredData::Kind::unreadable:
            if (!problem) problem = SaveProblem{true, stored.problem};
            break;
    }
    return record;
}

}  // namespace

Store::Store() {
    std::optional<AppSettings> loaded;
    std::optional<LayoutSettings> loadedLayouts;
    if (Storage* d = services().storage) {
        loaded = load<AppSettings>(*d, key, readSettings, keepStored_, problem_);
        // The second record, with the same care.
        loadedLayouts =
            load<LayoutSettings>(*d, layoutsKey, readLayoutSettings, keepStoredLayouts_, problem_, &storedLayouts_);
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
    if (problem_ && problem_->refused) return;
    Storage* d = services().storage;
    if (!d) return;
    auto bytes = writeSettings(settings);
    if (!bytes) return failed("the settings hold a name that is not valid UTF-8 or a number that is not finite");
    if (keepStored_) {
        // A hand-edited record with one typo must not vanish: keep it before it is replaced.
        if (WriteResult kept = d->keepUnreadable(key); !kept) return failed(kept.problem);
        keepStored_ = false;
    }
    if (WriteResult written = d->setData(key, *bytes); !written) return failed(written.problem);

    auto more = writeLayoutSettings(layouts);
    if (!more)
        return failed("the monitors' layouts hold a name that is not valid UTF-8 or a number that is not finite");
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
    if (told_ || problem_) return;
    problem_ = SaveProblem{false, std::move(why)};
    if (auto* n = services().notifications) n->post(settingsNotSavedNotification);
}

std::optional<SaveProblem> Store::untoldProblem() {
    if (told_ || !problem_) return std::nullopt;
    told_ = true;
    return problem_;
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
