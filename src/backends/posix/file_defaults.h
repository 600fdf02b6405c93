// SPDX-License-Identifier: MIT
// The real Defaults: one file per key under $XDG_CONFIG_HOME/mavelorn.
#pragma once

#include <string>

#include "seams/defaults.h"

namespace mavelorn::posix {

class FileDefaults : public Defaults {
public:
    // folder is where the files live; by default $XDG_CONFIG_HOME/mavelorn.
    explicit FileDefaults(std::string folder = defaultFolder());
    static std::string defaultFolder();

    StoredData data(const std::string& key) override;
    WriteResult setData(const std::string& key, const std::string& bytes) override;
    WriteResult keepUnreadable(const std::string& key) override;
    void removeInterruptedWrites() override;

    std::string pathFor(const std::string& key) const;
    std::string unreadablePathFor(const std::string& key) const { return pathFor(key) + ".unreadable"; }

private:
    std::string folder_;
};

}  // namespace mavelorn::posix
