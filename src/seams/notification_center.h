// SPDX-License-Identifier: MIT
// In-process notifications, posted synchronously on the calling (main) thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace mavelorn {

class NotificationCenter {
public:
    using Token = std::uint64_t;

    Token observe(const std::string& name, std::function<void()> handler) {
        const Token t = ++last_;
        observers_[t] = {name, std::move(handler)};
        return t;
    }
    void remove(Token t) { observers_.erase(t); }

    // Observers added or removed by a handler take effect from the next post.
    void post(const std::string& name) {
        std::vector<std::function<void()>> due;
        for (auto& [t, o] : observers_)
            if (o.name == name) due.push_back(o.handler);
        for (auto& h : due) h();
    }

private:
    struct Observer {
        std::string name;
        std::function<void()> handler;
    };
    std::map<Token, Observer> observers_;
    Token last_ = 0;
};

}  // namespace mavelorn
