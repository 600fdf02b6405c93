// SPDX-License-Identifier: MIT
// Reading and writing the second settings record, with the same rules as the first.
#include "model/layout_settings.h"

#include <algorithm>
#include <cmath>

#include "model/presets.h"
#include "model/stored_json.h"
#include "model/text.h"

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
    // The name as the first record's reader makes it good, so that it still names its layout.
    return LayoutRef{readBool(member(j, "saved")), LayoutName::madeGood(readString(*name))};
}

void writeChosen(json& j, const LayoutRef& layout) {
    j["layout"] = layout.name;
    j["saved"] = layout.saved;
}

// Absent for a key the table does not know: such an entry is left out.
std::optional<LayoutShortcut> readLayoutShortcut(const json& j) {
    if (!j.is_object()) throw Unreadable{};
    // The name as the first record's reader makes it good, so the shortcut still finds its layout.
    const LayoutRef layout{readBool(member(j, "saved")), LayoutName::madeGood(readString(member(j, "layout")))};
    const auto shortcut = readShortcut(j);
    if (!shortcut) return std::nullopt;
    return LayoutShortcut{layout, *shortcut};
}

// A colour as "#rrggbb".
Rgb readColour(const json& j) {
    const std::string text = readString(j);
    auto hex = [&](std::size_t at) {
        int v = 0;
        for (std::size_t i = at; i < at + 2; ++i) {
            const char c = text[i];
            const int d = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
            if (d < 0) throw Unreadable{};
            v = v * 16 + d;
        }
        return static_cast<std::uint8_t>(v);
    };
    if (text.size() != 7 || text[0] != '#') throw Unreadable{};
    return {hex(1), hex(3), hex(5)};
}

std::string colourText(const Rgb& c) {
    static const char* digits = "0123456789abcdef";
    std::string t = "#";
    for (std::uint8_t v : {c.r, c.g, c.b}) {
        t += digits[v >> 4];
        t += digits[v & 15];
    }
    return t;
}

// A colour left out, or null, is the desktop's accent.
void readLook(const json& j, LayoutSettings& s) {
    if (!j.is_object()) throw Unreadable{};
    auto colour = [&](const char* key, std::optional<Rgb>& into) {
        const auto it = j.find(key);
        if (it == j.end() || it->is_null()) return;
        into = readColour(*it);
    };
    colour("zoneColor", s.overlay.zone);
    colour("highlightColor", s.overlay.highlight);
    field(j, "opacity", [&](const json& v) {
        const double o = readDouble(v);
        if (!std::isfinite(o)) throw Unreadable{};
        s.overlay.opacity = std::clamp(o, 0.0, 1.0);
    });
    field(j, "numbers", [&](const json& v) { s.overlay.numbers = readBool(v); });
    field(j, "everyMonitor", [&](const json& v) { s.overlayOnEveryMonitor = readBool(v); });
}

// Workspaces are numbered from 0; a name that is no such number cannot be read.
int workspaceNumber(const std::string& name) {
    if (name.empty() || name.size() > 6 || name.find_first_not_of("0123456789") != std::string::npos)
        throw Unreadable{};
    return std::stoi(name);
}

void readWorkspaces(const json& j, LayoutSettings& s) {
    if (!j.is_object()) throw Unreadable{};
    field(j, "perWorkspace", [&](const json& v) { s.layoutPerWorkspace = readBool(v); });
    field(j, "shown", [&](const json& v) {
        const auto n = readInt(v);
        if (n < 0 || n > 999999) throw Unreadable{};
        s.shownWorkspace = static_cast<int>(n);
    });
    field(j, "others", [&](const json& v) {
        if (!v.is_object()) throw Unreadable{};
        for (const auto& [name, one] : v.items()) {
            if (!one.is_object()) throw Unreadable{};
            WorkspaceLayouts w;
            w.zones = Presets::pad(readZones(member(one, "zones")));
            for (Zone& z : w.zones) z = heldToRange(z);
            field(one, "monitors", [&](const json& m) {
                w.monitorZones = readMap<std::vector<Zone>>(m, readMonitor);
                for (const auto& [monitor, chosen] : readMap<std::optional<LayoutRef>>(m, readChosen))
                    if (chosen) w.monitorLayouts[monitor] = *chosen;
            });
            field(one, "sharedLayout", [&](const json& v) { w.sharedLayout = readChosen(v); });
            s.otherWorkspaces[workspaceNumber(name)] = std::move(w);
        }
    });
}

