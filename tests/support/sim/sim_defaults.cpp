// SPDX-License-Identifier: MIT
// In-memory user defaults.
#include "support/sim/sim_defaults.h"

namespace mavelorn::sim {

namespace {
const WriteResult failed{false, "simulated disk: No space left on device"};
}  // namespace

std::optional<std::string> SimDefaults::value(const std::string& key) const {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

StoredData SimDefaults::data(const std::string& key) {
    if (auto c = cannotRead.find(key); c != cannotRead.end()) return {StoredData::Kind::unreadable, {}, c->second};
    auto it = values.find(key);
    if (it == values.end()) return {};
    return {StoredData::Kind::readable, it->second, {}};
}

WriteResult SimDefaults::setData(const std::string& key, const std::string& bytes) {
    if (failWrites) return failed;
    values[key] = bytes;
    ++writes;
    ++keyWrites[key];
    return {};
}

WriteResult SimDefaults::keepUnreadable(const std::string& key) {
    if (failWrites) return failed;
    if (auto it = values.find(key); it != values.end()) kept[key] = it->second;
    return {};
}

}  // namespace mavelorn::sim
