// SPDX-License-Identifier: MIT
// The layout document: written like the stored form, read with a message for every fault.
#include "model/layout_file.h"

#include <cmath>

#include "base/l10n.h"

#include "model/settings.h"
#include "model/stored_json.h"

namespace mavelorn::LayoutFile {

using nlohmann::json;

namespace {

// Rounding of decimal values in a hand-written file must not make an edge zone fail.
constexpr double edgeSlack = 1e-9;

struct Bad {
    std::string problem;
};

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// The messages name the file's keys as the file writes them, in quotes, in every language.
double number(const json& zone, const char* key, const std::string& which, double min, double max) {
    const auto it = zone.find(key);
    if (it == zone.end())
        throw Bad{l10n::arg(l10n::translate("mavelorn::LayoutFile", "Zone %1 has no \"%2\"."), {which, key})};
    if (!it->is_number())
        throw Bad{
            l10n::arg(l10n::translate("mavelorn::LayoutFile", "Zone %1: \"%2\" must be a number."), {which, key})};
    const double v = it->get<double>();
    if (!std::isfinite(v) || v < min || v > max)
        throw Bad{l10n::arg(l10n::translate("mavelorn::LayoutFile", "Zone %1: \"%2\" must be from %3 to %4."),
                            {which, key, std::to_string(int(min)), std::to_string(int(max))})};
    return v;
}

Zone readZone(const json& j, std::size_t index) {
    const std::string which = std::to_string(index + 1);
    if (!j.is_object())
        throw Bad{
            l10n::arg(l10n::translate("mavelorn::LayoutFile",
                                      "Zone %1 is not an object with \"enabled\", \"x\", \"y\", \"w\" and \"h\"."),
                      {which})};
    const auto enabled = j.find("enabled");
    if (enabled == j.end())
        throw Bad{l10n::arg(l10n::translate("mavelorn::LayoutFile", "Zone %1 has no \"%2\"."), {which, "enabled"})};
    if (!enabled->is_boolean())
        throw Bad{
            l10n::arg(l10n::translate("mavelorn::LayoutFile", "Zone %1: \"enabled\" must be true or false."), {which})};
    Zone z{enabled->get<bool>(), number(j, "x", which, 0, 100), number(j, "y", which, 0, 100),
           number(j, "w", which, minimumZoneSize, 100), number(j, "h", which, minimumZoneSize, 100)};
    if (z.x + z.w > 100 + edgeSlack)
        throw Bad{l10n::arg(
            l10n::translate("mavelorn::LayoutFile", "Zone %1 reaches past the right edge (x + w is more than 100)."),
            {which})};
    if (z.y + z.h > 100 + edgeSlack)
        throw Bad{l10n::arg(
            l10n::translate("mavelorn::LayoutFile", "Zone %1 reaches past the bottom edge (y + h is more than 100)."),
            {which})};
    return z;
}

}  // namespace

std::optional<std::string> write(const Layout& layout) {
    if (!StoredJSON::finite(layout.zones)) return std::nullopt;
    const auto text = StoredJSON::dump({{"name", layout.name}, {"zones", StoredJSON::zonesJSON(layout.zones)}}, 2);
    if (!text) return std::nullopt;
    return *text + "\n";
}

ReadResult read(const std::string& text) {
    if (text.size() > maxBytes)
        return {std::nullopt, l10n::arg(l10n::translate("mavelorn::LayoutFile",
                                                        "The file is larger than a layout can be (more than %1 KiB)."),
                                        {std::to_string(maxBytes / 1024)})};
    json j;
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        if (e.byte > text.size())
            return {std::nullopt, l10n::translate("mavelorn::LayoutFile", "The file is not JSON (at its end).")};
        return {std::nullopt, l10n::arg(l10n::translate("mavelorn::LayoutFile", "The file is not JSON (at byte %1)."),
                                        {std::to_string(e.byte)})};
    } catch (const json::exception&) {
        // The parser's other refusal: a number beyond what a double holds.
        return {std::nullopt, l10n::translate("mavelorn::LayoutFile", "The file holds a number too large to read.")};
    }
    try {
        if (!j.is_object())
            throw Bad{l10n::translate("mavelorn::LayoutFile",
                                      "The file holds no layout: a JSON object with \"name\" and \"zones\".")};
        const auto name = j.find("name");
        if (name == j.end()) throw Bad{l10n::translate("mavelorn::LayoutFile", "The layout has no \"name\".")};
        if (!name->is_string()) throw Bad{l10n::translate("mavelorn::LayoutFile", "\"name\" must be text.")};
        Layout layout;
        layout.name = trimmed(name->get<std::string>());
        if (layout.name.empty()) throw Bad{l10n::translate("mavelorn::LayoutFile", "\"name\" is empty.")};
        // Else the name shown would not be the name stored.
        if (const auto problem = LayoutName::problem(layout.name)) throw Bad{*problem};
        const auto zones = j.find("zones");
        if (zones == j.end()) throw Bad{l10n::translate("mavelorn::LayoutFile", "The layout has no \"zones\".")};
        if (!zones->is_array())
            throw Bad{l10n::translate("mavelorn::LayoutFile", "\"zones\" must be a list of zones.")};
        if (zones->empty()) throw Bad{l10n::translate("mavelorn::LayoutFile", "\"zones\" holds no zone.")};
        if (zones->size() > 9)
            throw Bad{
                l10n::arg(l10n::translate("mavelorn::LayoutFile", "\"zones\" holds %1 zones; a layout has at most 9."),
                          {std::to_string(zones->size())})};
        for (std::size_t i = 0; i < zones->size(); ++i) layout.zones.push_back(readZone((*zones)[i], i));
        return {layout, ""};
    } catch (const Bad& bad) {
        return {std::nullopt, bad.problem};
    }
}

}  // namespace mavelorn::LayoutFile
