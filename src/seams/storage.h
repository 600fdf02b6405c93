// SPDX-License-Identifier: MIT
// Seam: the per-user files of the settings records, one value per key, written atomically.
#pragma once

#include <string>

namespace mavelorn {

// What is stored under a key, as far as it can be read.
struct StoredData {
    enum class Kind {
        missing,     // nothing is stored yet: a value may be created
        readable,    // bytes holds the value
        tooLarge,    // a value beyond the size that is read; counts as bytes that cannot be read as a
                     // record; problem names it and says so
        unreadable,  // something stands there that cannot be read; problem names it and says why
    };
    Kind kind = Kind::missing;
    std::string bytes;
    std::string problem;
};

// The outcome of a write; on failure the old value stays and problem names the place and says why.
struct WriteResult {
    bool ok = true;
    std::string problem;
    explicit operator bool() const { return ok; }
};

class Storage {
public:
    virtual ~Storage() = default;
    virtual StoredData data(const std::string& key) = 0;
    // Replaces the value.
    [[nodiscard]] virtual WriteResult setData(const std::string& key, const std::string& bytes) = 0;
    // Keeps what is now stored under key aside, as the copy of a value that could not be read,
    // replacing an older copy; the value itself stays until it is replaced.
    [[nodiscard]] virtual WriteResult keepUnreadable(const std::string& key) = 0;
    // Removes what writes cut short left behind. Called by the one running copy, before it writes.
    virtual void removeInterruptedWrites() = 0;
};

}  // namespace mavelorn
