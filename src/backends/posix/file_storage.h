// SPDX-License-Identifier: MIT
// The settings records as files: one per key under $XDG_CONFIG_HOME/mavelorn.
#pragma once

#include <string>

#include "seams/storage.h"

namespace mavelorn::posix {

class FileStorage : public Storage {
public:
    // folder is where the files live; by default $XDG_CONFIG_HOME/mavelorn.
    explicit FileStorage(std::string folder = defaultFolder());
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
