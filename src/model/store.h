// The one owner of the settings record, the settings-changed notification and the pause flag.
#pragma once

#include <optional>
#include <string>

#include "model/action_id.h"
#include "model/settings.h"

namespace mavelorn {

inline constexpr const char* settingsChangedNotification = "mavelornSettingsChanged";
// Posted after an application's zone was remembered (saved silently, so without the one above).
inline constexpr const char* appZonesChangedNotification = "mavelornAppZonesChanged";

class Store {
public:
    // Loaded from the installed Defaults on first use.
    static Store& shared();
    // Drops the shared store so the next use loads afresh; for tests.
    static void resetShared();

    AppSettings settings;
    const std::string key = "mavelorn.settings.v1";

    void save();
    void saveAndNotify();
    std::optional<Binding> binding(ActionID action) const;
    void setBinding(std::optional<Binding> binding, ActionID action);

private:
    Store();
    // Bytes of a stored record that could not be read, kept aside before the first save.
    std::optional<std::string> unreadable_;
};

struct Runtime {
    static inline bool paused = false;
};

}  // namespace mavelorn
