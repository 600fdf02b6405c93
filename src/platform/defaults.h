// SPDX-License-Identifier: MIT
// Seam: the per-user store of one data value per key.
#pragma once

#include <optional>
#include <string>

namespace mavelorn {

class Defaults {
public:
    virtual ~Defaults() = default;
    virtual std::optional<std::string> data(const std::string& key) = 0;
    // Replaces the value; false (and the old value kept) when writing failed.
    virtual bool setData(const std::string& key, const std::string& bytes) = 0;
    // Keeps bytes that could not be read beside the value of key, replacing an older copy.
    virtual bool keepUnreadable(const std::string& key, const std::string& bytes) = 0;
};

}  // namespace mavelorn
