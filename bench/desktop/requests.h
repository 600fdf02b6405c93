// SPDX-License-Identifier: MIT
// Counts the X requests another process sends, on all its connections, as the X server records
// them (the RECORD extension): the benchmarks' measure of what a press or a command costs.
#pragma once

#include <sys/types.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mavelorn::bench {

class RequestCount {
public:
    // Records every request of the clients that process has connected so far; null and a reason
    // when the server cannot (no RECORD, no X-Resource, no client of that process).
    static std::unique_ptr<RequestCount> of(const std::string& display, pid_t pid, std::string* error);
    ~RequestCount();
    RequestCount(const RequestCount&) = delete;
    RequestCount& operator=(const RequestCount&) = delete;

    // Requests recorded so far. The server passes them on as it carries them out, so the count
    // of a finished action is complete once the process has been quiet for a moment.
    std::uint64_t total() const { return total_.load(); }
    int clients() const { return int(bases_.size()); }
    // The requests so far by name (the core request, or the extension's name), to tell what a
    // path asks; the difference of two of these is what happened in between.
    std::map<std::string, std::uint64_t> byName() const;
    static std::string difference(const std::map<std::string, std::uint64_t>& before,
                                  const std::map<std::string, std::uint64_t>& after);

private:
    RequestCount() = default;
    void read();

    xcb_connection_t* control_ = nullptr;
    xcb_connection_t* data_ = nullptr;
    std::uint32_t context_ = 0;
    std::vector<std::uint32_t> bases_;
    std::atomic<std::uint64_t> total_{0};
    mutable std::mutex mutex_;
    std::map<int, std::uint64_t> byOpcode_;  // major opcodes
    std::map<int, std::string> extensions_;
    std::thread reader_;
};

}  // namespace mavelorn::bench
