// SPDX-License-Identifier: MIT
// Each stage is entered in one place (enter), which says what it sends; answered says where each
// answer leads. An answer that does not belong to the stage under way changes nothing.
#include "backends/kwin/kwin_start_up.h"

namespace mavelorn::kwin {

std::string_view StartUp::name(Stage s) {
    switch (s) {
        case Stage::idle:
            return "idle";
        case Stage::findingKWin:
            return "finding KWin";
        case Stage::unloadingStale:
            return "unloading a stale bridge";
        case Stage::listingShortcuts:
            return "listing shortcuts";
        case Stage::freeingShortcuts:
            return "freeing stale shortcuts";
        case Stage::loadingScript:
            return "loading the bridge";
        case Stage::startingScript:
            return "starting the bridge";
        case Stage::awaitingHello:
            return "awaiting the bridge's hello";
        case Stage::live:
            return "live";
        case Stage::failed:
            return "failed";
    }
    return "?";
}

std::vector<StartUp::Request> StartUp::begin() {
    ++attempt_;
    owner_.clear();
    return enter(Stage::findingKWin);
}

void StartUp::kwinGone() {
    ++attempt_;
    owner_.clear();
    stale_.clear();
    unanswered_ = 0;
    stage_ = Stage::idle;
}

void StartUp::helloHeard() {
    // KWin may run the script, and pass on its first report, before it answers the calls that
    // loaded and started it.
    if (stage_ == Stage::loadingScript || stage_ == Stage::startingScript || stage_ == Stage::awaitingHello)
        stage_ = Stage::live;
}

std::vector<StartUp::Request> StartUp::enter(Stage s) {
    stage_ = s;
    switch (s) {
        case Stage::findingKWin:
            return {{Request::askOwner, {}}};
        case Stage::unloadingStale:
            return {{Request::unloadBridge, {}}};
        case Stage::listingShortcuts:
            return {{Request::listShortcuts, {}}};
        case Stage::freeingShortcuts: {
            if (stale_.empty()) return enter(Stage::loadingScript);
            std::vector<Request> out;
            for (const std::string& n : stale_) out.push_back({Request::forgetShortcut, n});
            unanswered_ = stale_.size();
            stale_.clear();
            return out;
        }
        case Stage::loadingScript:
            return {{Request::loadScript, {}}};
        case Stage::startingScript:
            return {{Request::startScripts, {}}};
        case Stage::idle:
        case Stage::awaitingHello:
        case Stage::live:
        case Stage::failed:
            return {};
    }
    return {};
}

std::vector<StartUp::Request> StartUp::answered(std::uint64_t attempt, Request::Kind kind, const Answer& a) {
    if (attempt != attempt_) return {};
    switch (stage_) {
        case Stage::findingKWin:
            if (kind != Request::askOwner) return {};
            if (!a.ok || a.owner.empty()) return enter(Stage::failed);
            owner_ = a.owner;
            return enter(Stage::unloadingStale);
        case Stage::unloadingStale:
            if (kind != Request::unloadBridge) return {};
            return enter(Stage::listingShortcuts);
        case Stage::listingShortcuts:
            if (kind != Request::listShortcuts) return {};
            stale_.clear();
            if (a.ok)
                for (const std::string& n : a.names)
                    if (n.starts_with(prefix_)) stale_.push_back(n);
            return enter(Stage::freeingShortcuts);
        case Stage::freeingShortcuts:
            if (kind != Request::forgetShortcut || unanswered_ == 0) return {};
            if (--unanswered_ > 0) return {};
            return enter(Stage::loadingScript);
        case Stage::loadingScript:
            if (kind != Request::loadScript) return {};
            if (!a.ok || a.scriptId < 0) return enter(Stage::failed);
            return enter(Stage::startingScript);
        case Stage::startingScript:
            if (kind != Request::startScripts) return {};
            return enter(Stage::awaitingHello);
        case Stage::idle:
        case Stage::awaitingHello:
        case Stage::live:
        case Stage::failed:
            return {};
    }
    return {};
}

}  // namespace mavelorn::kwin
