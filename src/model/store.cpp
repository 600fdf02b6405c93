// SPDX-License-Identifier: MIT
// Loading and saving the settings record through the Defaults seam.
#include "model/store.h"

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
    if (Defaults* d = services().defaults) {
        if (auto bytes = d->data(key)) {
            loaded = readSettings(*bytes);
            if (!loaded) unreadable_ = *bytes;
        }
    }
    settings = loaded ? *loaded : AppSettings();
    settings.zones = Presets::pad(settings.zones);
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
