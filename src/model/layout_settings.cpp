// SPDX-License-Identifier: MIT
// Reading and writing the second settings record, with the same rules as the first.
#include "model/layout_settings.h"

#include <algorithm>

#include "model/stored_json.h"

namespace mavelorn {

using namespace StoredJSON;

namespace {

// Held to the ranges of the first record's zones, so no zone lands off its screen.
std::vector<Zone> readMonitor(const json& j) {
    if (!j.is_object()) throw Unreadable{};
    std::vector<Zone> zones = readZones(member(j, "zones"));
    for (Zone& z : zones) z = heldToRange(z);
    return zones;
}

// The name of the layout beside a monitor's zones; absent in records that never had one.
std::optional<LayoutRef> readChosen(const json& j) {
    if (!j.is_object()) throw Unreadable{};
    const auto name = j.find("layout");
    if (name == j.end() || name->is_null()) return std::nullopt;
    return LayoutRef{readBool(member(j, "saved")), readString(*name)};
}

void writeChosen(json& j, const LayoutRef& layout) {
    j["layout"] = layout.name;
    j["saved"] = layout.saved;
}

// Absent for a key the table does not know: such an entry is left out.
std::optional<LayoutShortcut> readLayoutShortcut(const json& j) {
    if (!j.is_object()) throw Unreadable{};
    const LayoutRef layout{readBool(member(j, "saved")), readString(member(j, "layout"))};
    const auto shortcut = readShortcut(j);
    if (!shortcut) return std::nullopt;
    return LayoutShortcut{layout, *shortcut};
}

}  // namespace

std::optional<Shortcut> layoutShortcut(const LayoutSettings& s, const LayoutRef& layout) {
    for (const LayoutShortcut& l : s.layoutShortcuts)
        if (l.layout == layout) return l.shortcut;
    return std::nullopt;
}

void setLayoutShortcut(LayoutSettings& s, const LayoutRef& layout, std::optional<Shortcut> shortcut) {
    auto& list = s.layoutShortcuts;
    auto it = std::find_if(list.begin(), list.end(), [&](const LayoutShortcut& l) { return l.layout == layout; });
    if (!shortcut) {
        if (it != list.end()) list.erase(it);
    } else if (it != list.end()) {
        it->shortcut = *shortcut;
    } else {
        list.push_back({layout, *shortcut});
    }
}

std::optional<LayoutSettings> readLayoutSettings(const std::string& text) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    LayoutSettings s;
    try {
        field(j, "monitors", [&](const json& v) {
            s.monitorZones = readMap<std::vector<Zone>>(v, readMonitor);
            for (const auto& [name, chosen] : readMap<std::optional<LayoutRef>>(v, readChosen))
                if (chosen) s.monitorLayouts[name] = *chosen;
        });
        field(j, "sharedLayout", [&](const json& v) { s.sharedLayout = readChosen(v); });
        field(j, "layoutShortcuts", [&](const json& v) {
            s.layoutShortcuts.clear();
            for (const auto& one : readArray<std::optional<LayoutShortcut>>(v, readLayoutShortcut))
                if (one) s.layoutShortcuts.push_back(*one);
        });
        field(j, "offeredActions", [&](const json& v) { s.offeredActions = readArray<std::string>(v, readString); });
    } catch (const Unreadable&) {
        return std::nullopt;
    }
    return s;
}

std::optional<std::string> writeLayoutSettings(const LayoutSettings& s) {
    json monitors = json::object();
    for (const auto& [name, zones] : s.monitorZones) {
        if (!finite(zones)) return std::nullopt;
        monitors[name] = {{"zones", zonesJSON(zones)}};
        if (auto chosen = s.monitorLayouts.find(name); chosen != s.monitorLayouts.end())
            writeChosen(monitors[name], chosen->second);
    }
    json shortcuts = json::array();
    for (const auto& l : s.layoutShortcuts) {
        json b = shortcutJSON(l.shortcut);
        b["layout"] = l.layout.name;
        b["saved"] = l.layout.saved;
        shortcuts.push_back(b);
    }
    json record = {{"monitors", monitors}, {"layoutShortcuts", shortcuts}, {"offeredActions", s.offeredActions}};
    if (s.sharedLayout) writeChosen(record["sharedLayout"] = json::object(), *s.sharedLayout);
    return dump(record);
}

}  // namespace mavelorn
