// SPDX-License-Identifier: MIT
// The real Defaults: one file per key under $XDG_CONFIG_HOME/mavelorn.
#pragma once

#include <string>

#include "platform/defaults.h"

namespace mavelorn::posix {

class FileDefaults : public Defaults {
public:
    // folder is where the files live; by default $XDG_CONFIG_HOME/mavelorn.
    explicit FileDefaults(std::string folder = defaultFolder());
    static std::string defaultFolder();

    std::optional<std::string> data(const std::string& key) override;
    bool setData(const std::string& key, const std::string& bytes) override;
    bool keepUnreadable(const std::string& key, const std::string& bytes) override;

    std::string pathFor(const std::string& key) const;

private:
    std::string folder_;
};

}  // namespace mavelorn::posix
