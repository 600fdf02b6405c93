// SPDX-License-Identifier: MIT
// Seam: the program's own autostart entry, which starts it at login.
#pragma once

#include <optional>
#include <string>

namespace mavelorn {

enum class AutostartStatus {
    off,  // no entry of the program's starts it
    on    // an entry starts it at login
};

class Autostart {
public:
    virtual ~Autostart() = default;
    virtual AutostartStatus status() = 0;
    // Absent on success, else a sentence a user can read.
    virtual std::optional<std::string> enable() = 0;
    virtual std::optional<std::string> disable() = 0;
};

}  // namespace mavelorn
