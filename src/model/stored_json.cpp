// SPDX-License-Identifier: MIT
// The shared readers and writers of the stored JSON forms.
#include "model/stored_json.h"

#include <algorithm>
#include <cmath>

#include "model/settings.h"

namespace mavelorn::StoredJSON {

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

std::vector<Zone> readZones(const json& j) { return readArray<Zone>(j, readZone); }

namespace {

// The records store a shortcut's modifiers as a mask of these bits (the first form of the
// record defined them); other bits are not modifiers a shortcut can hold.
constexpr std::int64_t storedSuper = 256, storedShift = 512, storedAlt = 2048, storedCtrl = 4096;

}  // namespace

std::optional<Shortcut> readShortcut(const json& j) {
    if (!j.is_object()) throw Unreadable{};
    const std::int64_t code = readInt(member(j, "keyCode"));
    const std::int64_t mask = readInt(member(j, "mods"));
    const Key* key = Keys::byStoredCode(code);
    if (!key) return std::nullopt;
    Modifiers mods;
    if (mask & storedCtrl) mods = mods | Modifier::ctrl;
    if (mask & storedAlt) mods = mods | Modifier::alt;
    if (mask & storedShift) mods = mods | Modifier::shift;
    if (mask & storedSuper) mods = mods | Modifier::super;
    return Shortcut{key->code, mods};
}

Layout readLayout(const json& j) {
    if (!j.is_object()) throw Unreadable{};
    return Layout{readString(member(j, "name")), readZones(member(j, "zones"))};
}

json zoneJSON(const Zone& z) { return {{"enabled", z.enabled}, {"x", z.x}, {"y", z.y}, {"w", z.w}, {"h", z.h}}; }

json zonesJSON(const std::vector<Zone>& zones) {
    json a = json::array();
    for (const auto& z : zones) a.push_back(zoneJSON(z));
    return a;
}

json shortcutJSON(const Shortcut& s) {
    const Key* key = Keys::byCode(s.key);
    std::int64_t mask = 0;
    if (s.mods.has(Modifier::ctrl)) mask |= storedCtrl;
    if (s.mods.has(Modifier::alt)) mask |= storedAlt;
    if (s.mods.has(Modifier::shift)) mask |= storedShift;
    if (s.mods.has(Modifier::super)) mask |= storedSuper;
    return {{"keyCode", key ? key->storedCode : -1}, {"mods", mask}};
}

DragTrigger readDragTrigger(const std::string& stored, DragTrigger unknown) {
    if (stored == "always") return std::nullopt;
    if (stored == "shift") return Modifier::shift;
    if (stored == "control") return Modifier::ctrl;
    if (stored == "option") return Modifier::alt;
    if (stored == "command") return Modifier::super;
    return unknown;
}

std::string dragTriggerText(DragTrigger t) {
    if (!t) return "always";
    switch (*t) {
        case Modifier::ctrl:
            return "control";
        case Modifier::alt:
            return "option";
        case Modifier::super:
            return "command";
        case Modifier::shift:
            break;
    }
    return "shift";
}

namespace {
double held(double v, double low, double high) { return std::min(std::max(v, low), high); }
}  // namespace

Zone heldToRange(Zone z) {
    z.x = held(z.x, 0, 100 - minimumZoneSize);
    z.y = held(z.y, 0, 100 - minimumZoneSize);
    z.w = std::max(z.w, minimumZoneSize);
    if (z.x + z.w > 100) z.w = 100 - z.x;
    z.h = std::max(z.h, minimumZoneSize);
    if (z.y + z.h > 100) z.h = 100 - z.y;
    return z;
}

bool finite(const std::vector<Zone>& zones) {
    for (const auto& z : zones)
        if (!std::isfinite(z.x) || !std::isfinite(z.y) || !std::isfinite(z.w) || !std::isfinite(z.h)) return false;
    return true;
}

std::optional<std::string> dump(const json& j, int indent) {
    try {
        return j.dump(indent, ' ', false, json::error_handler_t::strict);
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

}  // namespace mavelorn::StoredJSON
