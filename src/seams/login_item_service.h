// SPDX-License-Identifier: MIT
// Seam: the program's own login item.
#pragma once

#include <optional>
#include <string>

namespace mavelorn {

enum class LoginItemStatus { notRegistered = 0, enabled = 1, requiresApproval = 2, notFound = 3 };

class LoginItemService {
public:
    virtual ~LoginItemService() = default;
    virtual LoginItemStatus status() = 0;
    // Absent on success, else a sentence a user can read.
    virtual std::optional<std::string> registerItem() = 0;
    virtual std::optional<std::string> unregisterItem() = 0;
};

}  // namespace mavelorn
