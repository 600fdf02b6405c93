// SPDX-License-Identifier: MIT
// Reading and writing the settings record, field by field.
#include "model/settings.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "model/action_id.h"
#include "model/presets.h"

namespace mavelorn {

using nlohmann::json;

AppSettings::AppSettings() : zones(Presets::all().front().zones), bindings(defaultBindings()) {}

std::map<std::string, Binding> AppSettings::defaultBindings() {
    std::map<std::string, Binding> m;
    for (ActionID a : ActionID::allCases()) m[a.rawValue()] = a.defaultBinding();
    return m;
}

namespace {

// Any failure to read a present value makes the whole record unreadable.
struct Unreadable {};

double readDouble(const json& j) {
    if (!j.is_number()) throw Unreadable{};
    return j.get<double>();
}

bool readBool(const json& j) {
    if (!j.is_boolean()) throw Unreadable{};
    return j.get<bool>();
}

std::string readString(const json& j) {
    if (!j.is_string()) throw Unreadable{};
    return j.get<std::string>();
}

// Integers must be integral numbers that fit a signed 64-bit value; 2.0 is integral, 1.5 is not.
std::int64_t readInt(const json& j) {
    // Asked first: the JSON library counts unsigned numbers as integers too.
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT64_MAX)) throw Unreadable{};
        return static_cast<std::int64_t>(u);
    }
    if (j.is_number_integer()) return j.get<std::int64_t>();
    if (j.is_number_float()) {
        // An integer below -2^63 arrives here as a float rounded to -2^63 itself, so that bound is
        // left out too.
        const double d = j.get<double>();
        if (!std::isfinite(d) || d != std::trunc(d) || d <= -9223372036854775808.0 || d >= 9223372036854775808.0)
            throw Unreadable{};
        return static_cast<std::int64_t>(d);
    }
    throw Unreadable{};
}

const json& member(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) throw Unreadable{};
    return *it;
}

Zone readZone(const json& j) {
    if (!j.is_object()) throw Unreadable{};
    return Zone{readBool(member(j, "enabled")), readDouble(member(j, "x")), readDouble(member(j, "y")),
                readDouble(member(j, "w")), readDouble(member(j, "h"))};
}

std::vector<Zone> readZones(const json& j) {
    if (!j.is_array()) throw Unreadable{};
    std::vector<Zone> zones;
    for (const auto& z : j) zones.push_back(readZone(z));
    return zones;
}

Binding readBinding(const json& j) {
    if (!j.is_object()) throw Unreadable{};
    return Binding{readInt(member(j, "keyCode")), readInt(member(j, "mods"))};
}

Layout readLayout(const json& j) {
    if (!j.is_object()) throw Unreadable{};
    return Layout{readString(member(j, "name")), readZones(member(j, "zones"))};
}

template <typename T, typename F>
std::vector<T> readArray(const json& j, F readOne) {
    if (!j.is_array()) throw Unreadable{};
    std::vector<T> out;
    for (const auto& e : j) out.push_back(readOne(e));
    return out;
}

template <typename T, typename F>
std::map<std::string, T> readMap(const json& j, F readOne) {
    if (!j.is_object()) throw Unreadable{};
    std::map<std::string, T> out;
    for (auto it = j.begin(); it != j.end(); ++it) out[it.key()] = readOne(it.value());
    return out;
}

// Runs read on the value under key unless the key is missing or null.
template <typename F>
void field(const json& object, const char* key, F read) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return;
    read(*it);
}

json zoneJSON(const Zone& z) { return {{"enabled", z.enabled}, {"x", z.x}, {"y", z.y}, {"w", z.w}, {"h", z.h}}; }

json zonesJSON(const std::vector<Zone>& zones) {
    json a = json::array();
    for (const auto& z : zones) a.push_back(zoneJSON(z));
    return a;
}

double held(double v, double low, double high) { return std::min(std::max(v, low), high); }

// Inside the layout and at least the minimum size, by the rule of the Layouts tab's fields, so
// that every zone the settings window saves comes back unchanged.
Zone heldToRange(Zone z) {
    z.x = held(z.x, 0, 100 - minimumZoneSize);
    z.y = held(z.y, 0, 100 - minimumZoneSize);
    z.w = std::max(z.w, minimumZoneSize);
    if (z.x + z.w > 100) z.w = 100 - z.x;
    z.h = std::max(z.h, minimumZoneSize);
    if (z.y + z.h > 100) z.h = 100 - z.y;
    return z;
}

// Hand-edited numbers stay within what the settings window offers, so no zone lands off its screen.
void holdToRanges(AppSettings& s) {
    s.gap = held(s.gap, 0, maximumGap);
    s.margin = held(s.margin, 0, maximumMargin);
    for (Zone& z : s.zones) z = heldToRange(z);
    for (Layout& l : s.userLayouts)
        for (Zone& z : l.zones) z = heldToRange(z);
}

bool finite(const std::vector<Zone>& zones) {
    for (const auto& z : zones)
        if (!std::isfinite(z.x) || !std::isfinite(z.y) || !std::isfinite(z.w) || !std::isfinite(z.h)) return false;
    return true;
}

}  // namespace

std::optional<AppSettings> readSettings(const std::string& text) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    AppSettings s;
    try {
        field(j, "zones", [&](const json& v) { s.zones = readZones(v); });
        field(j, "bindings", [&](const json& v) { s.bindings = readMap<Binding>(v, readBinding); });
        field(j, "userLayouts", [&](const json& v) { s.userLayouts = readArray<Layout>(v, readLayout); });
        field(j, "gap", [&](const json& v) { s.gap = readDouble(v); });
        field(j, "margin", [&](const json& v) { s.margin = readDouble(v); });
        field(j, "dragEnabled", [&](const json& v) { s.dragEnabled = readBool(v); });
        field(j, "dragTrigger", [&](const json& v) { s.dragTrigger = readString(v); });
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
    for (const auto& [k, b] : s.bindings) bindings[k] = {{"keyCode", b.keyCode}, {"mods", b.mods}};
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
        {"dragTrigger", s.dragTrigger},
        {"edgeSnap", s.edgeSnap},
        {"ignoredApps", s.ignoredApps},
        {"hasOnboarded", s.hasOnboarded},
        {"gridStep", s.gridStep},
        {"lastUpdateCheck", s.lastUpdateCheck},
        {"rememberApps", s.rememberApps},
        {"appZones", appZones},
    };
    try {
        // Texts that are not valid UTF-8 cannot be written as JSON.
        return j.dump(-1, ' ', false, json::error_handler_t::strict);
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

}  // namespace mavelorn
