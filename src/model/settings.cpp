// SPDX-License-Identifier: MIT
// Reading and writing the settings record, field by field.
#include "model/settings.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "model/action_id.h"
#include "model/presets.h"
#include "model/stored_json.h"
#include "model/text.h"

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

// The step of the editor's grid nearest to a stored one; the smaller of two as near.
double nearestGridStep(double v) {
    v = held(v, gridSteps[0], gridSteps[std::size(gridSteps) - 1]);
    double best = gridSteps[0];
    for (double step : gridSteps)
        if (std::abs(v - step) < std::abs(v - best)) best = step;
    return best;
}

// Hand-edited numbers stay within what the settings window offers, so no zone lands off its screen
// and the editor's grid is one it shows.
void holdToRanges(AppSettings& s) {
    s.gap = held(s.gap, 0, maximumGap);
    s.margin = held(s.margin, 0, maximumMargin);
    s.gridStep = nearestGridStep(s.gridStep);
    for (Zone& z : s.zones) z = heldToRange(z);
    for (Layout& l : s.userLayouts) {
        l.name = LayoutName::madeGood(l.name);
        for (Zone& z : l.zones) z = heldToRange(z);
    }
}

double finiteOr(double v, double fresh) { return std::isfinite(v) ? v : fresh; }

void makeFinite(std::vector<Zone>& zones) {
    for (Zone& z : zones)
        if (!finite({z}))
            z = heldToRange({z.enabled, finiteOr(z.x, 0), finiteOr(z.y, 0), finiteOr(z.w, 100), finiteOr(z.h, 100)});
}

// A map with its keys made valid; of keys that become one, the first stays.
template <typename T>
std::map<std::string, T> validKeys(const std::map<std::string, T>& m) {
    std::map<std::string, T> out;
    for (const auto& [k, v] : m) out.emplace(Text::validUtf8(k), v);
    return out;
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

AppSettings writable(const AppSettings& s) {
    const AppSettings fresh;
    AppSettings w = s;
    w.gap = finiteOr(s.gap, fresh.gap);
    w.margin = finiteOr(s.margin, fresh.margin);
    w.gridStep = finiteOr(s.gridStep, fresh.gridStep);
    w.lastUpdateCheck = finiteOr(s.lastUpdateCheck, fresh.lastUpdateCheck);
    makeFinite(w.zones);
    w.bindings = validKeys(s.bindings);
    for (Layout& l : w.userLayouts) {
        l.name = Text::validUtf8(l.name);
        makeFinite(l.zones);
    }
    for (std::string& app : w.ignoredApps) app = Text::validUtf8(app);
    w.appZones = validKeys(s.appZones);
    return w;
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
