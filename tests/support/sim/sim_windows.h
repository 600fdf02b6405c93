// SPDX-License-Identifier: MIT
// Simulated Windows seam: the world's windows as a backend shows them, every placement recorded,
// with the failures a test scripts.
#pragma once

#include <optional>
#include <vector>

#include "seams/windows.h"
#include "support/sim/sim_session.h"
#include "support/sim/sim_world.h"

namespace mavelorn::sim {

class SimWindows : public Windows {
public:
    SimWindows(SimWorld& world, SimSession& session) : world_(world), session_(session) {}

    std::optional<WindowFacts> facts(WindowId window) override;
    std::optional<WindowId> focused() override;
    std::optional<WindowId> at(Point p) override;
    bool frontToBack(const std::function<bool(const WindowFacts&)>& visit) override;
    std::vector<WindowId> windowsOf(Pid pid) override { return world_.windowsOf(pid); }
    std::optional<WindowId> byUserId(std::uint64_t id) override;
    std::optional<std::uint64_t> userId(WindowId window) override {
        const SimWindow* w = world_.window(window);
        if (!w || !w->userId) return std::nullopt;
        return w->userId;
    }
    // The window manager restores a maximised window and gives it the frame, as its size hints
    // allow; it stays put when it ignores moves, and keeps its frame when it refuses.
    std::optional<Rect> setFrame(WindowId window, const Rect& frame) override;
    // Taken at once as setFrame takes it; recorded apart from the waited-for placements.
    void requestFrame(WindowId window, const Rect& frame) override;
    bool settled(WindowId window) override;
    bool activate(WindowId window) override;
    void subscribe(std::function<void(const WindowNotice&)> handler) override { world_.onWindows(std::move(handler)); }

    // One setFrame as the desktop received it, with the answer it gave.
    struct FrameRequest {
        WindowId window = 0;
        Rect asked;
        std::optional<Rect> answer;
    };
    std::vector<FrameRequest> requests;  // every setFrame, in order
    std::vector<FrameRequest> sent;      // every requestFrame, in order (no answer)
    std::vector<WindowId> activations;   // every activate of a live window
    int requestsFor(WindowId window) const;
    int sentFor(WindowId window) const;

    bool noList = false;        // frontToBack gets no list from the desktop
    bool refuseFrames = false;  // the window manager leaves every window as it is

    int factReads = 0;  // facts (and so frame) calls
    int lists = 0;      // frontToBack calls
    int listed = 0;     // windows handed to a frontToBack visitor

private:
    // The window a call about it finds: absent once gone, and gone once its calls ran out.
    SimWindow* reach(WindowId window);
    // The window manager gives the window the frame as its hints allow.
    void take(SimWindow& w, const Rect& frame);
    SimWorld& world_;
    SimSession& session_;
};

}  // namespace mavelorn::sim
