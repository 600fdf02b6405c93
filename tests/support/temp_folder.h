// SPDX-License-Identifier: MIT
// A folder of a test's own under /tmp, removed with all it holds when the test ends.
#pragma once

#include <ftw.h>
#include <stdlib.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace mavelorn::test {

class TempFolder {
public:
    // name: a word that tells whose folder it is, as in /tmp/mavelorn-<name>-XXXXXX.
    explicit TempFolder(const std::string& name) {
        std::string pattern = "/tmp/mavelorn-" + name + "-XXXXXX";
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder like " + pattern);
        path_ = pattern;
    }
    ~TempFolder() {
        // Links are removed, never followed.
        ::nftw(
            path_.c_str(), [](const char* p, const struct stat*, int, FTW*) { return std::remove(p); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace mavelorn::test
