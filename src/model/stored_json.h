// SPDX-License-Identifier: MIT
// Reading and writing the stored JSON forms of zones, layouts and bindings, shared by the records.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "model/zone.h"

namespace mavelorn::StoredJSON {

using nlohmann::json;

// Thrown by every reader when a present value cannot be read as its type; a record catches it
// and is unreadable as a whole.
struct Unreadable {};

double readDouble(const json& j);
bool readBool(const json& j);
std::string readString(const json& j);
// Integral numbers that fit a signed 64-bit value; 2.0 is integral, 1.5 is not.
std::int64_t readInt(const json& j);
// The value under key; missing is unreadable.
const json& member(const json& object, const char* key);

Zone readZone(const json& j);
std::vector<Zone> readZones(const json& j);
// A stored shortcut in the program's terms; absent for a key the table does not know.
std::optional<Shortcut> readShortcut(const json& j);
Layout readLayout(const json& j);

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

// Inside the layout and at least the minimum size, by the rule of the Layouts tab's fields, so
// that every zone the settings window saves comes back unchanged.
Zone heldToRange(Zone z);

json zoneJSON(const Zone& z);
json zonesJSON(const std::vector<Zone>& zones);
json shortcutJSON(const Shortcut& s);
// The drag trigger's stored names; unknown for a name that is none of them.
DragTrigger readDragTrigger(const std::string& stored, DragTrigger unknown);
std::string dragTriggerText(DragTrigger trigger);
// JSON has no infinities or NaN: zones holding one cannot be written faithfully.
bool finite(const std::vector<Zone>& zones);
// The compact text; absent when a text in it is not valid UTF-8.
std::optional<std::string> dump(const json& j, int indent = -1);

}  // namespace mavelorn::StoredJSON
