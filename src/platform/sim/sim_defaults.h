// Simulated Defaults: values in memory, with writes that can be made to fail.
#pragma once

#include <map>
#include <string>

#include "platform/defaults.h"

namespace mavelorn::sim {

class SimDefaults : public Defaults {
public:
    std::optional<std::string> data(const std::string& key) override;
    bool setData(const std::string& key, const std::string& bytes) override;
    bool keepUnreadable(const std::string& key, const std::string& bytes) override;

    std::map<std::string, std::string> values;
    std::map<std::string, std::string> kept;  // unreadable copies by key
    bool failWrites = false;
    int writes = 0;                        // successful setData calls
    std::map<std::string, int> keyWrites;  // the same, by key
};

}  // namespace mavelorn::sim
