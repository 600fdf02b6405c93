// SPDX-License-Identifier: MIT
// Seam: an HTTP GET without cache, completed on the main thread.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace mavelorn {

struct UrlResponse {
    std::optional<std::string> data;   // body, when one arrived
    std::optional<int> httpStatus;     // absent without an HTTP response
    std::optional<std::string> error;  // transport error (no connection, time-out, ...)
};

class UrlLoader {
public:
    virtual ~UrlLoader() = default;
    virtual void get(const std::string& url, double timeoutSeconds,
                     std::function<void(const UrlResponse&)> completion) = 0;
};

}  // namespace mavelorn
