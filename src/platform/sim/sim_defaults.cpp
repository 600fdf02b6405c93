// In-memory user defaults.
#include "platform/sim/sim_defaults.h"

namespace mavelorn::sim {

std::optional<std::string> SimDefaults::data(const std::string& key) {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

bool SimDefaults::setData(const std::string& key, const std::string& bytes) {
    if (failWrites) return false;
    values[key] = bytes;
    ++writes;
    ++keyWrites[key];
    return true;
}

bool SimDefaults::keepUnreadable(const std::string& key, const std::string& bytes) {
    if (failWrites) return false;
    kept[key] = bytes;
    return true;
}

}  // namespace mavelorn::sim
