// SPDX-License-Identifier: MIT
// Reading and writing the settings record, field by field.
#include "model/settings.h"

#include <algorithm>
#include <cmath>

#include "model/action_id.h"
#include "model/presets.h"
#include "model/stored_json.h"

namespace mavelorn {

AppSettings::AppSettings() : zones(Presets::all().front().zones), bindings(defaultBindings()) {}

std::map<std::string, Shortcut> AppSettings::defaultBindings() {
    std::map<std::string, Shortcut> m;
    for (ActionID a : ActionID::allCases()) m[a.rawValue()] = a.factoryShortcut();
    return m;
}

using namespace StoredJSON;

namespace {

double held(double v, double low, double high) { return std::min(std::max(v, low), high); }

// Hand-edited numbers stay within what the settings window offers, so no zone lands off its screen.
void holdToRanges(AppSettings& s) {
    s.gap = held(s.gap, 0, maximumGap);
    s.margin = held(s.margin, 0, maximumMargin);
    for (Zone& z : s.zones) z = heldToRange(z);
    for (Layout& l : s.userLayouts)
        for (Zone& z : l.zones) z = heldToRange(z);
}

}  // namespace

std::optional<AppSettings> readSettings(const std::string& text) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    AppSettings s;
    try {
        field(j, "zones", [&](const json& v) { s.zones = readZones(v); });
        field(j, "bindings", [&](const json& v) {
            s.bindings.clear();
            // A key the table does not know gives no shortcut.
            for (const auto& [name, shortcut] : readMap<std::optional<Shortcut>>(v, readShortcut))
                if (shortcut) s.bindings[name] = *shortcut;
        });
        field(j, "userLayouts", [&](const json& v) { s.userLayouts = readArray<Layout>(v, readLayout); });
        field(j, "gap", [&](const json& v) { s.gap = readDouble(v); });
        field(j, "margin", [&](const json& v) { s.margin = readDouble(v); });
        field(j, "dragEnabled", [&](const json& v) { s.dragEnabled = readBool(v); });
        // A name the program does not know reads as Shift, as it always has.
        field(j, "dragTrigger",
              [&](const json& v) { s.dragTrigger = readDragTrigger(readString(v), Modifier::shift); });
        field(j, "edgeSnap", [&](const json& v) { s.edgeSnap = readBool(v); });
        field(j, "ignoredApps", [&](const json& v) { s.ignoredApps = readArray<std::string>(v, readString); });
        field(j, "hasOnboarded", [&](const json& v) { s.hasOnboarded = readBool(v); });
        field(j, "gridStep", [&](const json& v) { s.gridStep = readDouble(v); });
        field(j, "lastUpdateCheck", [&](const json& v) { s.lastUpdateCheck = readDouble(v); });
        field(j, "rememberApps", [&](const json& v) { s.rememberApps = readBool(v); });
        field(j, "appZones", [&](const json& v) { s.appZones = readMap<std::int64_t>(v, readInt); });
    } catch (const Unreadable&) {
        return std::nullopt;
    }
    holdToRanges(s);
    return s;
}

std::optional<std::string> writeSettings(const AppSettings& s) {
    // JSON has no infinities or NaN: such a record cannot be written faithfully.
    if (!std::isfinite(s.gap) || !std::isfinite(s.margin) || !std::isfinite(s.gridStep) ||
        !std::isfinite(s.lastUpdateCheck) || !finite(s.zones))
        return std::nullopt;
    for (const auto& l : s.userLayouts)
        if (!finite(l.zones)) return std::nullopt;

    json bindings = json::object();
    for (const auto& [k, b] : s.bindings) bindings[k] = shortcutJSON(b);
    json layouts = json::array();
    for (const auto& l : s.userLayouts) layouts.push_back({{"name", l.name}, {"zones", zonesJSON(l.zones)}});
    json appZones = json::object();
    for (const auto& [k, v] : s.appZones) appZones[k] = v;

    json j = {
        {"zones", zonesJSON(s.zones)},
        {"bindings", bindings},
        {"userLayouts", layouts},
        {"gap", s.gap},
        {"margin", s.margin},
        {"dragEnabled", s.dragEnabled},
        {"dragTrigger", dragTriggerText(s.dragTrigger)},
        {"edgeSnap", s.edgeSnap},
        {"ignoredApps", s.ignoredApps},
        {"hasOnboarded", s.hasOnboarded},
        {"gridStep", s.gridStep},
        {"lastUpdateCheck", s.lastUpdateCheck},
        {"rememberApps", s.rememberApps},
        {"appZones", appZones},
    };
    // Texts that are not valid UTF-8 cannot be written as JSON.
    return dump(j);
}

}  // namespace mavelorn
