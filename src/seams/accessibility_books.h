// SPDX-License-Identifier: MIT
// What every real backend of the Accessibility seam keeps the same way: the tagged references of
// applications and the system-wide element, window-created observers, per-element time-outs.
#pragma once

#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "seams/accessibility.h"

namespace mavelorn {

// Element references of applications and of the system-wide element are tagged, so that they
// never meet a window's (which a backend counts up from 1).
namespace ElementRef {
inline constexpr std::uint64_t applicationTag = 1ull << 63;
inline constexpr std::uint64_t systemWide = 1ull << 62;
inline bool isApplication(std::uint64_t r) { return (r & applicationTag) != 0; }
inline Element application(Pid pid) { return {applicationTag | static_cast<std::uint32_t>(pid)}; }
inline Pid pidOf(std::uint64_t r) { return static_cast<Pid>(static_cast<std::uint32_t>(r)); }
}  // namespace ElementRef

// Answers of reads: a value, or a failure without one.
inline AXRead readValue(AXValue v) {
    AXRead r;
    r.status = AXError::success;
    r.value = std::move(v);
    return r;
}
inline AXRead readFailure(AXError e) {
    AXRead r;
    r.status = e;
    return r;
}

// Window-created observers by process.
class ObserverBook {
public:
    std::optional<ObserverId> create(Pid pid, Accessibility::ObserverCallback callback) {
        if (pid <= 0 || !callback) return std::nullopt;
        const ObserverId id = ++next_;
        observers_[id] = {pid, std::move(callback), false};
        return id;
    }

    // Only "AXWindowCreated", and only on the observed process's application element.
    AXError add(ObserverId observer, Element element, const std::string& notification) {
        auto it = observers_.find(observer);
        if (it == observers_.end()) return AXError::illegalArgument;
        if (element != ElementRef::application(it->second.pid)) return AXError::illegalArgument;
        if (notification != "AXWindowCreated") return AXError::notImplemented;
        it->second.windowCreated = true;
        return AXError::success;
    }

    void remove(ObserverId observer) { observers_.erase(observer); }

    // Observers are looked up now, so one made by a launch notice just before hears about the
    // application's first window; one removed by an earlier callback hears nothing.
    void windowCreated(Pid pid, Element window) {
        std::vector<ObserverId> due;
        for (const auto& [id, o] : observers_)
            if (o.pid == pid && o.windowCreated) due.push_back(id);
        for (ObserverId id : due)
            if (auto it = observers_.find(id); it != observers_.end()) {
                auto callback = it->second.callback;
                callback(window, "AXWindowCreated");
            }
    }

    // Observers end with their process: a later program that gets the same pid hears nothing.
    void processEnded(Pid pid) {
        std::erase_if(observers_, [&](const auto& o) { return o.second.pid == pid; });
    }

private:
    struct Observer {
        Pid pid = 0;
        Accessibility::ObserverCallback callback;
        bool windowCreated = false;
    };
    std::map<ObserverId, Observer> observers_;
    ObserverId next_ = 0;
};

// Messaging time-outs: one per element, and the default set through the system-wide element.
class TimeoutBook {
public:
    // Zero restores the default (on the system-wide element, the backend's own).
    AXError set(Element element, double seconds) {
        if (!element || !std::isfinite(seconds) || seconds < 0) return AXError::illegalArgument;
        if (element.ref == ElementRef::systemWide)
            default_ = seconds > 0 ? std::optional<double>(seconds) : std::nullopt;
        else if (seconds == 0)
            timeouts_.erase(element.ref);
        else
            timeouts_[element.ref] = seconds;
        return AXError::success;
    }
    double of(Element element, double backendDefault) const {
        if (auto it = timeouts_.find(element.ref); it != timeouts_.end()) return it->second;
        return default_.value_or(backendDefault);
    }
    void forget(std::uint64_t ref) { timeouts_.erase(ref); }

private:
    std::map<std::uint64_t, double> timeouts_;
    std::optional<double> default_;
};

}  // namespace mavelorn
