// SPDX-License-Identifier: MIT
// Simulated URL loader: requests are recorded and answered by the test, later, on the main queue.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "seams/url_loader.h"
#include "support/sim/sim_main_queue.h"

namespace mavelorn::sim {

class SimUrlLoader : public UrlLoader {
public:
    explicit SimUrlLoader(SimMainQueue& queue) : queue_(queue) {}

    void get(const std::string& url, double timeoutSeconds,
             std::function<void(const UrlResponse&)> completion) override;

    struct Request {
        std::string url;
        double timeoutSeconds = 0;
    };
    std::vector<Request> requests;  // every request made, in order

    // Responses for the next requests, in order: each arrives on the main queue `latency` seconds
    // after its request. A request without a scripted response waits for respond().
    std::deque<UrlResponse> scripted;
    double latency = 0;

    // Completes the oldest waiting request now; false when none waits.
    bool respond(const UrlResponse& response);
    std::size_t waiting() const { return waiting_.size(); }

    // Replies as a server or the network would give them.
    static UrlResponse http(int status, std::string body);
    static UrlResponse transportError(std::string text = "Could not connect to the server.");

private:
    SimMainQueue& queue_;
    std::deque<std::function<void(const UrlResponse&)>> waiting_;
};

}  // namespace mavelorn::sim
