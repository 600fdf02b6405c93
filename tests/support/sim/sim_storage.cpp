// SPDX-License-Identifier: MIT
// In-memory settings storage.
#include "support/sim/sim_storage.h"

namespace mavelorn::sim {

namespace {
const WriteResult failed{false, "simulated disk: No space left on device"};
}  // namespace

std::optional<std::string> SimStorage::value(const std::string& key) const {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

StoredData SimStorage::data(const std::string& key) {
    if (auto c = cannotRead.find(key); c != cannotRead.end()) return {StoredData::Kind::unreadable, {}, c->second};
    if (tooLarge.contains(key)) return {StoredData::Kind::tooLarge, {}, "simulated disk: " + key + " is too large"};
    auto it = values.find(key);
    if (it == values.end()) return {};
    return {StoredData::Kind::readable, it->second, {}};
}

WriteResult SimStorage::setData(const std::string& key, const std::string& bytes) {
    if (failWrites) return failed;
    values[key] = bytes;
    ++writes;
    ++keyWrites[key];
    return {};
}

WriteResult SimStorage::keepUnreadable(const std::string& key) {
    if (failWrites) return failed;
    if (auto it = values.find(key); it != values.end()) kept[key] = it->second;
    return {};
}

}  // namespace mavelorn::sim
