// SPDX-License-Identifier: MIT
// Simulated Defaults: values in memory, with reads and writes that can be made to fail.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "seams/defaults.h"

namespace mavelorn::sim {

class SimDefaults : public Defaults {
public:
    StoredData data(const std::string& key) override;
    WriteResult setData(const std::string& key, const std::string& bytes) override;
    WriteResult keepUnreadable(const std::string& key) override;
    void removeInterruptedWrites() override { ++cleanups; }

    // What is stored under key, if anything.
    std::optional<std::string> value(const std::string& key) const;

    std::map<std::string, std::string> values;
    std::map<std::string, std::string> kept;        // unreadable copies by key
    std::map<std::string, std::string> cannotRead;  // keys whose value cannot be read, with the reason
    bool failWrites = false;
    int writes = 0;                        // successful setData calls
    std::map<std::string, int> keyWrites;  // the same, by key
    int cleanups = 0;
};

}  // namespace mavelorn::sim