std::optional<json> workspacesJSON(const LayoutSettings& s) {
    json others = json::object();
    for (const auto& [n, w] : s.otherWorkspaces) {
        if (!finite(w.zones)) return std::nullopt;
        json monitors = json::object();
        for (const auto& [name, zones] : w.monitorZones) {
            if (!finite(zones)) return std::nullopt;
            monitors[name] = {{"zones", zonesJSON(zones)}};
            if (auto chosen = w.monitorLayouts.find(name); chosen != w.monitorLayouts.end())
                writeChosen(monitors[name], chosen->second);
        }
        json& one = others[std::to_string(n)] = {{"zones", zonesJSON(w.zones)}, {"monitors", monitors}};
        if (w.sharedLayout) writeChosen(one["sharedLayout"] = json::object(), *w.sharedLayout);
    }
    json j = {{"perWorkspace", s.layoutPerWorkspace}, {"others", others}};
    if (s.shownWorkspace) j["shown"] = *s.shownWorkspace;
    return j;
}

json lookJSON(const LayoutSettings& s) {
    json j = {
        {"opacity", s.overlay.opacity}, {"numbers", s.overlay.numbers}, {"everyMonitor", s.overlayOnEveryMonitor}};
    if (s.overlay.zone) j["zoneColor"] = colourText(*s.overlay.zone);
    if (s.overlay.highlight) j["highlightColor"] = colourText(*s.overlay.highlight);
    return j;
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
        field(j, "overlay", [&](const json& v) { readLook(v, s); });
        field(j, "resizeTogether", [&](const json& v) { s.resizeTogether = readBool(v); });
        field(j, "workspaces", [&](const json& v) { readWorkspaces(v, s); });
    } catch (const Unreadable&) {
        return std::nullopt;
    }
    return s;
}

LayoutSettings writable(const LayoutSettings& s) {
    LayoutSettings w;
    for (const auto& [name, zones] : s.monitorZones) {
        std::vector<Zone> kept = zones;
        for (Zone& z : kept)
            if (!finite({z})) z = Zone{z.enabled, 0, 0, 100, 100};
        w.monitorZones.emplace(Text::validUtf8(name), kept);
    }
    w.layoutShortcuts = s.layoutShortcuts;
    for (LayoutShortcut& l : w.layoutShortcuts) l.layout.name = Text::validUtf8(l.layout.name);
    for (const std::string& a : s.offeredActions) w.offeredActions.push_back(Text::validUtf8(a));
    w.overlay = s.overlay;
    if (!std::isfinite(w.overlay.opacity)) w.overlay.opacity = 1;
    w.overlayOnEveryMonitor = s.overlayOnEveryMonitor;
    w.resizeTogether = s.resizeTogether;
    for (const auto& [name, chosen] : s.monitorLayouts)
        w.monitorLayouts.emplace(Text::validUtf8(name), LayoutRef{chosen.saved, Text::validUtf8(chosen.name)});
    if (s.sharedLayout) w.sharedLayout = LayoutRef{s.sharedLayout->saved, Text::validUtf8(s.sharedLayout->name)};
    w.layoutPerWorkspace = s.layoutPerWorkspace;
    w.shownWorkspace = s.shownWorkspace;
    for (const auto& [n, one] : s.otherWorkspaces) {
        WorkspaceLayouts kept;
        kept.zones = one.zones;
        for (Zone& z : kept.zones)
            if (!finite({z})) z = Zone{z.enabled, 0, 0, 100, 100};
        for (const auto& [name, zones] : one.monitorZones) {
            std::vector<Zone> k = zones;
            for (Zone& z : k)
                if (!finite({z})) z = Zone{z.enabled, 0, 0, 100, 100};
            kept.monitorZones.emplace(Text::validUtf8(name), k);
        }
        for (const auto& [name, chosen] : one.monitorLayouts)
            kept.monitorLayouts.emplace(Text::validUtf8(name), LayoutRef{chosen.saved, Text::validUtf8(chosen.name)});
        if (one.sharedLayout)
            kept.sharedLayout = LayoutRef{one.sharedLayout->saved, Text::validUtf8(one.sharedLayout->name)};
        w.otherWorkspaces.emplace(n, std::move(kept));
    }
    return w;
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
    if (!std::isfinite(s.overlay.opacity)) return std::nullopt;
    const auto workspaces = workspacesJSON(s);
    if (!workspaces) return std::nullopt;
    json record = {{"monitors", monitors},   {"layoutShortcuts", shortcuts}, {"offeredActions", s.offeredActions},
                   {"overlay", lookJSON(s)}, {"workspaces", *workspaces},    {"resizeTogether", s.resizeTogether}};
    if (s.sharedLayout) writeChosen(record["sharedLayout"] = json::object(), *s.sharedLayout);
    return dump(record);
}

}  // namespace mavelorn
