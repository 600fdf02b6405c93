// Loading and saving the settings record through the Defaults seam.
#include "model/store.h"

#include <algorithm>
#include <memory>

#include "model/presets.h"
#include "platform/services.h"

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

Store::Store() {
    std::optional<AppSettings> loaded;
    std::optional<LayoutSettings> loadedLayouts;
    bool recordStored = false;
    if (Defaults* d = services().defaults) {
        if (auto bytes = d->data(key)) {
            recordStored = true;
            loaded = readSettings(*bytes);
            if (!loaded) unreadable_ = *bytes;
        }
        if (auto bytes = d->data(layoutsKey)) {
            loadedLayouts = readLayoutSettings(*bytes);
            if (loadedLayouts)
                storedLayouts_ = *bytes;
            else
                unreadableLayouts_ = *bytes;
        }
    }
    settings = loaded ? *loaded : AppSettings();
    settings.zones = Presets::pad(settings.zones);
    layouts = loadedLayouts ? *loadedLayouts : LayoutSettings();
    for (auto& [name, zones] : layouts.monitorZones) zones = Presets::pad(zones);
    offerNewActions(recordStored && loaded);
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
        const Binding b = a.defaultBinding();
        const bool taken = std::any_of(settings.bindings.begin(), settings.bindings.end(),
                                       [&](const auto& entry) { return entry.second == b; });
        if (!taken) settings.bindings[name] = b;
    }
}

void Store::save() {
    auto bytes = writeSettings(settings);
    if (!bytes) return;
    Defaults* d = services().defaults;
    if (!d) return;
    if (unreadable_) {
        // A hand-edited record with one typo must not vanish: keep it before it is replaced.
        if (!d->keepUnreadable(key, *unreadable_)) return;
        unreadable_.reset();
    }
    d->setData(key, *bytes);

    auto more = writeLayoutSettings(layouts);
    if (!more || more == storedLayouts_) return;
    if (unreadableLayouts_) {
        if (!d->keepUnreadable(layoutsKey, *unreadableLayouts_)) return;
        unreadableLayouts_.reset();
    }
    if (d->setData(layoutsKey, *more)) storedLayouts_ = *more;
}

void Store::saveAndNotify() {
    save();
    if (auto* n = services().notifications) n->post(settingsChangedNotification);
}

std::optional<Binding> Store::binding(ActionID action) const {
    auto it = settings.bindings.find(action.rawValue());
    if (it == settings.bindings.end()) return std::nullopt;
    return it->second;
}

void Store::setBinding(std::optional<Binding> binding, ActionID action) {
    if (binding)
        settings.bindings[action.rawValue()] = *binding;
    else
        settings.bindings.erase(action.rawValue());
}

}  // namespace mavelorn
