// The one owner of the settings record, the settings-changed notification and the pause flag.
#pragma once

#include <optional>
#include <string>

#include "model/action_id.h"
#include "model/layout_settings.h"
#include "model/settings.h"

namespace mavelorn {

inline constexpr const char* settingsChangedNotification = "mavelornSettingsChanged";

class Store {
public:
    // Loaded from the installed Defaults on first use.
    static Store& shared();
    // Drops the shared store so the next use loads afresh; for tests.
    static void resetShared();

    AppSettings settings;
    const std::string key = "mavelorn.settings.v1";
    // The second record beside the first, saved with it.
    LayoutSettings layouts;
    const std::string layoutsKey = "mavelorn.layouts.v1";

    void save();
    void saveAndNotify();
    std::optional<Binding> binding(ActionID action) const;
    void setBinding(std::optional<Binding> binding, ActionID action);

private:
    Store();
    // Gives the factory shortcuts of actions the stored record has not known yet.
    void offerNewActions(bool recordStored);
    // Bytes of a stored record that could not be read, kept aside before the first save.
    std::optional<std::string> unreadable_;
    std::optional<std::string> unreadableLayouts_;
    // The second record as last read or written, so a save that changes nothing in it leaves it be.
    std::optional<std::string> storedLayouts_;
};

struct Runtime {
    static inline bool paused = false;
};

}  // namespace mavelorn
