// SPDX-License-Identifier: MIT
// Simulated Storage: values in memory, with reads and writes that can be made to fail.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "seams/storage.h"

namespace mavelorn::sim {

class SimStorage : public Storage {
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
    std::set<std::string> tooLarge;                 // keys whose value is beyond the size that is read
    bool failWrites = false;
    int writes = 0;                        // successful setData calls
    std::map<std::string, int> keyWrites;  // the same, by key
    int cleanups = 0;
};

}  // namespace mavelorn::sim
