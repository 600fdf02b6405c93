// SPDX-License-Identifier: MIT
// The settings record and its stored JSON form.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/zone.h"

namespace mavelorn {

// The ranges the settings window offers: the General tab's sliders, and the smallest zone width or
// height in percent that the zone editor and the Layouts tab's fields give. Values read from a
// record are held to them.
inline constexpr double maximumGap = 40;
inline constexpr double maximumMargin = 60;
inline constexpr double minimumZoneSize = 2;
// The steps of the zone editor's grid, "Off" first; a record's step is held to the nearest.
inline constexpr double gridSteps[] = {0, 1, 2.5, 5, 10};

struct AppSettings {
    std::vector<Zone> zones;
    // The shortcut of each action that has one, by the action's stored name.
    std::map<std::string, Shortcut> bindings;
    std::vector<Layout> userLayouts;
    double gap = 0;
    double margin = 0;
    bool dragEnabled = true;
    DragTrigger dragTrigger = Modifier::shift;
    bool edgeSnap = false;
    std::vector<std::string> ignoredApps;
    bool hasOnboarded = false;
    double gridStep = 5;
    double lastUpdateCheck = 0;
    bool rememberApps = true;
    std::map<std::string, std::int64_t> appZones;

    AppSettings();  // the fresh record
    static std::map<std::string, Shortcut> defaultBindings();

    friend bool operator==(const AppSettings&, const AppSettings&) = default;
};

// Reads a stored record; absent when any present field cannot be read as its type. Numbers are
// held to the ranges above, and saved layouts' names made good (LayoutName::madeGood).
std::optional<AppSettings> readSettings(const std::string& json);
// Compact JSON with all fourteen keys; absent when the record cannot be written (a non-finite
// number, a text that is not UTF-8).
std::optional<std::string> writeSettings(const AppSettings& settings);
// The record with what JSON cannot carry made so that it can: the ill-formed parts of texts that
// are not UTF-8 replaced, numbers that are not finite as a fresh record has them.
AppSettings writable(const AppSettings& settings);

}  // namespace mavelorn
