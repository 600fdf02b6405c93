// SPDX-License-Identifier: MIT
// The one owner of the settings record, the settings-changed notification and the pause flag.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/action_id.h"
#include "model/layout_settings.h"
#include "model/settings.h"

namespace mavelorn {

inline constexpr const char* settingsChangedNotification = "mavelornSettingsChanged";
// Posted after an application's zone was remembered (saved silently, so without the one above).
inline constexpr const char* appZonesChangedNotification = "mavelornAppZonesChanged";
// Posted when a save fails for the first time in a run; Store::untoldProblem says why.
inline constexpr const char* settingsNotSavedNotification = "mavelornSettingsNotSaved";

// Why the settings cannot be saved, or why they were not read.
struct SaveProblem {
    // The stored record exists but cannot be read: it is left as it is and nothing is saved this run.
    bool refused = false;
    std::string why;  // the place and the cause
    // The stored record was too large to read: the program runs on fresh settings, and the record
    // is kept aside before the first save replaces it.
    bool setAside = false;
    friend bool operator==(const SaveProblem&, const SaveProblem&) = default;
};

class Store {
public:
    // Loaded from the installed storage on first use.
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
    std::optional<Shortcut> binding(ActionID action) const;
    void setBinding(std::optional<Shortcut> shortcut, ActionID action);

    // What the user is to be told about reading and saving, each problem once: a refusal or a
    // record set aside when loading, and the first save of a run that fails. Each call gives the
    // oldest not given yet.
    std::optional<SaveProblem> untoldProblem();

private:
    Store();
    // Gives the factory shortcuts of actions the stored record has not known yet.
    void offerNewActions(bool recordStored);
    void failed(std::string why);

    // The stored value could not be read as a record: it is kept aside before the first save.
    bool keepStored_ = false;
    // A stored record exists but cannot be read: nothing is saved this run.
    bool refused_ = false;
    // A save failed this run already; later failures are not told again.
    bool failed_ = false;
    std::vector<SaveProblem> untold_;
    bool keepStoredLayouts_ = false;
    // The second record as last read or written, so a save that changes nothing in it leaves it be.
    std::optional<std::string> storedLayouts_;
};

struct Runtime {
    static inline bool paused = false;
};

}  // namespace mavelorn
