// SPDX-License-Identifier: MIT
// The layout document: written like the stored form, read with a message for every fault.
#include "model/layout_file.h"

#include <cmath>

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

std::string quoted(const std::string& key) { return "\"" + key + "\""; }

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

double number(const json& zone, const std::string& key, const std::string& which, double min, double max) {
    const auto it = zone.find(key);
    if (it == zone.end()) throw Bad{which + " has no " + quoted(key) + "."};
    if (!it->is_number()) throw Bad{which + ": " + quoted(key) + " must be a number."};
    const double v = it->get<double>();
    if (!std::isfinite(v) || v < min || v > max)
        throw Bad{which + ": " + quoted(key) + " must be from " + std::to_string(int(min)) + " to " +
                  std::to_string(int(max)) + "."};
    return v;
}

Zone readZone(const json& j, std::size_t index) {
    const std::string which = "Zone " + std::to_string(index + 1);
    if (!j.is_object()) throw Bad{which + " is not an object with \"enabled\", \"x\", \"y\", \"w\" and \"h\"."};
    const auto enabled = j.find("enabled");
    if (enabled == j.end()) throw Bad{which + " has no \"enabled\"."};
    if (!enabled->is_boolean()) throw Bad{which + ": \"enabled\" must be true or false."};
    Zone z{enabled->get<bool>(), number(j, "x", which, 0, 100), number(j, "y", which, 0, 100),
           number(j, "w", which, minimumZoneSize, 100), number(j, "h", which, minimumZoneSize, 100)};
    if (z.x + z.w > 100 + edgeSlack) throw Bad{which + " reaches past the right edge (x + w is more than 100)."};
    if (z.y + z.h > 100 + edgeSlack) throw Bad{which + " reaches past the bottom edge (y + h is more than 100)."};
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
        return {std::nullopt,
                "The file is larger than a layout can be (more than " + std::to_string(maxBytes / 1024) + " KiB)."};
    json j;
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        return {std::nullopt,
                "The file is not JSON (" +
                    std::string(e.byte > text.size() ? "at its end" : "at byte " + std::to_string(e.byte)) + ")."};
    } catch (const json::exception&) {
        // The parser's other refusal: a number beyond what a double holds.
        return {std::nullopt, "The file holds a number too large to read."};
    }
    try {
        if (!j.is_object()) throw Bad{"The file holds no layout: a JSON object with \"name\" and \"zones\"."};
        const auto name = j.find("name");
        if (name == j.end()) throw Bad{"The layout has no \"name\"."};
        if (!name->is_string()) throw Bad{"\"name\" must be text."};
        Layout layout;
        layout.name = trimmed(name->get<std::string>());
        if (layout.name.empty()) throw Bad{"\"name\" is empty."};
        // Else the name shown would not be the name stored.
        if (const auto problem = LayoutName::problem(layout.name)) throw Bad{"\"name\" " + *problem + "."};
        const auto zones = j.find("zones");
        if (zones == j.end()) throw Bad{"The layout has no \"zones\"."};
        if (!zones->is_array()) throw Bad{"\"zones\" must be a list of zones."};
        if (zones->empty()) throw Bad{"\"zones\" holds no zone."};
        if (zones->size() > 9)
            throw Bad{"\"zones\" holds " + std::to_string(zones->size()) + " zones; a layout has at most 9."};
        for (std::size_t i = 0; i < zones->size(); ++i) layout.zones.push_back(readZone((*zones)[i], i));
        return {layout, ""};
    } catch (const Bad& bad) {
        return {std::nullopt, bad.problem};
    }
}

}  // namespace mavelorn::LayoutFile
