// SPDX-License-Identifier: MIT
// Recorded requests and scripted replies of the simulated network.
#include "support/sim/sim_url_loader.h"

namespace mavelorn::sim {

void SimUrlLoader::get(const std::string& url, double timeoutSeconds,
                       std::function<void(const UrlResponse&)> completion) {
    requests.push_back({url, timeoutSeconds});
    if (scripted.empty()) {
        waiting_.push_back(std::move(completion));
        return;
    }
    UrlResponse response = std::move(scripted.front());
    scripted.pop_front();
    queue_.after(latency,
                 [completion = std::move(completion), response = std::move(response)] { completion(response); });
}

bool SimUrlLoader::respond(const UrlResponse& response) {
    if (waiting_.empty()) return false;
    auto completion = std::move(waiting_.front());
    waiting_.pop_front();
    completion(response);
    return true;
}

UrlResponse SimUrlLoader::http(int status, std::string body) {
    UrlResponse r;
    r.data = std::move(body);
    r.httpStatus = status;
    return r;
}

UrlResponse SimUrlLoader::transportError(std::string text) {
    UrlResponse r;
    r.error = std::move(text);
    return r;
}

}  // namespace mavelorn::sim
